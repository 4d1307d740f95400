// Quotations of a text: the passages between matching quotation marks and the block quotations
// of plain text, which the modes beyond In order can leave out of the shares.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "TextRanges.h"
#include "UWords.h"

namespace vellora {

// The ranges between matching quotation marks (" ", “ ”, ‘ ’ and ‘ ', ' ', « », „ “, „ ”, 「 」,
// 『 』), marks included, that hold at most maxWords of the words (a word counts when it starts
// inside). A single quote between two letters or digits is an apostrophe, not a mark; an opening
// mark must be followed and a closing one preceded by something other than a space; a mark that
// is never closed quotes nothing; a closing mark ends every quotation opened inside the one it
// closes. Nested quotations lie inside their outer one. Sorted and merged.
std::vector<TextRange> FindQuotations(std::u16string_view text, const TListWords& words,
                                      std::int32_t maxWords);

// The block quotations of a plain text: its lines that start with '>' after at most three
// spaces, as mail and Markdown write them. Sorted and merged (consecutive lines are one range).
std::vector<TextRange> FindBlockQuoteLines(std::u16string_view text);

}  // namespace vellora
