#include "Stretches.h"

#include <algorithm>
#include <climits>

#include "Fingerprints.h"

namespace vellora {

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

namespace {

constexpr bool IsSpace(char16_t c) {
  return c <= 32;
}
constexpr bool IsHyphen(char16_t c) {
  return c == u'-' || c == 0x2010 || c == 0x00AD;
}

}  // namespace

// The stretches of the article that can share passages with the document, in article order,
// separated by a word the document does not hold. Each runs from the first to the last word of
// a range, widened to the spaces around them, so that it holds whole words whichever way words
// are told apart (a hyphen before a line break may join the words around it, so a cut is never
// made there). No passage can cross a separator, and the longest-first tiling of the stretches
// is the tiling of the whole article restricted to them, so the comparison's blocks, marked
// words and longest passage are those of the whole article.
Stretches CoveredStretches(std::u16string_view text,
                           const std::vector<PreparedText::Place>& wordPlaces,
                           const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                           char16_t separator) {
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
    std::int32_t start = wordPlaces[first].Start;
    std::int32_t end = wordPlaces[last].End;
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
    stretches.Text.append(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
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

}  // namespace vellora
