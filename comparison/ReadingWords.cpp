#include "ReadingWords.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace vellora {
namespace {

// ---- Boundaries of texts of ASCII characters ---------------------------------------------------

// The word-break classes that ASCII characters have (ICU's root rules leave the colon out of
// the letters' middle characters and count the at sign among the letters).
enum class AsciiClass : unsigned char {
  Other,
  Letter,
  Digit,
  Connector,
  MidLetter,
  MidNum,
  MidBoth
};

constexpr AsciiClass ClassOfAsciiChar(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'@') return AsciiClass::Letter;
  if (c >= u'0' && c <= u'9') return AsciiClass::Digit;
  switch (c) {
    case u'_':
      return AsciiClass::Connector;
    case u'.':
    case u'\'':
      return AsciiClass::MidBoth;
    case u',':
    case u';':
      return AsciiClass::MidNum;
    default:
      return AsciiClass::Other;
  }
}

// Looked up rather than worked out: the scanner asks for every character of a text.
constexpr std::array<AsciiClass, 128> AsciiClasses = [] {
  std::array<AsciiClass, 128> classes{};
  for (char16_t c = 0; c < 128; ++c) classes[c] = ClassOfAsciiChar(c);
  return classes;
}();

inline AsciiClass ClassOfAscii(char16_t c) {
  return AsciiClasses[c & 0x7F];
}

constexpr bool InWord(AsciiClass c) {
  return c == AsciiClass::Letter || c == AsciiClass::Digit || c == AsciiClass::Connector;
}

// Letters, digits and underscores run together; one full stop or apostrophe joins two letters,
// one full stop, apostrophe, comma or semicolon two digits.
std::vector<WordSegment> AsciiWordSegments(std::u16string_view text) {
  std::vector<WordSegment> segments;
  segments.reserve(text.size() / 6 + 1);
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    AsciiClass previous = ClassOfAscii(text[i]);
    if (!InWord(previous)) {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    while (i < n) {
      const AsciiClass c = ClassOfAscii(text[i]);
      if (InWord(c)) {
        previous = c;
        ++i;
        continue;
      }
      if (i + 1 >= n) break;
      const AsciiClass next = ClassOfAscii(text[i + 1]);
      const bool letters = previous == AsciiClass::Letter && next == AsciiClass::Letter &&
                           (c == AsciiClass::MidLetter || c == AsciiClass::MidBoth);
      const bool digits = previous == AsciiClass::Digit && next == AsciiClass::Digit &&
                          (c == AsciiClass::MidNum || c == AsciiClass::MidBoth);
      if (!letters && !digits) break;
      previous = next;
      i += 2;
    }
    // A lone underscore is no word; two or more are.
    if (i - start == 1 && text[start] == u'_') continue;
    segments.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(i)});
  }
  return segments;
}

// Looks at four characters at a time: a whole text is looked at before it is scanned.
bool AllAscii(std::u16string_view text) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    std::uint64_t block[4];
    std::memcpy(block, p + i, sizeof block);
    any |= block[0] | block[1] | block[2] | block[3];
  }
  for (; i < n; ++i) any |= p[i];
  return (any & 0xFF80FF80FF80FF80ULL) == 0;
}

// ---- Boundaries by ICU ----------------------------------------------------------------------

// Making a word iterator loads its rules; each text's walk clones one made once.
std::unique_ptr<icu::BreakIterator> WordIterator() {
  static const std::unique_ptr<icu::BreakIterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) {
      throw std::runtime_error(std::string("Unicode word boundaries are unavailable: ") +
                               u_errorName(status));
    }
    return made;
  }();
  return std::unique_ptr<icu::BreakIterator>(prototype->clone());
}

std::vector<WordSegment> UnicodeWordSegments(std::u16string_view text) {
  std::vector<WordSegment> segments;
  if (text.empty()) return segments;
  segments.reserve(text.size() / 6 + 1);
  UErrorCode status = U_ZERO_ERROR;
  UText* utext =
      utext_openUChars(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  const std::unique_ptr<icu::BreakIterator> iterator = WordIterator();
  icu::BreakIterator& words = *iterator;
  words.setText(utext, status);
  if (U_FAILURE(status)) {
    utext_close(utext);
    throw std::runtime_error(std::string("Unicode word boundaries failed: ") + u_errorName(status));
  }
  std::int32_t start = words.first();
  for (std::int32_t end = words.next(); end != icu::BreakIterator::DONE; end = words.next()) {
    if (words.getRuleStatus() >= UBRK_WORD_NONE_LIMIT) segments.push_back({start, end});
    start = end;
  }
  utext_close(utext);
  return segments;
}

// ---- Words hyphenated at a line end -------------------------------------------------------------

constexpr bool IsHyphen(char16_t c) {
  return c == u'-' || c == u'\u2010' || c == u'\u00AD';
}

bool StartsWithSmallLetter(std::u16string_view text, std::int32_t at) {
  UChar32 c = 0;
  std::int32_t i = at;
  U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
  return u_charType(c) == U_LOWERCASE_LETTER;
}

// Whether the word ending at `end` ends with a hyphen right before a line break and the word at
// `next` starts the following line (after spaces or tabs) with a small letter.
bool JoinsNext(std::u16string_view text, std::int32_t end, std::int32_t next) {
  const auto n = static_cast<std::int32_t>(text.size());
  std::int32_t lineBreak = -1;
  if (end >= 1 && text[static_cast<std::size_t>(end - 1)] == u'\u00AD' && end < n &&
      text[static_cast<std::size_t>(end)] == u'\n') {
    lineBreak = end;  // a soft hyphen belongs to the word before it
  } else if (end + 1 < n && IsHyphen(text[static_cast<std::size_t>(end)]) &&
             text[static_cast<std::size_t>(end + 1)] == u'\n') {
    lineBreak = end + 1;
  }
  if (lineBreak < 0) return false;
  for (std::int32_t i = lineBreak + 1; i < next; ++i) {
    const char16_t c = text[static_cast<std::size_t>(i)];
    if (c != u' ' && c != u'\t') return false;
  }
  return StartsWithSmallLetter(text, next);
}

// One reading word: its place in the text and the segments its key is made of (more than one
// when halves hyphenated at a line end were joined).
struct RawWord {
  std::int32_t Start = 0;
  std::int32_t End = 0;
  std::int32_t FirstSegment = 0;
  std::int32_t LastSegment = 0;
  bool Joined() const { return LastSegment != FirstSegment; }
};

struct RawWords {
  std::vector<WordSegment> Segments;
  std::vector<RawWord> Words;
};

RawWords JoinHyphenated(std::u16string_view text, std::vector<WordSegment> segments) {
  RawWords raw;
  raw.Words.reserve(segments.size());
  const auto count = static_cast<std::int32_t>(segments.size());
  for (std::int32_t i = 0; i < count; ++i) {
    RawWord word{segments[i].Start, segments[i].End, i, i};
    // A hyphen is needed right after the word: most words are followed by a space.
    while (i + 1 < count && JoinsNext(text, word.End, segments[i + 1].Start)) {
      word.End = segments[++i].End;
      word.LastSegment = i;
    }
    raw.Words.push_back(word);
  }
  raw.Segments = std::move(segments);
  return raw;
}

// ---- Keys
// -----------------------------------------------------------------------------------------

constexpr bool IsApostrophe(char16_t c) {
  return c == u'\'' || c == u'\u2019' || c == u'\u2018' || c == u'\u02BC' || c == u'\u2032';
}

const icu::Normalizer2& CaseFolding() {
  static const icu::Normalizer2* folding = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status) || !made) {
      throw std::runtime_error(std::string("Unicode case folding is unavailable: ") +
                               u_errorName(status));
    }
    return made;
  }();
  return *folding;
}

std::u16string_view WordText(std::u16string_view text, const RawWord& word) {
  return text.substr(static_cast<std::size_t>(word.Start),
                     static_cast<std::size_t>(word.End - word.Start));
}

// The characters a word is compared by: its text, or its halves without what joins them
// (`joined` holds those).
std::u16string_view WordCharacters(std::u16string_view text, const RawWords& raw,
                                   const RawWord& word, std::u16string& joined) {
  if (!word.Joined()) return WordText(text, word);
  joined.clear();
  for (std::int32_t s = word.FirstSegment; s <= word.LastSegment; ++s) {
    const WordSegment& half = raw.Segments[static_cast<std::size_t>(s)];
    joined.append(text.substr(static_cast<std::size_t>(half.Start),
                              static_cast<std::size_t>(half.End - half.Start)));
  }
  return joined;
}

// A word of ASCII characters that is not joined is compared by its own text (the comparison
// folds A to Z): its key is its text in small letters. `textIsAscii` spares looking at each
// word of a text known to be ASCII.
bool KeyIsOwnText(std::u16string_view text, const RawWord& word, bool textIsAscii) {
  return !word.Joined() && (textIsAscii || AllAscii(WordText(text, word)));
}

struct ViewHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view s) const {
    return std::hash<std::u16string_view>{}(s);
  }
};

// Folds each distinct word once.
class KeyMaker {
 public:
  // The key of these characters, appended to `pool` the first time; returns its place there.
  std::pair<std::int32_t, std::int32_t> Place(std::u16string_view characters,
                                              std::u16string& pool) {
    const auto it = known_.find(characters);
    if (it != known_.end()) return it->second;
    std::u16string key = ReadingKey(characters);
    const auto length = static_cast<std::int32_t>(key.size());
    const auto [keyed, added] =
        keys_.try_emplace(std::move(key), static_cast<std::int32_t>(pool.size()), length);
    if (added) pool += keyed->first;
    known_.emplace(std::u16string(characters), keyed->second);
    return keyed->second;
  }

 private:
  using Places = std::unordered_map<std::u16string, std::pair<std::int32_t, std::int32_t>, ViewHash,
                                    std::equal_to<>>;
  Places known_;  // by a word's characters
  Places keys_;   // by key: words that differ only in case share one place
};

RawWords RawReadingWords(std::u16string_view text, bool textIsAscii) {
  return JoinHyphenated(text, textIsAscii ? AsciiWordSegments(text) : UnicodeWordSegments(text));
}

// Groups the reading words by the unit of the article's own words in which each starts.
template <typename Units, typename Add>
void GroupByUnit(const TListWords& ownWords, const Units& units, const TListWords& words, Add add) {
  if (ownWords.Empty() || words.Empty()) return;
  std::vector<std::int32_t> unitOfWord(static_cast<std::size_t>(ownWords.Count()), -1);
  std::int32_t index = 0;
  for (const auto& unit : units) {
    for (std::int32_t w = unit.FirstWord; w <= unit.LastWord && w < ownWords.Count(); ++w) {
      if (w >= 0) unitOfWord[static_cast<std::size_t>(w)] = index;
    }
    ++index;
  }
  std::int32_t own = 0;
  std::int32_t currentUnit = -1;
  std::int32_t first = 0;
  for (std::int32_t r = 0; r < words.Count(); ++r) {
    while (own + 1 < ownWords.Count() && ownWords[own + 1].StartPos <= words[r].StartPos) ++own;
    const std::int32_t unit = unitOfWord[static_cast<std::size_t>(own)];
    if (unit != currentUnit) {
      if (currentUnit >= 0 && r > first) add(first, r - 1);
      currentUnit = unit;
      first = r;
    }
  }
  if (currentUnit >= 0) add(first, words.Count() - 1);
}

}  // namespace

std::vector<WordSegment> FindWordSegments(std::u16string_view text, WordBoundaries boundaries) {
  if (boundaries == WordBoundaries::Automatic && AllAscii(text)) return AsciiWordSegments(text);
  return UnicodeWordSegments(text);
}

std::u16string ReadingKey(std::u16string_view word) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString source(false, word.data(), static_cast<std::int32_t>(word.size()));
  const icu::UnicodeString folded = CaseFolding().normalize(source, status);
  if (U_FAILURE(status)) return std::u16string(word);
  std::u16string key(folded.getBuffer(), static_cast<std::size_t>(folded.length()));
  for (char16_t& c : key) {
    if (IsApostrophe(c)) c = u'\'';
  }
  return key;
}

ReadingWords SegmentReadingWords(std::u16string_view text, const ArticleSpans& spans) {
  ReadingWords reading;
  const bool textIsAscii = AllAscii(text);
  const RawWords raw = RawReadingWords(text, textIsAscii);
  const std::vector<RawWord>& words = raw.Words;
  std::u16string joined;
  reading.Spans.Words.Reserve(words.size());
  reading.Keys.Reserve(words.size());
  reading.KeyText.reserve(text.size() + text.size() / 8);
  reading.KeyText.assign(text);
  std::u16string extra;
  KeyMaker keys;
  const auto base = static_cast<std::int32_t>(text.size());
  for (const RawWord& word : words) {
    if (KeyIsOwnText(text, word, textIsAscii)) {
      reading.Keys.AddWord(word.Start + 1, word.End + 1, NoHighlight);
    } else {
      const auto [at, length] = keys.Place(WordCharacters(text, raw, word, joined), extra);
      // A word of characters that all fold away (the Hangul fillers) is nothing to read.
      if (length == 0) continue;
      reading.Keys.AddWord(base + at + 1, base + at + length + 1, NoHighlight);
    }
    reading.Spans.Words.AddWord(word.Start + 1, word.End + 1, NoHighlight);
  }
  reading.KeyText += extra;
  GroupByUnit(spans.Words, spans.Sentences, reading.Spans.Words,
              [&](std::int32_t first, std::int32_t last) {
                reading.Spans.Sentences.AddSentence(first, last);
              });
  GroupByUnit(spans.Words, spans.Paragraphs, reading.Spans.Words,
              [&](std::int32_t first, std::int32_t last) {
                reading.Spans.Paragraphs.AddParagraph(first, last);
              });
  return reading;
}

std::vector<std::u16string> ReadingWordKeys(std::u16string_view text) {
  std::vector<std::u16string> result;
  const bool textIsAscii = AllAscii(text);
  const RawWords raw = RawReadingWords(text, textIsAscii);
  result.reserve(raw.Words.size());
  KeyMaker keys;
  std::u16string pool;
  std::u16string joined;
  for (const RawWord& word : raw.Words) {
    const std::u16string_view characters = WordCharacters(text, raw, word, joined);
    if (KeyIsOwnText(text, word, textIsAscii)) {
      std::u16string own(characters);
      for (char16_t& c : own) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      }
      result.push_back(std::move(own));
    } else {
      const auto [at, length] = keys.Place(characters, pool);
      if (length == 0) continue;  // folds away: no reading word, as in SegmentReadingWords
      result.push_back(pool.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)));
    }
  }
  return result;
}

}  // namespace vellora
