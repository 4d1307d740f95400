/*
 * Finds the references sections of a text. FindPlainHeadings picks heading-like lines out of plain
 * text. IsReferencesHeading strips numbering and a trailing colon, folds the heading's words with
 * ReadingKey and looks the result up in a fixed list of folded headings. FindReferenceSections
 * runs each matching heading to the start of the next heading that begins at or after its end, or
 * to the text's end, and merges the results. The headings it is given must be sorted by start, or
 * the next heading it finds may not be the nearest.
 */
#include "ReferenceSections.h"

#include <algorithm>
#include <array>
#include <string>

#include "ReadingWords.h"

namespace vellora {
namespace {

// Headings of references sections, case-folded as ReadingKey folds them. A new language is one
// more line.
constexpr std::array<std::u16string_view, 27> kReferenceHeadings{{
    u"references",
    u"reference list",
    u"list of references",
    u"bibliography",
    u"select bibliography",
    u"works cited",
    u"literature cited",
    u"cited literature",
    u"sources",
    u"literatur",
    u"literaturverzeichnis",
    u"quellen",
    u"quellenverzeichnis",
    u"literatur und quellen",
    u"bibliographie",
    u"références",
    u"références bibliographiques",
    u"referencias",
    u"referencias bibliográficas",
    u"bibliografía",
    u"bibliografia",
    u"riferimenti bibliografici",
    u"referências",
    u"referências bibliográficas",
    u"literatuur",
    u"literatuurlijst",
    u"список литературы",
}};

// The line feed is not among these characters: FindPlainHeadings splits lines on it itself, so
// Trimmed and the word count only ever see one line.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\r' || c == u'\f' || c == u'\v';
}

std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Stripping these from the front turns "2.1 References", "3) References" or "## References" into
// "References"; spaces are included so "# 1. Bibliography" loses all of its prefix.
bool IsNumbering(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'.' || c == u')' || c == u'#' || IsSpace(c);
}

// A line of only digits, punctuation and spaces, such as "1.2.3" or "---", holds no letter and so
// is never taken for a heading.
bool HoldsLetter(std::u16string_view s) {
  // Anything beyond ASCII counts as a letter: headings in other scripts are headings.
  return std::any_of(s.begin(), s.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
  });
}

// Counts runs of non-space characters, so a lone dash or bullet between spaces counts as a word
// toward the eight-word limit of a heading.
int SpaceSeparatedWords(std::u16string_view s) {
  int words = 0;
  bool inWord = false;
  for (const char16_t c : s) {
    if (IsSpace(c)) {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

}  // namespace

// Example: "  2. References:  " is trimmed, loses "2. " and the colon, and folds to "references",
// which is in the list.
bool IsReferencesHeading(std::u16string_view heading) {
  heading = Trimmed(heading);
  while (!heading.empty() && IsNumbering(heading.front())) heading.remove_prefix(1);
  while (!heading.empty() && (heading.back() == u':' || IsSpace(heading.back()))) {
    heading.remove_suffix(1);
  }
  // The length limit is checked on the raw heading, before any folding.
  if (heading.empty() || heading.size() > 80) return false;
  // Fold word by word, with one space between words.
  std::u16string folded;
  std::size_t i = 0;
  // Because each word is folded separately and joined with one space, "Works   Cited" and "Works"
  // + no-break space + "Cited" both fold to "works cited".
  while (i < heading.size()) {
    while (i < heading.size() && IsSpace(heading[i])) ++i;
    std::size_t end = i;
    while (end < heading.size() && !IsSpace(heading[end])) ++end;
    if (end > i) {
      if (!folded.empty()) folded += u' ';
      folded += ReadingKey(heading.substr(i, end - i));
    }
    i = end;
  }
  return std::find(kReferenceHeadings.begin(), kReferenceHeadings.end(), folded) !=
         kReferenceHeadings.end();
}

std::vector<TextRange> FindPlainHeadings(std::u16string_view text) {
  std::vector<TextRange> headings;
  const auto size = static_cast<std::int32_t>(text.size());
  bool afterBlank = true;  // the start of the text counts as after a blank line
  std::int32_t start = 0;
  // `<=` lets an empty last line after a final line break be looked at; it only marks a blank and
  // can never be a heading.
  while (start <= size) {
    std::int32_t end = start;
    while (end < size && text[static_cast<std::size_t>(end)] != u'\n') ++end;
    const std::u16string_view line =
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    const std::u16string_view content = Trimmed(line);
    if (content.empty()) {
      afterBlank = true;
    } else {
      const char16_t last = content.back();
      // The last character is U+3002, the ideographic full stop, so CJK sentences are not taken
      // for headings.
      const bool ends = last == u'.' || last == u',' || last == u';' || last == u'?' ||
                        last == u'!' || last == u'\u3002';
      if (afterBlank && !ends && HoldsLetter(content) && SpaceSeparatedWords(content) <= 8) {
        // The range is the whole line, leading spaces included, without its line break.
        headings.push_back({start, end});
      }
      // Any non-blank line clears the flag, so only the first line after a blank line can be a
      // heading.
      afterBlank = false;
    }
    if (end == size) break;
    start = end + 1;
  }
  return headings;
}

std::vector<TextRange> FindReferenceSections(std::u16string_view text,
                                             const std::vector<TextRange>& headings) {
  std::vector<TextRange> sections;
  for (std::size_t h = 0; h < headings.size(); ++h) {
    const TextRange& heading = headings[h];
    // Ranges outside the text or empty ones are skipped rather than cut.
    if (heading.Start < 0 || heading.End > static_cast<std::int32_t>(text.size()) ||
        heading.End <= heading.Start) {
      continue;
    }
    const std::u16string_view words =
        text.substr(static_cast<std::size_t>(heading.Start),
                    static_cast<std::size_t>(heading.End - heading.Start));
    if (!IsReferencesHeading(words)) continue;
    std::int32_t end = static_cast<std::int32_t>(text.size());
    // Headings that start before this heading's end are passed over. Example: headings [0,10),
    // [50,60) and [90,100), with the second one a references heading, give the section [50,90).
    for (std::size_t next = h + 1; next < headings.size(); ++next) {
      if (headings[next].Start >= heading.End) {
        end = headings[next].Start;
        break;
      }
    }
    sections.push_back({heading.Start, end});
  }
  // Merging joins sections that overlap or touch, such as a "References" heading directly followed
  // by a "Bibliography" heading.
  return MergedRanges(std::move(sections));
}

}  // namespace vellora
