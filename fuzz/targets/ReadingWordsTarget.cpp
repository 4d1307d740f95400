// The reading-word tokenizer: any UTF-16 text (lone surrogates, scripts written without spaces,
// combining marks, hyphens before line breaks, NUL) gives words inside the text, in order and
// apart, each with a non-empty key; both ways of finding boundaries agree on ASCII texts, the
// keys alone equal the keys of the segmented words, and upper-casing A to Z changes no key.
#include <array>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "ReadingWords.h"
#include "USegment.h"

namespace vellora::fuzz {

namespace {

// Pieces a byte may stand for: the characters word boundaries and keys treat specially.
constexpr std::array<std::u16string_view, 48> kPieces = {
    u"\xD800",        // a lone high surrogate
    u"\xDC00",        // a lone low surrogate
    u"\xD83D\xDE00",  // a pair (an emoji)
    u"\xD840\xDC00",  // a pair (an ideograph outside the BMP)
    u"\x4E2D\x6587",  // ideographs
    u"\x65E5\x672C\x8A9E",
    u"\x3072\x3089\x304C\x306A",                    // hiragana
    u"\x30AB\x30BF\x30AB\x30CA",                    // katakana
    u"\x0E20\x0E32\x0E29\x0E32\x0E44\x0E17\x0E22",  // Thai
    u"\x0E01",
    u"\x0301",  // combining marks
    u"\x0345",
    u"\x200D",  // zero-width joiner
    u"\x00AD",  // soft hyphen
    u"-\n",
    u"\x00AD\n",
    u"\x2010\n",
    u"-\n  ",
    u"\n",
    std::u16string_view(u"\0", 1),  // NUL
    u"'",
    u"\x2019",
    u"\x02BC",
    u"\x2032",
    u".",
    u",",
    u"_",
    u"\x00DF",              // sharp s
    u"\x0130",              // capital I with dot
    u"\x03A3",              // capital sigma
    u"\x03C2",              // final sigma
    u"\xFB01",              // the fi ligature
    u"\xFF21",              // full-width A
    u"\x2460",              // circled digit one
    u"\x0660",              // Arabic-Indic digit zero
    u"\x05D0",              // Hebrew alef
    u"\x05F3",              // Hebrew geresh
    u"\x0915\x094D\x0937",  // Devanagari conjunct
    u"\xAC00",              // a Hangul syllable
    u"\x1100\x1161",        // Hangul jamo
    u"\xFFFD",
    u"\xFEFF",
    u"\x2028",
    u"\x00A0",
    u"\t",
    u" ",
    u"Ab",
    u"9",
};

// Printable ASCII bytes stand for themselves; other bytes pick a piece or, after 0xFF, give the
// next two bytes as one raw unit.
std::u16string TextFrom(InputReader& input) {
  std::u16string text;
  for (std::string_view rest = input.Rest(); !rest.empty(); rest = input.Rest()) {
    const std::uint8_t b = input.Byte();
    if (b >= 0x20 && b < 0x7F) {
      text += static_cast<char16_t>(b);
    } else if (b == 0xFF) {
      const auto high = input.Byte();
      text += static_cast<char16_t>(high << 8 | input.Byte());
    } else {
      text += kPieces[b % kPieces.size()];
    }
  }
  return text;
}

bool IsAscii(std::u16string_view text) {
  for (const char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

std::u16string AsciiLower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

std::u16string AsciiUpper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}

void CheckSegments(const std::vector<WordSegment>& segments, std::size_t size,
                   const std::string& how) {
  std::int32_t previousEnd = 0;
  for (const WordSegment& s : segments) {
    FUZZ_REQUIRE(s.Start >= previousEnd, how + ": segments are in order and apart");
    FUZZ_REQUIRE(s.Start < s.End, how + ": no segment is empty");
    FUZZ_REQUIRE(static_cast<std::size_t>(s.End) <= size, how + ": segments lie in the text");
    previousEnd = s.End;
  }
}

template <typename Units>
void CheckUnits(const Units& units, int wordCount, const char* what) {
  int next = 0;
  for (const auto& unit : units) {
    FUZZ_REQUIRE(unit.FirstWord >= next, std::string(what) + " are in order and apart");
    FUZZ_REQUIRE(unit.FirstWord <= unit.LastWord, std::string(what) + " hold a word");
    FUZZ_REQUIRE(unit.LastWord < wordCount, std::string(what) + " name reading words");
    next = unit.LastWord + 1;
  }
}

}  // namespace

int FuzzReadingWords(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const std::u16string text = TextFrom(input);
  const auto length = static_cast<std::int32_t>(text.size());

  const std::vector<WordSegment> automatic = FindWordSegments(text);
  CheckSegments(automatic, text.size(), "automatic boundaries");
  if (IsAscii(text)) {
    const std::vector<WordSegment> unicode = FindWordSegments(text, WordBoundaries::Unicode);
    CheckSegments(unicode, text.size(), "Unicode boundaries");
    FUZZ_REQUIRE(automatic == unicode,
                 "the ASCII scanner finds the Unicode word boundaries of an ASCII text");
  }

  ArticleSpans spans;
  SegmentText(text, spans);
  const ReadingWords reading = SegmentReadingWords(text, spans);
  const TListWords& words = reading.Spans.Words;
  FUZZ_REQUIRE(reading.Keys.Count() == words.Count(), "every reading word has one key");
  FUZZ_REQUIRE(reading.KeyText.size() >= text.size() &&
                   std::u16string_view(reading.KeyText).substr(0, text.size()) == text,
               "the key text starts with the text itself");
  std::int32_t previousEnd = 1;
  for (const TWord& word : words) {
    FUZZ_REQUIRE(word.StartPos >= previousEnd, "reading words are in order and apart");
    FUZZ_REQUIRE(word.StartPos < word.EndPos, "no reading word is empty");
    FUZZ_REQUIRE(word.EndPos <= length + 1, "reading words lie in the text");
    previousEnd = word.EndPos;
  }
  CheckUnits(reading.Spans.Sentences, words.Count(), "sentences");
  CheckUnits(reading.Spans.Paragraphs, words.Count(), "paragraphs");

  const std::vector<std::u16string> keys = ReadingWordKeys(text);
  FUZZ_REQUIRE(keys.size() == static_cast<std::size_t>(words.Count()),
               "the keys alone come one per reading word");
  const auto keyTextLength = static_cast<std::int32_t>(reading.KeyText.size());
  for (int i = 0; i < reading.Keys.Count(); ++i) {
    const TWord& key = reading.Keys[i];
    FUZZ_REQUIRE(key.StartPos >= 1 && key.StartPos < key.EndPos && key.EndPos <= keyTextLength + 1,
                 "each key is a non-empty piece of the key text");
    const std::u16string placed =
        reading.KeyText.substr(static_cast<std::size_t>(key.StartPos - 1),
                               static_cast<std::size_t>(key.EndPos - key.StartPos));
    FUZZ_REQUIRE(AsciiLower(placed) == keys[static_cast<std::size_t>(i)],
                 "the keys alone equal the keys of the segmented words");
  }

  // Segmenting is deterministic.
  const ReadingWords again = SegmentReadingWords(text, spans);
  FUZZ_REQUIRE(again.KeyText == reading.KeyText && again.Keys.Count() == reading.Keys.Count(),
               "segmenting a text twice gives the same keys");
  for (int i = 0; i < words.Count(); ++i) {
    FUZZ_REQUIRE(again.Spans.Words[i].StartPos == words[i].StartPos &&
                     again.Spans.Words[i].EndPos == words[i].EndPos &&
                     again.Keys[i].StartPos == reading.Keys[i].StartPos &&
                     again.Keys[i].EndPos == reading.Keys[i].EndPos,
                 "segmenting a text twice gives the same words");
  }
  FUZZ_REQUIRE(ReadingWordKeys(text) == keys, "the keys of a text are the same each time");

  // Capital A to Z fold to the small letters; without line breaks (a hyphenated word is joined
  // only before a small letter) upper-casing them changes no word and no key.
  if (text.find(u'\n') == std::u16string::npos) {
    FUZZ_REQUIRE(ReadingWordKeys(AsciiUpper(text)) == keys,
                 "upper-casing A to Z leaves every key as it was");
  }
  return 0;
}

}  // namespace vellora::fuzz
