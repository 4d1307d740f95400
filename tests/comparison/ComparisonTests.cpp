// The comparison call of the front ends: it agrees with the engine, leaves blank articles alone,
// takes the shares of the counts it is given, and reads two sources side by side.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Comparison.h"
#include "UCompare.h"

namespace vellora {
namespace {

// A text of `words` words over a small vocabulary, with sentences and paragraphs, part of it
// copied from `from` so that the two share passages.
std::u16string Text(std::mt19937& rng, int words, const std::u16string& from = {}) {
  // One word is capitalised, so differences in case come up.
  static const char16_t* kWords[] = {u"alpha", u"beta", u"gamma", u"delta", u"Epsilon",
                                     u"zeta",  u"eta",  u"theta", u"iota",  u"kappa"};
  std::u16string text;
  for (int i = 0; i < words; ++i) {
    // About four steps in ten copy a slice of 40 to 119 code units from `from`, starting at any
    // offset. A copy can therefore begin or end in mid-word, substr clips it at the end of `from`,
    // and each slice counts as one of `words`.
    if (!from.empty() && rng() % 10 < 4) {
      const std::size_t at = rng() % from.size();
      text += from.substr(at, 40 + rng() % 80);
      text += u' ';
      continue;
    }
    text += kWords[rng() % 10];
    const unsigned mark = rng() % 20;
    // mark 0 (1 in 20) ends a paragraph, 1 and 2 end a sentence, 3 adds a comma, and the rest add
    // a plain space.
    text += mark == 0 ? u".\n" : mark < 3 ? u". " : mark == 3 ? u", " : u" ";
  }
  return text;
}

std::vector<std::int32_t> Colours(const Article& article) {
  std::vector<std::int32_t> colours;
  for (const TWord& word : article.Spans.Words) colours.push_back(word.Color);
  return colours;
}

// InOrder takes only a gap of 0, so the list holds 12 InOrder and 24 Anywhere settings, 36 in all.
std::vector<ComparisonSettings> SomeSettings() {
  std::vector<ComparisonSettings> all;
  for (const MatchMode mode : {MatchMode::InOrder, MatchMode::Anywhere}) {
    for (const Unit unit : {Unit::Words, Unit::Sentences, Unit::Paragraphs}) {
      for (const int minimum : {0, 1, 3, 8}) {
        for (const int gap : {0, 2}) {
          if (mode == MatchMode::InOrder && gap != 0) continue;
          all.push_back({mode, minimum, unit, gap});
        }
      }
    }
  }
  return all;
}

// The ASSERT on the block count stops the loop before it could index past the shorter vector.
void ExpectSameOutcome(const CompareOutcome& a, const CompareOutcome& b) {
  EXPECT_EQ(a.Compared, b.Compared);
  EXPECT_EQ(a.Share.Marked, b.Share.Marked);
  EXPECT_EQ(a.Share.Total, b.Share.Total);
  EXPECT_EQ(a.Share.Shown, b.Share.Shown);
  EXPECT_EQ(a.Share1.Marked, b.Share1.Marked);
  EXPECT_EQ(a.Share1.Total, b.Share1.Total);
  ASSERT_EQ(a.Blocks.size(), b.Blocks.size());
  for (std::size_t i = 0; i < a.Blocks.size(); ++i) {
    EXPECT_EQ(a.Blocks[i].Color, b.Blocks[i].Color);
    EXPECT_EQ(a.Blocks[i].First1, b.Blocks[i].First1);
    EXPECT_EQ(a.Blocks[i].Last1, b.Blocks[i].Last1);
    EXPECT_EQ(a.Blocks[i].First2, b.Blocks[i].First2);
    EXPECT_EQ(a.Blocks[i].Last2, b.Blocks[i].Last2);
  }
}

TEST(Comparison, AgreesWithTheEngineForEveryModeUnitAndMinimum) {
  // A fixed seed makes the texts the same on every run.
  std::mt19937 rng(11);
  for (int round = 0; round < 3; ++round) {
    const std::u16string text1 = Text(rng, 600);
    const std::u16string text2 = Text(rng, 500, text1);
    for (const ComparisonSettings& settings : SomeSettings()) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(settings.Mode) << " unit "
                                      << UnitIndex(settings.UnitType) << " min "
                                      << settings.MinLength << " gap " << settings.Gap);
      Article article1 = MakeArticle(text1);
      Article article2 = MakeArticle(text2);
      const CompareOutcome outcome = Compare(article1, article2, settings);
      ArticleSpans spans1;
      ArticleSpans spans2;
      // The engine gets the raw texts. Text() writes no "\r" or typographic marks, so raw and
      // normalised texts match and word indices line up with the articles.
      const CompareOutcome engine = CompareArticles(text1, spans1, text2, spans2, settings);
      ExpectSameOutcome(outcome, engine);
      for (int i = 0; i < spans1.Words.Count(); ++i) {
        // The loop runs to the engine's word count. The ASSERT stops at the first difference so
        // one bad comparison does not flood the log.
        ASSERT_EQ(article1.Spans.Words[i].Color, spans1.Words[i].Color) << "word " << i;
      }
      for (int i = 0; i < spans2.Words.Count(); ++i) {
        ASSERT_EQ(article2.Spans.Words[i].Color, spans2.Words[i].Color) << "word " << i;
      }
    }
  }
}

TEST(Comparison, ComparingAgainGivesTheSameAsComparingFreshArticles) {
  Article article1 = MakeArticle(u"one two three four five. six seven eight.");
  Article article2 = MakeArticle(u"six seven eight. one two three four five.");
  // The first comparison leaves colours behind. The second must replace them entirely and match
  // articles that were never compared.
  Compare(article1, article2, {MatchMode::InOrder, 1, Unit::Words, 0});
  const CompareOutcome again =
      Compare(article1, article2, {MatchMode::Anywhere, 3, Unit::Words, 0});
  Article fresh1 = MakeArticle(article1.Text);
  Article fresh2 = MakeArticle(article2.Text);
  const CompareOutcome fresh = Compare(fresh1, fresh2, {MatchMode::Anywhere, 3, Unit::Words, 0});
  ExpectSameOutcome(again, fresh);
  EXPECT_EQ(Colours(article1), Colours(fresh1));
  EXPECT_EQ(Colours(article2), Colours(fresh2));
}

TEST(Comparison, ABlankArticleIsNotComparedAndNothingIsTouched) {
  Article article1 = MakeArticle(u"one two three");
  Article article2 = MakeArticle(u" \n\t ");
  article1.Spans.Words[0].Color = 0x00FFFF;  // left by an earlier comparison
  const CompareOutcome outcome =
      Compare(article1, article2, {MatchMode::Anywhere, 1, Unit::Words, 0});
  // A blank article gives no comparison and no blocks, yet the outcome still records the settings
  // it was asked for.
  EXPECT_FALSE(outcome.Compared);
  EXPECT_TRUE(outcome.Blocks.empty());
  EXPECT_EQ(outcome.Settings.Mode, MatchMode::Anywhere);
  EXPECT_EQ(article1.Spans.Words[0].Color, 0x00FFFF);
  EXPECT_EQ(article1.Spans.Words.Count(), 3);
}

TEST(Comparison, SharesAreTakenOfTheCountsGivenOrOfTheArticles) {
  Article article1 = MakeArticle(u"a b c d e f g h");
  Article article2 = MakeArticle(u"a b c d x");
  const ComparisonSettings settings{MatchMode::InOrder, 2, Unit::Words, 0};
  // "a b c d" matches in order: 4 of 5 words in article 2 is 80, and 4 of 8 in article 1 is 50.
  const CompareOutcome own = Compare(article1, article2, settings);
  EXPECT_EQ(own.Share.Marked, 4);
  EXPECT_EQ(own.Share.Total, 5);
  EXPECT_EQ(own.Share.Shown, 80);
  EXPECT_EQ(own.Share1.Total, 8);
  EXPECT_EQ(own.Share1.Shown, 50);
  // The window's fields show 10 and 16 words: the user typed over them.
  const CompareOutcome typed = Compare(article1, article2, settings, ShareBases{16, 10});
  EXPECT_EQ(typed.Share.Marked, 4);
  EXPECT_EQ(typed.Share.Total, 10);
  EXPECT_DOUBLE_EQ(typed.Share.Percent, 40.0);
  EXPECT_EQ(typed.Share1.Total, 16);
  EXPECT_EQ(typed.Share1.Shown, 25);
  // A count of 0 gives a share of 0, not a division by zero.
  const CompareOutcome zero = Compare(article1, article2, settings, ShareBases{0, 0});
  EXPECT_EQ(zero.Share.Shown, 0);
  EXPECT_EQ(zero.Share1.Shown, 0);
}

ArticleSource Gives(std::u16string text) {
  // The lambda captures the text by value, so it stays valid after Gives returns.
  return [text] { return ReadOutcome<std::u16string>::Success(text); };
}

ArticleSource Fails(std::string message) {
  // Fails always reports ReadError::Unreadable with the given message.
  return [message] { return ReadOutcome<std::u16string>::Failure(ReadError::Unreadable, message); };
}

TEST(Comparison, SourcesReadSideBySideCompareAsMadeArticlesDo) {
  std::mt19937 rng(3);
  // The trailing "\r\n" and no-break space make the sourced path normalise as MakeArticle does.
  const std::u16string text1 = Text(rng, 3000) + u"\r\nend\u00A0here";
  const std::u16string text2 = Text(rng, 2500, text1);
  for (const ComparisonSettings& settings : SomeSettings()) {
    const SourcedComparison sourced = CompareSources(Gives(text1), Gives(text2), settings);
    ASSERT_EQ(sourced.Failed, 0);
    Article article1 = MakeArticle(text1);
    Article article2 = MakeArticle(text2);
    const CompareOutcome direct = Compare(article1, article2, settings);
    ExpectSameOutcome(sourced.Outcome, direct);
    EXPECT_EQ(sourced.Article1.Text, article1.Text);
    EXPECT_EQ(Colours(sourced.Article1), Colours(article1));
    EXPECT_EQ(Colours(sourced.Article2), Colours(article2));
  }
}

TEST(Comparison, TheFirstFailingSourceInArgumentOrderIsTold) {
  const ComparisonSettings settings;
  // When both sources fail, Failed names the first argument and Error carries its message.
  const SourcedComparison both = CompareSources(Fails("first"), Fails("second"), settings);
  EXPECT_EQ(both.Failed, 1);
  EXPECT_EQ(both.Error, "first");
  const SourcedComparison second = CompareSources(Gives(u"a b"), Fails("second"), settings);
  EXPECT_EQ(second.Failed, 2);
  EXPECT_EQ(second.Error, "second");
  // An exception from a reader passes out of CompareSources rather than becoming a Failed result.
  EXPECT_THROW(
      CompareSources(
          Gives(u"a"),
          []() -> ReadOutcome<std::u16string> { throw std::runtime_error("reader broke"); },
          settings),
      std::runtime_error);
}

TEST(Comparison, BlankSourcesAreSegmentedButNotCompared) {
  // A blank source still counts as read (Failed 0) and is segmented, but nothing is compared.
  const SourcedComparison sourced = CompareSources(Gives(u"one two"), Gives(u"   "), {});
  EXPECT_EQ(sourced.Failed, 0);
  EXPECT_FALSE(sourced.Outcome.Compared);
  EXPECT_EQ(sourced.Article1.Spans.Words.Count(), 2);
}

}  // namespace
}  // namespace vellora
