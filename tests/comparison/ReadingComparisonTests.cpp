// Comparing reading words: the Anywhere tiling over them leaves exactly what the literal tiling
// of their keys leaves; passages re-cased, re-typeset, hyphenated at line ends or written without
// spaces are one block; exact words and In order stay as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Comparison.h"
#include "LiteralTiling.h"
#include "ReadingWords.h"
#include "TestText.h"
#include "UCompare.h"

namespace vellora {
namespace {

// Collects each word's Color in span order, so two span lists can be compared as plain vectors;
// the tests use it on reading-word spans and on an article's own spans alike.
std::vector<std::int32_t> ColoursOf(const ArticleSpans& spans) {
  std::vector<std::int32_t> colours;
  for (const TWord& word : spans.Words) colours.push_back(word.Color);
  return colours;
}

// Words that read alike in different forms, punctuation that reading words leave out, and
// scripts without spaces.
std::u16string RandomText(std::mt19937& rng, int words) {
  // Several entries read alike once folded (the word table in the reading-words tests gives
  // "Straße" and "STRASSE" both the key "strasse", "ﬁle" the key "file", "moun-\nted" the key
  // "mounted"), so random texts built from them get matches that only the folding explains.
  static const std::vector<std::u16string> vocabulary = {
      u"a",        u"A",    u"b",    u"Straße",     u"STRASSE", u"“c”",   u"don't",
      u"DON’T",    u"ﬁle",  u"file", u"moun-\nted", u"mounted", u"слово", u"СЛОВО",
      u"我们今天", u"北京", u"e—f",  u"...",        u"ＡＢＣ"};
  // The empty separator lets two vocabulary entries run together with no break between them, and
  // the three plain spaces make a space the most likely separator.
  static const std::vector<std::u16string> separators = {u" ", u" ", u" ",  u", ",   u". ",
                                                         u"!", u"?", u"\n", u"\n\n", u""};
  std::u16string text;
  // Only the first size entries are drawn from: with 19 entries, 3 + rng() % 17 gives 3 to 19, so
  // a small size repeats "a", "A" and "b" often and gives long shared runs.
  const std::size_t size = 3 + rng() % (vocabulary.size() - 2);
  for (int i = 0; i < words; ++i) {
    text += vocabulary[rng() % size];
    text += separators[rng() % separators.size()];
  }
  return text;
}

// Pairs the compared spans with the keys ReadingWordKeys derives from the same text, so the
// reference tiling works on literal key strings; the result keeps a pointer to spans, which must
// outlive it.
reference::LiteralArticle Literal(const ArticleSpans& spans, std::u16string_view text) {
  return reference::LiteralArticle{&spans, ReadingWordKeys(text)};
}

// Each random pair is run with 3 units × 4 minimums × 2 gaps = 24 settings, through Compare and
// through reference::LiteralAnywhereOver, and colours, block summaries and marked counts must
// agree.
TEST(ReadingComparison, TilingOverReadingWordsEqualsTheLiteralTilingOfTheirKeys) {
  // A fixed seed makes the 250 rounds the same on every run, so a failure prints the same texts
  // again.
  std::mt19937 rng(20261213);
  int compared = 0;
  for (int round = 0; round < 250; ++round) {
    const std::u16string text1 = RandomText(rng, 1 + static_cast<int>(rng() % 40));
    // One pair in five (rng() % 5 == 0) is unrelated random text; the others come from
    // ReorderedPassages over text1, with a filler of 1 to 3 random words.
    const std::u16string text2 = rng() % 5 == 0
                                     ? RandomText(rng, 1 + static_cast<int>(rng() % 40))
                                     : ReorderedPassages(rng, text1, 3, [](std::mt19937& r) {
                                         return RandomText(r, 1 + static_cast<int>(r() % 3));
                                       });
    for (const Unit unit : {Unit::Words, Unit::Sentences, Unit::Paragraphs}) {
      for (const int minimum : {1, 2, 3, 5}) {
        for (const int gap : {0, 2}) {
          const ComparisonSettings settings{MatchMode::Anywhere, minimum, unit, gap};
          // Both articles are rebuilt for each setting, so colours that Compare wrote for one
          // setting cannot carry over into the next.
          Article article1 = MakeArticle(text1);
          Article article2 = MakeArticle(text2);
          const CompareOutcome fast = Compare(article1, article2, settings);
          // Settings that Compare reports as not compared are skipped and left out of the compared
          // count.
          if (!fast.Compared) continue;
          // ComparedSpans gives the spans the comparison coloured; in Anywhere mode these are the
          // reading words, while article2.Spans keeps NoHighlight, as checked below.
          const ArticleSpans& spans1 = ComparedSpans(article1, settings);
          const ArticleSpans& spans2 = ComparedSpans(article2, settings);
          const reference::LiteralAnywhereResult slow = reference::LiteralAnywhereOver(
              Literal(spans1, article1.Text), Literal(spans2, article2.Text), minimum,
              UnitIndex(unit), gap);
          // gtest streams a message only in its failing branch, so this text with the settings and
          // both inputs is built only when an assertion fails.
          const auto where = [&] {
            return "unit " + std::to_string(UnitIndex(unit)) + " min " + std::to_string(minimum) +
                   " gap " + std::to_string(gap) + "\n1: " + ToUtf8(text1) +
                   "\n2: " + ToUtf8(text2);
          };
          ASSERT_EQ(ColoursOf(spans1), slow.Colors1) << where();
          ASSERT_EQ(ColoursOf(spans2), slow.Colors2) << where();
          ASSERT_EQ(BlockSummary(fast.Blocks), BlockSummary(slow.Blocks)) << where();
          // Share belongs to text 2 and Share1 to text 1, hence Marked2 against Share and Marked1
          // against Share1.
          ASSERT_EQ(fast.Share.Marked, slow.Marked2) << where();
          ASSERT_EQ(fast.Share1.Marked, slow.Marked1) << where();
          // Text 2's total is its count of reading words, not of the article's own words.
          ASSERT_EQ(fast.Share.Total, spans2.Words.Count()) << where();
          // The article's own words stay unhighlighted: the reading words carry the colours.
          for (const TWord& w : article2.Spans.Words) ASSERT_EQ(w.Color, NoHighlight);
          ++compared;
        }
      }
    }
  }
  // At most 250 × 24 = 6000 settings are run, so more than 5000 compared means fewer than 1000
  // were skipped as not compared.
  EXPECT_GT(compared, 5000);
}

// name becomes the test's suffix through the generator lambda below; original goes into article 1
// and copy into article 2.
struct CopyCase {
  const char* name;
  std::u16string original;
  std::u16string copy;  // the same passage as it arrived
};

class CopiedPassage : public testing::TestWithParam<CopyCase> {};

// Article 2 holds the passage between text of its own; Anywhere with a minimum of 4 finds all of
// it as one block, and only it.
TEST_P(CopiedPassage, IsOneBlockCoveringThePassage) {
  const CopyCase& c = GetParam();
  // Each passage sits between filler of its own; a minimum of 4 stops short chance runs, such as a
  // shared "and" or "it", from forming a block of their own.
  Article article1 = MakeArticle(u"Zuerst etwas anderes hier. " + c.original + u" Ende.");
  Article article2 = MakeArticle(u"Something unrelated comes first, then\n" + c.copy +
                                 u"\nand it is followed by words of its own.");
  const ComparisonSettings settings{MatchMode::Anywhere, 4, Unit::Words, 0};
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ASSERT_TRUE(outcome.Compared);
  ASSERT_EQ(outcome.Blocks.size(), 1u);
  const MatchBlock& block = outcome.Blocks[0];
  // The copy's reading-word count: "the volume is moun-\nted read only by de-\nfault here" gives
  // 9, since each hyphenated line end joins into one word.
  const std::int32_t passageWords = static_cast<std::int32_t>(ReadingWordKeys(c.copy).size());
  EXPECT_EQ(block.Words2, passageWords);
  EXPECT_EQ(outcome.Share.Marked, passageWords);
  // The block runs over the copy's characters from its first word to its last.
  const TListWords& words2 = ComparedSpans(article2, settings).Words;
  // The copy goes through NormalizedArticleText so it can be found in article2.Text, which holds
  // the text as MakeArticle stored it.
  const std::u16string copy = NormalizedArticleText(c.copy);
  const std::size_t at = article2.Text.find(copy);
  ASSERT_NE(at, std::u16string::npos);
  // Skips leading spaces, quotes, guillemets, dashes and an opening parenthesis, none of which
  // starts a reading word; the +1 below is because StartPos is one-based, so a copy beginning "He"
  // at at gives StartPos at + 1.
  const std::size_t firstWord = copy.find_first_not_of(u" “\"«—(");
  EXPECT_EQ(words2[block.First2].StartPos, static_cast<std::int32_t>(at + firstWord + 1));
}

const CopyCase kCopies[] = {
    {"RussianUpperCase", u"На очень больших системах это работает медленно",
     u"НА ОЧЕНЬ БОЛЬШИХ СИСТЕМАХ ЭТО РАБОТАЕТ МЕДЛЕННО"},
    {"GermanUpperCase", u"Die Datei wird verändert und gespeichert",
     u"DIE DATEI WIRD VERÄNDERT UND GESPEICHERT"},
    {"Typography", u"He said \"the file isn't there\" - and left it",
     u"He said “the file isn’t there” — and left it"},
    {"HyphenatedLineEnds", u"the volume is mounted read only by default here",
     u"the volume is moun-\nted read only by de-\nfault here"},
    {"Chinese", u"我们今天去北京看看长城和故宫", u"我们今天去北京看看长城和故宫"},
    {"Japanese", u"私は東京に住んでいます毎日電車で会社に行きます",
     u"私は東京に住んでいます毎日電車で会社に行きます"},
    {"Thai", u"สวัสดีครับผมชื่อสมชายผมอยู่กรุงเทพ", u"สวัสดีครับผมชื่อสมชายผมอยู่กรุงเทพ"},
};

// Names each instance after its case, e.g. Kinds/CopiedPassage.IsOneBlockCoveringThePassage/Thai.
INSTANTIATE_TEST_SUITE_P(Kinds, CopiedPassage, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                           return std::string(info.param.name);
                         });

// With WordForm::Exact, Compare must give what CompareArticles gives on the raw texts with fresh
// spans, build no reading words, and return the article's own Spans from ComparedSpans.
TEST(ReadingComparison, ExactWordsGiveWhatTheEngineGivesOverTheArticlesOwnWords) {
  const std::u16string text1 = u"One two THREE four five. Six seven eight nine ten!";
  const std::u16string text2 = u"six Seven eight nine ten. one two three four five";
  const ComparisonSettings settings{MatchMode::Anywhere, 3, Unit::Words, 0, WordForm::Exact};
  Article article1 = MakeArticle(text1);
  Article article2 = MakeArticle(text2);
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ArticleSpans spans1;
  ArticleSpans spans2;
  const CompareOutcome engine = CompareArticles(text1, spans1, text2, spans2, settings);
  EXPECT_EQ(BlockSummary(outcome.Blocks), BlockSummary(engine.Blocks));
  EXPECT_EQ(ColoursOf(article2.Spans), ColoursOf(spans2));
  EXPECT_FALSE(article1.Reading.has_value());
  EXPECT_EQ(&ComparedSpans(article1, settings), &article1.Spans);
}

// InOrder ignores the word form: the Reading and Exact runs must agree on blocks and colours, and
// article2.Reading is never filled.
TEST(ReadingComparison, InOrderComparesTheArticlesOwnWordsWhateverTheWordForm) {
  const std::u16string text1 = u"«Один» два три, четыре. Пять шесть.";
  const std::u16string text2 = u"ОДИН два три, четыре. пять шесть.";
  CompareOutcome outcomes[2];
  std::vector<std::int32_t> colours[2];
  int i = 0;
  for (const WordForm form : {WordForm::Reading, WordForm::Exact}) {
    Article article1 = MakeArticle(text1);
    Article article2 = MakeArticle(text2);
    outcomes[i] = Compare(article1, article2, {MatchMode::InOrder, 2, Unit::Words, 0, form});
    colours[i] = ColoursOf(article2.Spans);
    EXPECT_FALSE(article2.Reading.has_value());
    ++i;
  }
  EXPECT_EQ(BlockSummary(outcomes[0].Blocks), BlockSummary(outcomes[1].Blocks));
  EXPECT_EQ(colours[0], colours[1]);
  // Index 0 is the first of article2's own words, compared as written, so the quoted form and the
  // upper-case form do not match.
  EXPECT_EQ(colours[0][0], NoHighlight);  // «Один» and ОДИН are other words
  EXPECT_NE(colours[0][1], NoHighlight);
}

// The window's ShareBases{50, 50} do not enter the totals: 4 reading words in article 1 and 8 in
// article 2, so the four matched words give Shown 100 and 50.
TEST(ReadingComparison, SharesAreOfReadingWordsNotOfTheCountsTheWindowShows) {
  Article article1 = MakeArticle(u"“Alpha” — beta, gamma delta.");
  Article article2 = MakeArticle(u"ALPHA BETA GAMMA DELTA and more words here");
  const ComparisonSettings settings{MatchMode::Anywhere, 4, Unit::Words, 0};
  const CompareOutcome outcome = Compare(article1, article2, settings, ShareBases{50, 50});
  EXPECT_EQ(outcome.Share1.Total, 4);  // the dash and the quotes are no words
  EXPECT_EQ(outcome.Share1.Marked, 4);
  EXPECT_EQ(outcome.Share1.Shown, 100);
  EXPECT_EQ(outcome.Share.Total, 8);
  EXPECT_EQ(outcome.Share.Shown, 50);
}

// Punctuation alone yields no reading words; the comparison still counts as done, with no blocks,
// a total of 0 and Shown 0.
TEST(ReadingComparison, AnArticleWithoutReadingWordsComparesToNothing) {
  Article article1 = MakeArticle(u"— … — !!! ???");
  Article article2 = MakeArticle(u"words of an article");
  // Only mode and minimum are given; unit, gap and word form take their defaults.
  const CompareOutcome outcome = Compare(article1, article2, {MatchMode::Anywhere, 1});
  ASSERT_TRUE(outcome.Compared);
  EXPECT_TRUE(outcome.Blocks.empty());
  EXPECT_EQ(outcome.Share1.Total, 0);
  EXPECT_EQ(outcome.Share1.Shown, 0);
  EXPECT_EQ(outcome.Share.Marked, 0);
}

// CompareSources reads both texts through callbacks and must give the same blocks, reading-word
// colours and marked count as Compare over articles built directly from the same texts.
TEST(ReadingComparison, SourcesReadSideBySideGiveWhatComparingArticlesGives) {
  std::mt19937 rng(7);
  // 3000 random words give a long text, checked with minimum 6 and gap 1 for words and for
  // sentences.
  const std::u16string text1 = RandomText(rng, 3000);
  const std::u16string text2 = ReorderedPassages(
      rng, text1, 5, [](std::mt19937& r) { return RandomText(r, 2 + static_cast<int>(r() % 4)); });
  for (const Unit unit : {Unit::Words, Unit::Sentences}) {
    const ComparisonSettings settings{MatchMode::Anywhere, 6, unit, 1};
    const SourcedComparison sourced =
        CompareSources([&] { return ReadOutcome<std::u16string>::Success(text1); },
                       [&] { return ReadOutcome<std::u16string>::Success(text2); }, settings);
    ASSERT_EQ(sourced.Failed, 0);
    Article article1 = MakeArticle(text1);
    Article article2 = MakeArticle(text2);
    const CompareOutcome direct = Compare(article1, article2, settings);
    // Without a non-empty result, two empty block lists would make the checks below pass
    // trivially.
    EXPECT_FALSE(direct.Blocks.empty());
    EXPECT_EQ(BlockSummary(sourced.Outcome.Blocks), BlockSummary(direct.Blocks));
    EXPECT_EQ(ColoursOf(ComparedSpans(sourced.Article2, settings)),
              ColoursOf(ComparedSpans(article2, settings)));
    EXPECT_EQ(sourced.Outcome.Share.Marked, direct.Share.Marked);
  }
}

// ClearWordColors must also reset the reading words' colours, not only article2.Spans; the Marked
// 5 check first makes sure there is something to clear.
TEST(ReadingComparison, ClearingColoursClearsTheReadingWordsToo) {
  Article article1 = MakeArticle(u"the same five words here");
  Article article2 = MakeArticle(u"THE SAME FIVE WORDS HERE");
  const ComparisonSettings settings{MatchMode::Anywhere, 2};
  ASSERT_EQ(Compare(article1, article2, settings).Share.Marked, 5);
  ClearWordColors(article2);
  for (const TWord& w : ComparedSpans(article2, settings).Words) EXPECT_EQ(w.Color, NoHighlight);
}

}  // namespace
}  // namespace vellora
