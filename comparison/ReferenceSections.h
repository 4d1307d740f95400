// References sections: the lists of works cited under a heading such as References or
// Bibliography, which the modes beyond In order can leave out of the shares.
#pragma once

#include <string_view>
#include <vector>

#include "TextRanges.h"

namespace vellora {

// Whether a heading's text names a references section (References, Bibliography, Works Cited,
// Literaturverzeichnis, Références, ...), in any letter case, after numbering or Markdown '#'
// marks in front and a colon after.
bool IsReferencesHeading(std::u16string_view heading);

// The headings of a plain text: each a line of its own at the start of the text or after a blank
// line, of at most eight words, holding a letter and not ending in a full stop (nor a comma,
// semicolon or question or exclamation mark: those end sentences and list items, not headings).
// Ranges are the lines without their line break.
std::vector<TextRange> FindPlainHeadings(std::u16string_view text);

// The references sections of a text with these headings (sorted): from each references heading
// to the next heading, or to the end of the text.
std::vector<TextRange> FindReferenceSections(std::u16string_view text,
                                             const std::vector<TextRange>& headings);

}  // namespace vellora
