// What the exact comparisons of check and pairs compare: of one text, only the stretches that
// can share a passage of the minimum length with the other (found by the hashes of runs), joined
// by a word the other text lacks. The comparison of those stretches gives the blocks and figures
// of the whole text, at a fraction of the cost.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fingerprints.h"
#include "PreparedText.h"

namespace vellora {

// Where each run of `length` words of the checked article starts, by the run's hash.
class RunIndex {
 public:
  RunIndex(const std::vector<std::uint64_t>& wordHashes, std::int32_t length) : length_(length) {
    const std::vector<std::uint64_t> runs = GramHashes(wordHashes, length);
    entries_.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      entries_.push_back({runs[i], static_cast<std::int32_t>(i)});
    }
    std::sort(entries_.begin(), entries_.end());
  }
  bool Empty() const { return entries_.empty(); }

  // Words of the article inside some run whose hash is also a run of the document: a superset of
  // the words that share a passage of the minimum length with it, as inclusive word ranges.
  std::vector<std::pair<std::int32_t, std::int32_t>> Covered(
      const std::vector<std::uint64_t>& documentWordHashes) const {
    std::vector<std::int32_t> starts;
    for (const std::uint64_t run : GramHashes(documentWordHashes, length_)) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(),
                                 std::pair<std::uint64_t, std::int32_t>{run, INT32_MIN});
      for (; it != entries_.end() && it->first == run; ++it) starts.push_back(it->second);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    for (const std::int32_t start : starts) {
      const std::int32_t last = start + length_ - 1;
      if (!ranges.empty() && start <= ranges.back().second + 1) {
        ranges.back().second = std::max(ranges.back().second, last);
      } else {
        ranges.emplace_back(start, last);
      }
    }
    return ranges;
  }

 private:
  std::int32_t length_;
  std::vector<std::pair<std::uint64_t, std::int32_t>> entries_;
};

// A letter that does not occur in the text: alone between spaces it is a word (of either kind:
// the article's own words and reading words) that matches no word of the text. Ogham letters
// have no case and no other character folds to them.
std::optional<char16_t> AbsentLetter(std::u16string_view text);

// The stretches' text, with where each piece came from in the article.
struct Stretches {
  struct Piece {
    std::int32_t At = 0;    // where it starts in Text
    std::int32_t From = 0;  // where it starts in the article
    std::int32_t Length = 0;
  };
  std::u16string Text;
  std::vector<Piece> Pieces;

  // The article offset of a stretch offset (inside a piece, or the end of the one before).
  std::int32_t ArticleOffset(std::int32_t at) const {
    auto it = std::upper_bound(pieces().begin(), pieces().end(), at,
                               [](std::int32_t value, const Piece& p) { return value < p.At; });
    if (it == pieces().begin()) return 0;
    --it;
    return it->From + std::min(at - it->At, it->Length);
  }

 private:
  const std::vector<Piece>& pieces() const { return Pieces; }
};

// The stretches of a text (with its reading words' places) that the ranges of its words cover,
// in text order, separated by `separator` alone between spaces.
Stretches CoveredStretches(std::u16string_view text,
                           const std::vector<PreparedText::Place>& wordPlaces,
                           const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                           char16_t separator);

// The words (0-based, inclusive) that lie in a character range of a prepared text.
std::pair<std::int32_t, std::int32_t> WordsIn(const PreparedText& article, std::int32_t start,
                                              std::int32_t end);

// Words marked by any of the ranges.
std::int32_t WordsMarked(std::vector<std::pair<std::int32_t, std::int32_t>> ranges);

}  // namespace vellora
