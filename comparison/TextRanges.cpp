/*
 * Helpers for ranges of 0-based character offsets over word lists whose positions are 1-based.
 * MergedRanges brings ranges into the sorted, non-overlapping form that WordsInRanges needs, so
 * that it can walk words and ranges together in a single pass.
 */
#include "TextRanges.h"

#include <algorithm>

namespace vellora {

std::vector<TextRange> MergedRanges(std::vector<TextRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) {
    // Ranges with equal starts are ordered longest first, so the widest one at a start opens the
    // merged range.
    return a.Start != b.Start ? a.Start < b.Start : a.End > b.End;
  });
  std::vector<TextRange> merged;
  for (const TextRange& range : ranges) {
    // Empty or reversed ranges are dropped.
    if (range.End <= range.Start) continue;
    // `<=` also joins ranges that touch: [0,5) and [5,8) become [0,8).
    if (!merged.empty() && range.Start <= merged.back().End) {
      merged.back().End = std::max(merged.back().End, range.End);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

std::vector<bool> WordsInRanges(const TListWords& words, const std::vector<TextRange>& ranges) {
  std::vector<bool> inside(static_cast<std::size_t>(words.Count()), false);
  std::size_t r = 0;
  for (int w = 0; w < words.Count(); ++w) {
    const std::int32_t start = words[w].StartPos - 1;  // word lists are 1-based
    while (r < ranges.size() && ranges[r].End <= start) ++r;
    // Once the last range is passed, the remaining words stay outside.
    if (r == ranges.size()) break;
    inside[static_cast<std::size_t>(w)] = start >= ranges[r].Start;
  }
  return inside;
}

std::int32_t WordsStartingIn(const TListWords& words, TextRange range) {
  const auto startsBefore = [](const TWord& word, std::int32_t offset) {
    return word.StartPos - 1 < offset;
  };
  // A binary search, so the words must be sorted by StartPos; it counts the words that start in
  // [Start, End).
  const auto first = std::lower_bound(words.begin(), words.end(), range.Start, startsBefore);
  const auto last = std::lower_bound(first, words.end(), range.End, startsBefore);
  return static_cast<std::int32_t>(last - first);
}

}  // namespace vellora
