/*
 * Checks keyword search, its case folding and keyword density. Each table row trims the raw
 * keyword field, finds every occurrence, segments the text to count words and compares the density
 * rounded to two decimals. Separate tests pin FindKeyword's start position and single-character
 * folding. A seeded random test checks both searches against a search that tries every start, and
 * the last tests cover a long near-matching keyword and a negative start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestText.h"
#include "UKeyword.h"
#include "USegment.h"

namespace {

// One table row: the keyword as typed before trimming, the text, the expected UTF-16 offsets of
// every match, the word count and the density. In these rows density is matches per word times 100
// (3 matches over 7 words gives 42.86), and it is 0.0 when there are no words.
struct DensityCase {
  const char* name;
  std::u16string keywordField;
  std::u16string text;
  std::vector<std::int32_t> positions;
  int words;
  double density;  // two decimals, as shown
};

// Prints only the case name, so a failing row is reported by name rather than as a dump of its
// fields.
void PrintTo(const DensityCase& c, std::ostream* os) {
  *os << c.name;
}

class KeywordDensityTable : public testing::TestWithParam<DensityCase> {};

TEST_P(KeywordDensityTable, CountsOccurrencesAndDensity) {
  const DensityCase& c = GetParam();
  // Trimming turns a blank field of spaces and a tab into an empty keyword, which matches nothing.
  const std::u16string_view keyword = vellora::TrimControlAndSpace(c.keywordField);
  const std::vector<std::int32_t> positions = vellora::FindAllKeywordOccurrences(c.text, keyword);
  EXPECT_EQ(positions, c.positions);
  vellora::ArticleSpans spans;
  vellora::SegmentText(c.text, spans);
  EXPECT_EQ(spans.Words.Count(), c.words);
  const double density = vellora::KeywordDensity(static_cast<std::int32_t>(positions.size()),
                                                 spans.Words.Count(), c.text);
  // Rounds to hundredths before the exact comparison: 3/7*100 = 42.857... becomes
  // round(4285.7)/100 = 4286/100, the same double as the literal 42.86.
  EXPECT_EQ(std::round(density * 100) / 100, c.density);
}

INSTANTIATE_TEST_SUITE_P(
    Keyword, KeywordDensityTable,
    testing::Values(
        // clang-format off
        DensityCase{"CaseInsensitiveAndInsideWords", u"apple",
            u"Apple pie. An APPLE a day; pineapple!", {0, 14, 31}, 7, 42.86},
        // clang-format on
        DensityCase{"OverlappingOccurrences", u"aa", u"aaaa", {0, 1, 2}, 1, 300.00},
        // clang-format off
        DensityCase{"PhraseCountsOnce", u"red apple", u"I like red apples. Red apple pie.", {7, 19},
            7, 28.57},
        DensityCase{"FieldIsTrimmed", u"  red apple ", u"I like red apples. Red apple pie.",
            {7, 19}, 7, 28.57},
        // clang-format on
        DensityCase{"NoMatchAcrossLineBreak", u"red apple", u"red\napple", {}, 2, 0.0},
        DensityCase{"SpacesMatchOneForOne", u"red apple", u"red  apple", {}, 2, 0.0},
        DensityCase{"NoOccurrence", u"pear", u"apple pie", {}, 2, 0.0},
        DensityCase{"OnlyLineBreaks", u"x", u"\n\n", {}, 0, 0.0},
        DensityCase{"EmptyText", u"x", u"", {}, 0, 0.0},
        DensityCase{"BlankKeywordCountsNothing", u"  \t", u"some text", {}, 2, 0.0},
        DensityCase{"TextWithoutWords", u".", u"...", {0, 1, 2}, 0, 0.0},
        // clang-format off
        DensityCase{"AccentedLettersFold", u"\u00c9t\u00c9", u"\u00e9t\u00e9 \u00c9T\u00c9", {0, 4},
            2, 100.0},
        // clang-format on
        DensityCase{"CyrillicFolds", u"\u041c\u0418\u0420", u"\u043c\u0438\u0440", {0}, 1, 100.0}),
    [](const testing::TestParamInfo<DensityCase>& info) { return info.param.name; });

// Finds the first match at or after the start, ignoring case; the result is -1 when no match
// remains, when the start lies past the text, or when the keyword is longer than the text.
TEST(Keyword, FindStartsAtTheGivenPosition) {
  EXPECT_EQ(vellora::FindKeyword(u"abcabc", u"ABC", 0), 0);
  EXPECT_EQ(vellora::FindKeyword(u"abcabc", u"ABC", 1), 3);
  EXPECT_EQ(vellora::FindKeyword(u"abcabc", u"ABC", 4), -1);
  EXPECT_EQ(vellora::FindKeyword(u"abc", u"abc", 99), -1);
  EXPECT_EQ(vellora::FindKeyword(u"abc", u"abcd", 0), -1);
}

// Cases cover a non-letter between the ASCII case ranges, a non-letter inside the Latin-1
// uppercase range, an uppercase letter whose lowercase lies in another block, input that is
// already lowercase, and Latin Extended-A, Greek and Cyrillic pairs.
TEST(Keyword, FoldingLeavesNonLettersAlone) {
  EXPECT_EQ(vellora::FoldForSearch(u'Z'), u'z');
  EXPECT_EQ(vellora::FoldForSearch(u'['), u'[');
  EXPECT_EQ(vellora::FoldForSearch(u'\u00d7'), u'\u00d7') << "multiplication sign";
  EXPECT_EQ(vellora::FoldForSearch(u'\u0178'), u'\u00ff');
  EXPECT_EQ(vellora::FoldForSearch(u'\u0141'), u'\u0142');
  EXPECT_EQ(vellora::FoldForSearch(u'\u0142'), u'\u0142');
  EXPECT_EQ(vellora::FoldForSearch(u'\u0100'), u'\u0101');
  EXPECT_EQ(vellora::FoldForSearch(u'\u03a3'), u'\u03c3');
  EXPECT_EQ(vellora::FoldForSearch(u'\u0401'), u'\u0451');
}

// The search as the letter of the rule reads: try every start, compare unit by unit.
std::vector<std::int32_t> EveryStartTried(std::u16string_view text, std::u16string_view keyword,
                                          std::size_t start) {
  std::vector<std::int32_t> positions;
  // An empty keyword yields nothing; without this check the loop would report every start.
  if (keyword.empty()) return positions;
  // Each start is tried, so overlapping matches are all kept; a start past the end, or a keyword
  // longer than the rest of the text, runs the loop zero times.
  for (std::size_t i = start; i + keyword.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < keyword.size() &&
           vellora::FoldForSearch(text[i + k]) == vellora::FoldForSearch(keyword[k]))
      ++k;
    if (k == keyword.size()) positions.push_back(static_cast<std::int32_t>(i));
  }
  return positions;
}

TEST(Keyword, OneSearchFindsWhatTryingEveryStartFinds) {
  // Small alphabets with case pairs make borders, overlaps and near misses frequent.
  const std::u16string alphabet = u"aAb\u00e9\u00c9 ";
  std::mt19937 rng(14);
  for (int round = 0; round < 3000; ++round) {
    // A round uses only the first 1 to 6 alphabet characters, so with one letter the text is all
    // 'a' and matches overlap everywhere.
    const std::size_t letters = 1 + rng() % alphabet.size();
    std::u16string text(rng() % 60, u' ');
    for (char16_t& c : text) c = alphabet[rng() % letters];
    std::u16string keyword(1 + rng() % 6, u' ');
    for (char16_t& c : keyword) c = alphabet[rng() % letters];
    // Starts run up to one past the text end, so starts beyond the text are exercised too.
    const std::size_t start = rng() % (text.size() + 2);
    const auto expected = EveryStartTried(text, keyword, start);
    ASSERT_EQ(vellora::FindAllKeywordOccurrences(text, keyword, static_cast<std::int32_t>(start)),
              expected)
        << "round " << round;
    ASSERT_EQ(vellora::FindKeyword(text, keyword, static_cast<std::int32_t>(start)),
              expected.empty() ? -1 : expected.front())
        << "round " << round;
  }
}

// A long keyword that nearly matches everywhere: the search that cost text x keyword steps.
TEST(Keyword, LongNearMatchingKeywordGivesEveryOccurrence) {
  std::u16string text(80000, u'a');
  text[40000] = u'b';
  // An uppercase keyword against lowercase text, so every comparison depends on folding.
  const std::u16string keyword(8000, u'A');
  const auto positions = vellora::FindAllKeywordOccurrences(text, keyword);
  // Starts 0..32000 end before the b; starts 40001..72000 begin after it.
  ASSERT_EQ(positions.size(), 32001u + 32000u);
  EXPECT_EQ(positions.front(), 0);
  EXPECT_EQ(positions[32000], 32000);
  EXPECT_EQ(positions[32001], 40001);
  EXPECT_EQ(positions.back(), 72000);
  // Starts 32001 to 40000 would all cover the b, so the next match from 32001 is 40001.
  EXPECT_EQ(vellora::FindKeyword(text, keyword, 32001), 40001);
}

TEST(Keyword, NegativeStartFindsNothing) {
  // A negative start is not clamped to zero: both searches report nothing, although every position
  // matches.
  EXPECT_TRUE(vellora::FindAllKeywordOccurrences(u"aaa", u"a", -1).empty());
  EXPECT_EQ(vellora::FindKeyword(u"aaa", u"a", -1), -1);
}

}  // namespace
