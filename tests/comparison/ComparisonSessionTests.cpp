// What the window keeps between commands, without a window: the articles of the last texts, the
// last outcome while it still describes them, whether the shares are stale, the report's input.
#include <gtest/gtest.h>

#include <string>

#include "ComparisonSession.h"

namespace vellora {
namespace {

// Aggregate order follows SomeSettings in ComparisonTests: mode, minimum length, unit, gap. Here
// that is Anywhere, at least 2 words, a gap of 0.
const ComparisonSettings kAnywhere{MatchMode::Anywhere, 2, Unit::Words, 0};

// Counts coloured words, to compare with the Marked counts of a CompareOutcome.
int Marked(const ArticleSpans& spans) {
  int marked = 0;
  for (const TWord& word : spans.Words) marked += word.Color != NoHighlight;
  return marked;
}

class SessionTest : public testing::Test {
 protected:
  // The two texts share "the quick brown fox" and "lazy dog", both at least the minimum of 2 words
  // long.
  void SetUp() override {
    session.SetText(1, u"the quick brown fox jumps over the lazy dog");
    session.SetText(2, u"a lazy dog and the quick brown fox");
  }
  ComparisonSession session;
};

TEST(Session, StartsWithTwoEmptyArticlesAndNothingToReport) {
  ComparisonSession session;
  EXPECT_EQ(session.Article1().Text, u"");
  EXPECT_EQ(session.Article2().Spans.Words.Count(), 0);
  EXPECT_FALSE(session.ReportReady());
  EXPECT_FALSE(session.SharesCurrent());
  // Comparing two empty articles reports Compared false and sets neither flag.
  EXPECT_FALSE(session.Compare(kAnywhere).Compared);
  EXPECT_FALSE(session.ReportReady());
  EXPECT_FALSE(session.SharesCurrent());
}

TEST_F(SessionTest, ATextIsStoredNormalisedAndSegmented) {
  const Article& article = session.SetText(1, u"it\u2019s\u00A0here\r\nnow");
  // SetText returns the stored article itself, not a copy, and ArticleAt(2) is the same object as
  // Article2().
  EXPECT_EQ(&article, &session.Article1());
  EXPECT_EQ(article.Text, u"it's here\nnow");
  EXPECT_EQ(article.Spans.Words.Count(), 3);
  EXPECT_EQ(article.Spans.Paragraphs.Count(), 2);
  EXPECT_EQ(&session.ArticleAt(2), &session.Article2());
}

TEST_F(SessionTest, CompareColoursBothArticlesAndKeepsTheOutcomeForTheReport) {
  const CompareOutcome& outcome = session.Compare(kAnywhere);
  ASSERT_TRUE(outcome.Compared);
  EXPECT_FALSE(outcome.Blocks.empty());
  EXPECT_TRUE(session.ReportReady());
  EXPECT_TRUE(session.SharesCurrent());
  ASSERT_TRUE(session.Outcome().has_value());
  EXPECT_EQ(session.Outcome()->Blocks.size(), outcome.Blocks.size());
  // ComparedSpansOf gives the spans the colours were written to. Share counts article 2 and Share1
  // counts article 1.
  EXPECT_EQ(Marked(session.ComparedSpansOf(2)), outcome.Share.Marked);
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), outcome.Share1.Marked);
  // Article 2 has 2 + 4 = 6 shared words.
  EXPECT_EQ(outcome.Share.Marked, 6);  // "lazy dog", "the quick brown fox"
}

TEST_F(SessionTest, AnEditMakesTheSharesStaleAndForgetsBlocksAndReport) {
  session.Compare(kAnywhere);
  // A single added "!" is enough to count as an edit.
  session.SetText(2, u"a lazy dog and the quick brown fox!");
  EXPECT_FALSE(session.SharesCurrent());
  EXPECT_FALSE(session.ReportReady());
  EXPECT_FALSE(session.Outcome().has_value());
  // The edited article is segmented afresh; the other keeps its colours until the next Compare.
  EXPECT_EQ(Marked(session.ComparedSpansOf(2)), 0);
  EXPECT_GT(Marked(session.ComparedSpansOf(1)), 0);
}

TEST_F(SessionTest, ClearingColoursForgetsTheReportButTheSharesStillDescribeTheTexts) {
  session.Compare(kAnywhere);
  // Clearing the colours withdraws the report, but the texts have not changed, so the shares still
  // hold.
  session.ClearColors(1);
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), 0);
  EXPECT_GT(Marked(session.ComparedSpansOf(2)), 0);
  EXPECT_FALSE(session.ReportReady());
  EXPECT_TRUE(session.SharesCurrent());
}

TEST_F(SessionTest, ACompareWithABlankArticleLeavesTheSessionAsItWas) {
  session.Compare(kAnywhere);
  session.SetText(1, u"   ");
  ASSERT_FALSE(session.ReportReady());
  // A blank article gives Compared false, the report flags stay false, and article 2 keeps its old
  // colours.
  const CompareOutcome& outcome = session.Compare(kAnywhere);
  EXPECT_FALSE(outcome.Compared);
  EXPECT_FALSE(session.ReportReady());
  EXPECT_FALSE(session.SharesCurrent());
  EXPECT_GT(Marked(session.ComparedSpansOf(2)), 0);  // untouched
}

TEST_F(SessionTest, CompareAgainAfterAnEditDescribesTheNewTexts) {
  session.Compare(kAnywhere);
  session.SetText(2, u"nothing in common here");
  const CompareOutcome& outcome = session.Compare(kAnywhere);
  ASSERT_TRUE(outcome.Compared);
  EXPECT_TRUE(outcome.Blocks.empty());
  EXPECT_EQ(outcome.Share.Shown, 0);
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), 0);  // the earlier colours went
  EXPECT_TRUE(session.ReportReady());
  EXPECT_TRUE(session.SharesCurrent());
}

TEST_F(SessionTest, SharesFollowTheCountsTheWindowShows) {
  const ComparisonSettings exact{MatchMode::Anywhere, 2, Unit::Words, 0, WordForm::Exact};
  // ShareBases{nullopt, 12} leaves article 1 at its own word count and sets article 2's total to
  // 12. The 6 exact-form matches give 6 of 12, or 50%.
  const CompareOutcome& outcome = session.Compare(exact, ShareBases{std::nullopt, 12});
  EXPECT_EQ(outcome.Share.Total, 12);
  EXPECT_DOUBLE_EQ(outcome.Share.Percent, 50.0);
  EXPECT_EQ(outcome.Share1.Total, session.Article1().Spans.Words.Count());
  EXPECT_EQ(session.Outcome()->Share.Total, 12);  // the report states the shown share
}

TEST_F(SessionTest, SharesOfReadingWordsAreOfTheReadingWords) {
  // Without Exact forms the bases are not used: the totals are the word counts, 8 for article 2
  // and 9 for article 1, and 6 of 8 gives 75%.
  const CompareOutcome& outcome = session.Compare(kAnywhere, ShareBases{20, 12});
  EXPECT_EQ(outcome.Share.Total, 8);
  EXPECT_EQ(outcome.Share1.Total, 9);
  EXPECT_DOUBLE_EQ(outcome.Share.Percent, 75.0);
}

TEST_F(SessionTest, ColoursAreOnTheListsTheLastComparisonCompared) {
  // With the default word form the comparison runs on the reading words. The colours therefore
  // land on Article1().Reading->Spans, and the plain Spans stay unmarked.
  session.SetText(1, u"“THE QUICK” brown fox");
  session.SetText(2, u"the quick, brown fox");
  session.Compare(kAnywhere);
  EXPECT_EQ(&session.ComparedSpansOf(1), &session.Article1().Reading->Spans);
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), 4);
  EXPECT_EQ(Marked(session.Article1().Spans), 0);
  // A blank article compares nothing: the colours stay where they are.
  session.SetText(2, u" ");
  session.Compare(ComparisonSettings{MatchMode::Anywhere, 2, Unit::Words, 0, WordForm::Exact});
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), 4);
  session.SetText(2, u"THE QUICK brown fox");
  session.Compare(ComparisonSettings{MatchMode::Anywhere, 2, Unit::Words, 0, WordForm::Exact});
  // With WordForm::Exact the colours go back onto the plain Spans.
  EXPECT_EQ(&session.ComparedSpansOf(1), &session.Article1().Spans);
  EXPECT_EQ(Marked(session.ComparedSpansOf(1)), 2);  // "brown fox"
}

TEST_F(SessionTest, ReportNamesTheSourcesUntilTheirTextIsEmptied) {
  EXPECT_EQ(session.ReportName(1), u"Article 1");
  EXPECT_EQ(session.ReportName(2), u"Article 2");
  // A source name replaces the "Article n" default in the report.
  session.SetSource(1, u"essay.docx");
  session.SetSource(2, u"Library document");
  EXPECT_EQ(session.ReportName(1), u"essay.docx");
  session.SetText(1, u"edited but not empty");
  EXPECT_EQ(session.Source(1), u"essay.docx");
  // A non-empty edit keeps the source, but emptying the text forgets it.
  session.SetText(1, u"");
  EXPECT_EQ(session.Source(1), u"");
  EXPECT_EQ(session.ReportName(1), u"Article 1");
  EXPECT_EQ(session.ReportName(2), u"Library document");
}

}  // namespace
}  // namespace vellora
