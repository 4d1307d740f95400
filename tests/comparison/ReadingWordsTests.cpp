// Reading words as tables: where words begin and end in many scripts, what each is compared by,
// which words hyphenated at a line end join, and how they group into sentences and paragraphs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Article.h"
#include "ReadingWords.h"

namespace vellora {
namespace {

// Segments text against the spans MakeArticle builds and slices each word out of the original
// text; StartPos is one-based and EndPos one past the last character, so "The" at the start is 1
// to 4 and substr(0, 3).
std::vector<std::u16string> WordTexts(std::u16string_view text) {
  const ReadingWords reading = SegmentReadingWords(text, MakeArticle(std::u16string(text)).Spans);
  std::vector<std::u16string> words;
  for (const TWord& w : reading.Spans.Words) {
    words.emplace_back(text.substr(static_cast<std::size_t>(w.StartPos - 1),
                                   static_cast<std::size_t>(w.EndPos - w.StartPos)));
  }
  return words;
}

// words are the raw slices, including the hyphen and line break of a joined word; keys are what
// the comparison matches on.
struct WordCase {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> words;  // each word's characters in the text
  std::vector<std::u16string> keys;
};

class ReadingWordTable : public testing::TestWithParam<WordCase> {};

// Boundaries and keys are checked separately, so a case like "MOUN-\nted" pins both the raw slice
// and the key "mounted".
TEST_P(ReadingWordTable, BoundariesAndKeys) {
  const WordCase& c = GetParam();
  EXPECT_EQ(WordTexts(c.text), c.words);
  EXPECT_EQ(ReadingWordKeys(c.text), c.keys);
}

// Keys fold case, "ß" to "ss", final sigma to σ, every apostrophe form to ', ligatures and
// full-width forms to plain letters, and İ to "i" plus U+0307; quotes, dashes and ellipses fall
// outside words, while a period or comma between letters or digits stays inside. A line-end hyphen
// (ASCII, U+2010 or soft hyphen) joins only when a line break follows directly and the next line,
// after any indentation, goes on in lower case.
const WordCase kWordCases[] = {
    {"Latin",
     u"The QUICK, brown fox.",
     {u"The", u"QUICK", u"brown", u"fox"},
     {u"the", u"quick", u"brown", u"fox"}},
    {"LatinAccents",
     u"ÉCOLE école Über",
     {u"ÉCOLE", u"école", u"Über"},
     {u"école", u"école", u"über"}},
    {"Cyrillic",
     u"НА ОЧЕНЬ БОЛЬШИХ системах",
     {u"НА", u"ОЧЕНЬ", u"БОЛЬШИХ", u"системах"},
     {u"на", u"очень", u"больших", u"системах"}},
    {"GreekFinalSigma", u"ΚΌΣΜΟΣ κόσμος", {u"ΚΌΣΜΟΣ", u"κόσμος"}, {u"κόσμοσ", u"κόσμοσ"}},
    {"GermanSharpS", u"Straße STRASSE", {u"Straße", u"STRASSE"}, {u"strasse", u"strasse"}},
    {"TurkishDottedI",
     u"İstanbul ıi ISTANBUL",
     {u"İstanbul", u"ıi", u"ISTANBUL"},
     {u"i\u0307stanbul", u"ıi", u"istanbul"}},
    {"CurlyQuotes", u"“the” ‘end’", {u"the", u"end"}, {u"the", u"end"}},
    {"StraightQuotes", u"\"the\" 'end'", {u"the", u"end"}, {u"the", u"end"}},
    {"Apostrophes",
     u"don’t don't donʼt DON‘T",
     {u"don’t", u"don't", u"donʼt", u"DON‘T"},
     {u"don't", u"don't", u"don't", u"don't"}},
    {"Dashes",
     u"one—two – three-four",
     {u"one", u"two", u"three", u"four"},
     {u"one", u"two", u"three", u"four"}},
    {"Ellipsis", u"wait… what...now", {u"wait", u"what", u"now"}, {u"wait", u"what", u"now"}},
    {"Ligatures", u"ﬁle ﬂow", {u"ﬁle", u"ﬂow"}, {u"file", u"flow"}},
    {"FullWidth", u"ＡＢＣ１２３ abc123", {u"ＡＢＣ１２３", u"abc123"}, {u"abc123", u"abc123"}},
    {"Numbers",
     u"3.14 1,000 v2.0 a:b",
     {u"3.14", u"1,000", u"v2.0", u"a", u"b"},
     {u"3.14", u"1,000", u"v2.0", u"a", u"b"}},
    {"AbbreviationsAndUnderscore",
     u"e.g. U.S.A. snake_case",
     {u"e.g", u"U.S.A", u"snake_case"},
     {u"e.g", u"u.s.a", u"snake_case"}},
    {"Chinese",
     u"我们今天去北京。",
     {u"我们", u"今天", u"去", u"北京"},
     {u"我们", u"今天", u"去", u"北京"}},
    {"Japanese",
     u"私は東京に住んでいます。",
     {u"私", u"は", u"東京", u"に", u"住", u"んで", u"い", u"ます"},
     {u"私", u"は", u"東京", u"に", u"住", u"んで", u"い", u"ます"}},
    {"Thai",
     u"สวัสดีครับ ผมชื่อสมชาย",
     {u"สวัสดี", u"ครับ", u"ผม", u"ชื่อ", u"สมชาย"},
     {u"สวัสดี", u"ครับ", u"ผม", u"ชื่อ", u"สมชาย"}},
    {"PunctuationOnly", u"... — !!", {}, {}},
    {"Empty", u"", {}, {}},
    // Words hyphenated at a line end.
    {"HyphenJoin", u"moun-\nted", {u"moun-\nted"}, {u"mounted"}},
    {"HyphenJoinUpperFirstHalf", u"MOUN-\nted", {u"MOUN-\nted"}, {u"mounted"}},
    {"HyphenJoinIndented", u"moun-\n   ted", {u"moun-\n   ted"}, {u"mounted"}},
    {"HyphenJoinUnicodeHyphen", u"moun\u2010\nted", {u"moun\u2010\nted"}, {u"mounted"}},
    {"HyphenJoinSoftHyphen", u"moun\u00AD\nted", {u"moun\u00AD\nted"}, {u"mounted"}},
    {"HyphenJoinCyrillic", u"сис-\nтемах", {u"сис-\nтемах"}, {u"системах"}},
    {"HyphenJoinTwice", u"a-\nb-\nc", {u"a-\nb-\nc"}, {u"abc"}},
    {"NoJoinInsideLine", u"well-known", {u"well", u"known"}, {u"well", u"known"}},
    {"NoJoinCapital", u"Jean-\nPaul", {u"Jean", u"Paul"}, {u"jean", u"paul"}},
    {"NoJoinDigit", u"page-\n12", {u"page", u"12"}, {u"page", u"12"}},
    {"NoJoinBlankLine", u"moun-\n\nted", {u"moun", u"ted"}, {u"moun", u"ted"}},
    {"NoJoinSpaceBeforeHyphen", u"moun -\nted", {u"moun", u"ted"}, {u"moun", u"ted"}},
    {"NoJoinSpaceAfterHyphen", u"moun- \nted", {u"moun", u"ted"}, {u"moun", u"ted"}},
    {"NoJoinEmDash", u"moun—\nted", {u"moun", u"ted"}, {u"moun", u"ted"}},
    {"NoJoinWithoutLineBreak", u"moun- ted", {u"moun", u"ted"}, {u"moun", u"ted"}},
    {"NoJoinHyphenAtEnd", u"moun-\n", {u"moun"}, {u"moun"}},
};

// Names each instance after its case, e.g. Scripts/ReadingWordTable.BoundariesAndKeys/Thai.
INSTANTIATE_TEST_SUITE_P(Scripts, ReadingWordTable, testing::ValuesIn(kWordCases),
                         [](const testing::TestParamInfo<WordCase>& info) {
                           return std::string(info.param.name);
                         });

// The opening quote is character 1, so "Go" runs from 2 to 4 (one past the "o"); the joined word
// runs from 6 to 15 with its hyphen and line break, and reading words start uncoloured.
TEST(ReadingWords, WordsRunFromTheirFirstToTheirLastCharacterOneBased) {
  const std::u16string text = u"“Go” moun-\nted";
  const ReadingWords reading = SegmentReadingWords(text, MakeArticle(text).Spans);
  ASSERT_EQ(reading.Spans.Words.Count(), 2);
  EXPECT_EQ(reading.Spans.Words[0].StartPos, 2);
  EXPECT_EQ(reading.Spans.Words[0].EndPos, 4);
  EXPECT_EQ(reading.Spans.Words[1].StartPos, 6);
  EXPECT_EQ(reading.Spans.Words[1].EndPos, 15);
  for (const TWord& w : reading.Spans.Words) EXPECT_EQ(w.Color, NoHighlight);
}

// École, ÉCOLE and école share one StartPos in KeyText; KeyText begins with the text itself, so an
// ASCII word's key can be the word where it stands: Keys[3] starts where word 3 starts.
TEST(ReadingWords, KeysOfEqualWordsShareOnePlaceAndPlainWordsPointIntoTheText) {
  const std::u16string text = u"École ÉCOLE école Plain";
  const ReadingWords reading = SegmentReadingWords(text, MakeArticle(text).Spans);
  ASSERT_EQ(reading.Keys.Count(), 4);
  const auto key = [&](int i) {
    const TWord& k = reading.Keys[i];
    return reading.KeyText.substr(static_cast<std::size_t>(k.StartPos - 1),
                                  static_cast<std::size_t>(k.EndPos - k.StartPos));
  };
  EXPECT_EQ(key(0), u"école");
  EXPECT_EQ(key(1), u"école");
  EXPECT_EQ(reading.Keys[0].StartPos, reading.Keys[1].StartPos);
  EXPECT_EQ(reading.Keys[1].StartPos, reading.Keys[2].StartPos);
  // An ASCII word keeps its own characters; the comparison folds A to Z.
  EXPECT_EQ(key(3), u"Plain");
  EXPECT_EQ(reading.Keys[3].StartPos, reading.Spans.Words[3].StartPos);
  EXPECT_EQ(reading.KeyText.substr(0, text.size()), text);
}

// Units are inclusive, zero-based word ranges: "One “two”." is words 0–1, "Three, four!" words
// 2–3, and "— Five" starts sentence 2 and paragraph 1 at word 4, its dash belonging to no word.
TEST(ReadingWords, SentencesAndParagraphsGroupTheWordsThatStartInThem) {
  const std::u16string text = u"One “two”. Three, four!\n— Five";
  const ReadingWords reading = SegmentReadingWords(text, MakeArticle(text).Spans);
  ASSERT_EQ(reading.Spans.Words.Count(), 5);
  ASSERT_EQ(reading.Spans.Sentences.Count(), 3);
  EXPECT_EQ(reading.Spans.Sentences[0].FirstWord, 0);
  EXPECT_EQ(reading.Spans.Sentences[0].LastWord, 1);
  EXPECT_EQ(reading.Spans.Sentences[1].FirstWord, 2);
  EXPECT_EQ(reading.Spans.Sentences[1].LastWord, 3);
  EXPECT_EQ(reading.Spans.Sentences[2].FirstWord, 4);
  EXPECT_EQ(reading.Spans.Sentences[2].LastWord, 4);
  ASSERT_EQ(reading.Spans.Paragraphs.Count(), 2);
  EXPECT_EQ(reading.Spans.Paragraphs[0].LastWord, 3);
  EXPECT_EQ(reading.Spans.Paragraphs[1].FirstWord, 4);
}

// The middle line holds no reading word, so no paragraph or sentence is kept for it: two of each
// remain over the three words.
TEST(ReadingWords, UnitsWithoutAReadingWordAreLeftOut) {
  const std::u16string text = u"Alpha beta.\n— … —\nGamma.";
  const ReadingWords reading = SegmentReadingWords(text, MakeArticle(text).Spans);
  ASSERT_EQ(reading.Spans.Words.Count(), 3);
  ASSERT_EQ(reading.Spans.Paragraphs.Count(), 2);
  EXPECT_EQ(reading.Spans.Paragraphs[0].LastWord, 1);
  EXPECT_EQ(reading.Spans.Paragraphs[1].FirstWord, 2);
  EXPECT_EQ(reading.Spans.Sentences.Count(), 2);
}

// The scanner for ASCII texts must find exactly the boundaries ICU finds.
TEST(ReadingWords, AsciiScannerFindsTheUnicodeBoundaries) {
  const std::u16string alphabet = u"aZq9_0.:',;- \n\t\"!?()";
  std::mt19937 random(20261213);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
    ASSERT_EQ(FindWordSegments(text, WordBoundaries::Automatic),
              FindWordSegments(text, WordBoundaries::Unicode))
        << "text " << std::string(text.begin(), text.end());
  }
}

// Unpaired surrogates must not stop segmentation: keys still come out and the first begins "ab".
TEST(ReadingWords, MalformedAndBinaryTextGiveWordsWithoutFailing) {
  std::u16string broken = u"ab";
  broken += static_cast<char16_t>(0xD800);  // a high surrogate without its pair
  broken += u"cd";
  broken += static_cast<char16_t>(0xDC00);  // a low one alone
  broken += u"\u4E2D";
  broken += static_cast<char16_t>(0xD83D);  // cut off at the end
  const std::vector<std::u16string> keys = ReadingWordKeys(broken);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front().substr(0, 2), u"ab");

  std::u16string binary;
  // The multiplier is odd, so the first 65536 values of i give every 16-bit value once, surrogates
  // and controls among them, and the rest repeat a few.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char16_t>((i * 7919) & 0xFFFF);
  const ReadingWords reading = SegmentReadingWords(binary, MakeArticle(binary).Spans);
  // Every word must lie inside the text: 1 ≤ StartPos < EndPos ≤ size + 1 in one-based positions,
  // with one key per word.
  for (const TWord& w : reading.Spans.Words) {
    ASSERT_GE(w.StartPos, 1);
    ASSERT_LE(w.EndPos, static_cast<std::int32_t>(binary.size()) + 1);
    ASSERT_LT(w.StartPos, w.EndPos);
  }
  EXPECT_EQ(reading.Keys.Count(), reading.Spans.Words.Count());
}

// Two million "a"s are one word; the 200000 alternating "Слово " and "字 " give one key each.
TEST(ReadingWords, HugeTextsOfOneWordAndOfManyAreRead) {
  const std::u16string one(2'000'000, u'a');
  EXPECT_EQ(ReadingWordKeys(one).size(), 1u);
  std::u16string many;
  for (int i = 0; i < 200000; ++i) many += i % 2 ? u"Слово " : u"字 ";
  EXPECT_EQ(ReadingWordKeys(many).size(), 200000u);
}

}  // namespace
}  // namespace vellora
