// Character ranges of a text (quotations, headings, sections) and the words that fall in them:
// the common currency of the detection of what a comparison leaves out.
#pragma once

#include <cstdint>
#include <vector>

#include "TextRange.h"
#include "UWords.h"

namespace vellora {

// The ranges sorted, with overlapping or touching ones joined.
std::vector<TextRange> MergedRanges(std::vector<TextRange> ranges);

// Per word of the list, whether its first character lies in one of the ranges (sorted and
// merged, as MergedRanges leaves them).
std::vector<bool> WordsInRanges(const TListWords& words, const std::vector<TextRange>& ranges);

// How many words of the list start inside the range.
std::int32_t WordsStartingIn(const TListWords& words, TextRange range);

}  // namespace vellora
