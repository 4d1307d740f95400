// Checking an article: fingerprints find the candidates; the hashes of runs of the minimum length
// find the stretches of the article each candidate can share, and the exact Anywhere comparison
// of the candidate with those stretches gives the figures.
#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>

#include "Comparison.h"
#include "Fingerprints.h"
#include "Library.h"
#include "Parallel.h"
#include "PreparedText.h"
#include "TextCodec.h"
#include "UCompare.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Candidates are read from the store in groups of this many, to bound memory.
constexpr std::size_t kLoadGroup = 512;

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
std::optional<char16_t> AbsentLetter(std::u16string_view text) {
  std::vector<bool> used(26, false);  // U+1681 to U+169A
  for (const char16_t c : text) {
    if (c >= 0x1681 && c <= 0x169A) used[c - 0x1681] = true;
  }
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) return static_cast<char16_t>(0x1681 + i);
  }
  return std::nullopt;
}

constexpr bool IsSpace(char16_t c) {
  return c <= 32;
}
constexpr bool IsHyphen(char16_t c) {
  return c == u'-' || c == 0x2010 || c == 0x00AD;
}

// The stretches of the article that can share passages with the document, in article order,
// separated by a word the document does not hold. Each runs from the first to the last word of
// a range, widened to the spaces around them, so that it holds whole words whichever way words
// are told apart (a hyphen before a line break may join the words around it, so a cut is never
// made there). No passage can cross a separator, and the longest-first tiling of the stretches
// is the tiling of the whole article restricted to them, so the comparison's blocks, marked
// words and longest passage are those of the whole article.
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

Stretches CoveredStretches(const PreparedText& article,
                           const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                           char16_t separator) {
  const std::u16string& text = article.Text;
  const auto n = static_cast<std::int32_t>(text.size());
  // A cut may fall at `at` when a space is there or just before it, and no hyphen ends the
  // word before the spaces.
  const auto cutAt = [&](std::int32_t at) {
    std::int32_t before = at;
    while (before > 0 && IsSpace(text[before - 1])) --before;
    const bool spaces = before < at || (at < n && IsSpace(text[at]));
    return spaces && (before == 0 || !IsHyphen(text[before - 1]));
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  for (const auto& [first, last] : ranges) {
    std::int32_t start = article.WordPlaces[first].Start;
    std::int32_t end = article.WordPlaces[last].End;
    while (start > 0 && !cutAt(start)) --start;
    while (end < n && !cutAt(end)) ++end;
    if (!places.empty() && start <= places.back().second) {
      places.back().second = std::max(places.back().second, end);
    } else {
      places.emplace_back(start, end);
    }
  }
  Stretches stretches;
  for (const auto& [start, end] : places) {
    if (!stretches.Text.empty()) {
      stretches.Text += u' ';
      stretches.Text += separator;
      stretches.Text += u' ';
    }
    stretches.Pieces.push_back(
        {static_cast<std::int32_t>(stretches.Text.size()), start, end - start});
    stretches.Text.append(text, static_cast<std::size_t>(start),
                          static_cast<std::size_t>(end - start));
  }
  return stretches;
}

// The article's words (0-based, inclusive) that lie in a character range of its text.
std::pair<std::int32_t, std::int32_t> WordsIn(const PreparedText& article, std::int32_t start,
                                              std::int32_t end) {
  const auto& places = article.WordPlaces;
  const auto first = std::lower_bound(
      places.begin(), places.end(), start,
      [](const PreparedText::Place& p, std::int32_t value) { return p.End <= value; });
  const auto last = std::lower_bound(
      places.begin(), places.end(), end,
      [](const PreparedText::Place& p, std::int32_t value) { return p.Start < value; });
  return {static_cast<std::int32_t>(first - places.begin()),
          static_cast<std::int32_t>(last - places.begin()) - 1};
}

// Words of the article marked by any of the ranges.
std::int32_t WordsMarked(std::vector<std::pair<std::int32_t, std::int32_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::int32_t count = 0;
  std::int32_t reached = -1;
  for (const auto& [first, last] : ranges) {
    const std::int32_t from = std::max(first, reached + 1);
    if (last >= from) count += last - from + 1;
    reached = std::max(reached, last);
  }
  return count;
}

// A hit with its article word ranges, counted and common, for the figures of the whole library.
struct FoundHit {
  CheckHit Hit;
  std::vector<std::pair<std::int32_t, std::int32_t>> Counted;
  std::vector<std::pair<std::int32_t, std::int32_t>> Common;
};

}  // namespace
CheckReport Library::Check(std::u16string_view article, std::int32_t minimumWords, std::size_t top,
                           const CommonPhraseRule& rule) {
  const std::int32_t minimum = std::max(minimumWords, 1);
  const PreparedText checked = PrepareText(std::u16string(article));
  CheckReport report;
  report.ArticleWords = checked.Spans.Words.Count();
  const auto articleWords = static_cast<std::int32_t>(checked.WordHashes.size());
  report.LibraryShare = ComputeDuplicateShare(0, articleWords);

  // Common phrases: the article's fingerprints that more documents hold than the rule allows.
  const std::vector<std::uint64_t> fingerprints = Fingerprints(checked.WordHashes);
  CommonFingerprints common;
  std::vector<std::uint64_t> searched = fingerprints;
  if (rule.Enabled && !fingerprints.empty()) {
    report.CommonOutOf = store_->Documents().size();
    report.CommonThreshold = CommonThreshold(rule, report.CommonOutOf);
    const std::vector<std::int64_t> counts = store_->DocumentCounts(fingerprints);
    searched.clear();
    for (std::size_t i = 0; i < fingerprints.size(); ++i) {
      if (counts[i] > report.CommonThreshold) {
        common.Add(fingerprints[i]);
      } else {
        searched.push_back(fingerprints[i]);
      }
    }
    report.CommonFingerprints = common.Size();
    // The article's words inside a gram that is a common fingerprint.
    const std::vector<std::uint64_t> grams = GramHashes(checked.WordHashes, kGramWords);
    std::vector<std::pair<std::int32_t, std::int32_t>> inCommon;
    for (std::size_t i = 0; i < grams.size(); ++i) {
      if (common.Contains(grams[i])) {
        inCommon.emplace_back(static_cast<std::int32_t>(i),
                              static_cast<std::int32_t>(i) + kGramWords - 1);
      }
    }
    report.CommonWords = WordsMarked(std::move(inCommon));
  }

  std::vector<DocumentId> candidates;
  if (minimum >= kGuaranteeWords) {
    // A passage that is not common holds a fingerprint that is not common.
    candidates = store_->DocumentsWithAny(searched);
  } else {
    // Below the guarantee, fingerprints may miss a passage: every document is looked at.
    for (const StoredDocument& doc : store_->Documents()) candidates.push_back(doc.Id);
  }
  const RunIndex runs(checked.WordHashes, minimum);
  if (runs.Empty()) return report;

  const int threads = WorkerThreads(0);
  std::vector<FoundHit> hits;
  std::mutex hitsMutex;
  for (std::size_t begin = 0; begin < candidates.size(); begin += kLoadGroup) {
    const std::size_t end = std::min(candidates.size(), begin + kLoadGroup);
    const std::vector<std::vector<unsigned char>> stored =
        store_->CompressedTexts(std::span(candidates).subspan(begin, end - begin));
    ParallelFor(stored.size(), threads, [&](std::size_t i, std::size_t) {
      const DocumentId id = candidates[begin + i];
      PreparedText doc = PrepareText(
          FromUtf8(DecompressText(stored[i], store_->Name() + ", document " + std::to_string(id))));
      const auto ranges = runs.Covered(doc.WordHashes);
      if (ranges.empty()) return;
      // A document holding every Ogham letter leaves no separator: it is compared with the whole
      // article.
      const std::optional<char16_t> separator = AbsentLetter(doc.Text);
      Stretches stretches;
      if (separator) {
        stretches = CoveredStretches(checked, ranges, *separator);
      } else {
        stretches.Text = checked.Text;
        stretches.Pieces.push_back({0, 0, static_cast<std::int32_t>(checked.Text.size())});
      }
      PreparedText stretchArticle = PrepareText(stretches.Text);
      const CompareOutcome outcome = Compare(
          doc, stretchArticle, ComparisonSettings{MatchMode::Anywhere, minimum, Unit::Words, 0});
      if (outcome.Blocks.empty()) return;
      const std::vector<bool> leftOut = common.CommonBlocks(outcome.Blocks, doc.WordHashes);
      FoundHit found;
      CheckHit& hit = found.Hit;
      hit.Document.Id = id;
      for (std::size_t b = 0; b < outcome.Blocks.size(); ++b) {
        const MatchBlock& block = outcome.Blocks[b];
        const std::int32_t start2 =
            stretches.ArticleOffset(stretchArticle.WordPlaces[block.First2].Start);
        const std::int32_t end2 =
            stretches.ArticleOffset(stretchArticle.WordPlaces[block.Last2].End);
        hit.Passages.push_back({doc.WordPlaces[block.First1].Start, doc.WordPlaces[block.Last1].End,
                                start2, end2, block.Words2, leftOut[b]});
        (leftOut[b] ? found.Common : found.Counted).push_back(WordsIn(checked, start2, end2));
        if (!leftOut[b]) {
          ++hit.Blocks;
          hit.LongestPassage = std::max(hit.LongestPassage, block.LongestPassage);
        }
      }
      const std::int32_t counted = WordsMarked(found.Counted);
      hit.ArticleShare = ComputeDuplicateShare(counted, articleWords);
      hit.DocumentShare = ComputeDuplicateShare(
          CountedWords(outcome.Blocks, leftOut, 1, outcome.Share1.Total), outcome.Share1.Total);
      hit.CommonWords = WordsMarked(found.Common);
      const std::lock_guard lock(hitsMutex);
      hits.push_back(std::move(found));
    });
    report.Candidates += stored.size();
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> everywhere;
  std::vector<CheckHit> counted;
  for (FoundHit& found : hits) {
    everywhere.insert(everywhere.end(), found.Counted.begin(), found.Counted.end());
    (found.Hit.ArticleShare.Marked > 0 ? counted : report.CommonHits)
        .push_back(std::move(found.Hit));
  }
  report.LibraryShare = ComputeDuplicateShare(WordsMarked(std::move(everywhere)), articleWords);
  const auto byShare = [](const CheckHit& a, const CheckHit& b) {
    if (a.ArticleShare.Marked != b.ArticleShare.Marked) {
      return a.ArticleShare.Marked > b.ArticleShare.Marked;
    }
    if (a.DocumentShare.Marked != b.DocumentShare.Marked) {
      return a.DocumentShare.Marked > b.DocumentShare.Marked;
    }
    if (a.CommonWords != b.CommonWords) return a.CommonWords > b.CommonWords;
    if (a.LongestPassage != b.LongestPassage) return a.LongestPassage > b.LongestPassage;
    return a.Document.Id < b.Document.Id;
  };
  std::sort(counted.begin(), counted.end(), byShare);
  std::sort(report.CommonHits.begin(), report.CommonHits.end(), byShare);
  report.Found = counted.size();
  if (top > 0 && counted.size() > top) counted.resize(top);
  if (top > 0 && report.CommonHits.size() > top) report.CommonHits.resize(top);
  for (auto* list : {&counted, &report.CommonHits}) {
    for (CheckHit& hit : *list) {
      if (auto doc = store_->Document(hit.Document.Id)) hit.Document = std::move(*doc);
    }
  }
  report.Hits = std::move(counted);
  return report;
}

}  // namespace vellora
