// Reading words: the words of an article as a reader reads them, which every mode other than
// In order compares. Boundaries are Unicode word boundaries (with dictionaries for scripts written
// without spaces); a word is compared by its Unicode case-folded compatibility form with every
// apostrophe alike; a word hyphenated at a line end and continued in small letters is one word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UWords.h"

namespace vellora {

// One segment of a text that holds letters, digits, kana or ideographs: 0-based UTF-16 offsets,
// End just after its last unit.
struct WordSegment {
  std::int32_t Start = 0;
  std::int32_t End = 0;
  bool operator==(const WordSegment&) const = default;
};

// How word boundaries are found. Automatic reads texts of ASCII characters only with a scanner
// of its own, which finds the Unicode boundaries faster; Unicode always asks ICU.
enum class WordBoundaries { Automatic, Unicode };

// The word segments of a text, in order (no hyphen joins yet).
std::vector<WordSegment> FindWordSegments(std::u16string_view text,
                                          WordBoundaries boundaries = WordBoundaries::Automatic);

// The reading words of an article's text. Spans.Words holds each word's place in the text
// (1-based, as in an article's own lists; a joined word runs from its first half's first
// character to its second half's last); Spans.Sentences and Spans.Paragraphs group them by the
// sentence and paragraph of the article's own lists in which each word starts (units without a
// reading word are left out). Keys holds, per word, the place of its key in KeyText, which is
// the text itself followed by the keys that differ from the word's own characters in more than
// the case of A to Z.
struct ReadingWords {
  ArticleSpans Spans;
  std::u16string KeyText;
  TListWords Keys;
};

// `spans` are the article's own lists, segmented from `text`.
ReadingWords SegmentReadingWords(std::u16string_view text, const ArticleSpans& spans);

// The key of each reading word of a text, in order: what two texts' words are compared by
// (equal words have equal keys). For the library's fingerprints; the text is an article's
// normalised text.
std::vector<std::u16string> ReadingWordKeys(std::u16string_view text);

// The key of one word's characters: NFKC case folding with every apostrophe-like character as
// the ASCII apostrophe.
std::u16string ReadingKey(std::u16string_view word);

}  // namespace vellora
