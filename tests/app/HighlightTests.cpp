// Match highlighting shown in real panes: the runs after Compare, the rebuild against the literal
// run-by-run reference, ClearHighlighting and the Clear Highlighting commands.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <random>

#include "ArticleEdit.h"
#include "Comparison.h"
#include "NumericField.h"
#include "PaneHighlight.h"
#include "UCompare.h"
#include "USegment.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// These colour values use the pane's stored order. The AppendRun test shows it: 0x0000FF is drawn
// as QColor(255, 0, 0), so the red channel is in the lowest byte.
constexpr std::int32_t kAqua = 0xFFFF00;
constexpr std::int32_t kMoneyGreen = 0xC0DCC0;
// Unmatched text is reported with NoHighlight, so kWhite is just a more readable name for it in
// the expected runs.
constexpr std::int32_t kWhite = NoHighlight;

// Everything used here, such as Compare, RunsOf and Type, comes from WindowTest.
class HighlightTest : public WindowTest {};

// With a minimum of 3, the two matches are "quick brown fox jumps over" and "lazy dog.". The first
// stretch gets one colour and the second the other, in both panes. Unmatched words and the spaces
// around them stay plain.
TEST_F(HighlightTest, CompareShowsMatchedStretchesAsBoldColouredRuns) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  const std::vector<PaneRun> expected1 = {
      {u"The ", kWhite, false},
      {u"quick brown fox jumps over", kAqua, true},
      {u" the ", kWhite, false},
      {u"lazy dog.", kMoneyGreen, true},
  };
  EXPECT_EQ(RunsOf(window->Pane1()), expected1);
  const std::vector<PaneRun> expected2 = {
      {u"A ", kWhite, false},
      {u"quick brown fox jumps over", kAqua, true},
      {u" a ", kWhite, false},
      {u"lazy dog.", kMoneyGreen, true},
  };
  EXPECT_EQ(RunsOf(window->Pane2()), expected2);
  // Every character stays black, whatever its background.
  for (int i = 0; i < window->Pane1().Length(); ++i) {
    EXPECT_EQ(FormatAt(window->Pane1(), i).foreground().color(), QColor(Qt::black)) << i;
  }
}

// Each single word matches on its own with its own colour. The space between them stays white, so
// the two stretches do not run together.
TEST_F(HighlightTest, SpaceBetweenWordsOfDifferentColoursIsNotHighlighted) {
  Compare(QStringLiteral("b a"), QStringLiteral("a b"), 1);
  const std::vector<PaneRun> expected = {
      {u"b", kAqua, true}, {u" ", kWhite, false}, {u"a", kMoneyGreen, true}};
  EXPECT_EQ(RunsOf(window->Pane1()), expected);
}

TEST_F(HighlightTest, LeadingLineBreaksAreNeverHighlighted) {
  // The pane holds "\r\n" as "\n". The leading break stays plain, while the trailing break belongs
  // to the highlighted stretch.
  Compare(QStringLiteral("\r\nHi there.\r\n"), QStringLiteral("\r\nHi there.\r\n"), 1);
  ASSERT_EQ(window->Pane1().Text(), u"\nHi there.\n");
  const std::vector<PaneRun> expected = {{u"\n", kWhite, false}, {u"Hi there.\n", kAqua, true}};
  EXPECT_EQ(RunsOf(window->Pane1()), expected);
}

TEST_F(HighlightTest, TextWithoutWordsBecomesOnePlainRun) {
  // A text with no words gives a single plain run, and a share of 0.
  Compare(QStringLiteral("  ...  "), QStringLiteral("some words"), 1);
  const std::vector<PaneRun> expected = {{u"  ...  ", kWhite, false}};
  EXPECT_EQ(RunsOf(window->Pane1()), expected);
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("0"));
}

TEST_F(HighlightTest, RebuiltPaneHoldsExactlyTheStoredText) {
  Compare(QStringLiteral("One two. Three\n\nfour five;six"),
          QStringLiteral("two. Three four\nfive six"), 1);
  // Rebuilding the colours must not change a single character of either stored text.
  EXPECT_EQ(window->Pane1().Text(), window->ArticleText1());
  EXPECT_EQ(window->Pane2().Text(), window->ArticleText2());
}

// Clearing pane 1 only clears its word colours. The word count (9), the share (78), pane 2's runs
// and colours, and the stored text all stay the same, and the caret goes to 0.
TEST_F(HighlightTest, ClearHighlightingOfPaneOneLeavesPaneTwoAndItsWordsAlone) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  const std::vector<PaneRun> pane2Before = RunsOf(window->Pane2());
  std::vector<std::int32_t> colours2;
  for (const TWord& word : window->Words2()) colours2.push_back(word.Color);
  const std::u16string stored1 = window->ArticleText1();

  window->findChild<QPushButton*>(QStringLiteral("btnClearH1"))->click();

  const std::vector<PaneRun> plain = {
      {u"The quick brown fox jumps over the lazy dog.", kWhite, false}};
  EXPECT_EQ(RunsOf(window->Pane1()), plain);
  for (const TWord& word : window->Words1()) EXPECT_EQ(word.Color, NoHighlight);
  EXPECT_EQ(window->Words1().Count(), 9);
  EXPECT_EQ(RunsOf(window->Pane2()), pane2Before);
  std::vector<std::int32_t> colours2After;
  for (const TWord& word : window->Words2()) colours2After.push_back(word.Color);
  EXPECT_EQ(colours2After, colours2);
  EXPECT_EQ(window->ArticleText1(), stored1);
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("78"));
  EXPECT_EQ(Control<NumericField>("edtWords1")->Value(), 9);
  EXPECT_EQ(window->Pane1().SelStart(), 0);
  EXPECT_EQ(window->Pane1().SelLength(), 0);
}

// "a b c" matches as one stretch, so every word of Article 1 keeps the first colour while pane 2
// is cleared.
TEST_F(HighlightTest, ClearHighlightingOfPaneTwoLeavesPaneOneAlone) {
  Compare(QStringLiteral("a b c"), QStringLiteral("a b c"), 1);
  const std::vector<PaneRun> pane1Before = RunsOf(window->Pane1());
  window->btnClearH2Click();
  EXPECT_EQ(RunsOf(window->Pane1()), pane1Before);
  const std::vector<PaneRun> plain = {{u"a b c", kWhite, false}};
  EXPECT_EQ(RunsOf(window->Pane2()), plain);
  for (const TWord& word : window->Words2()) EXPECT_EQ(word.Color, NoHighlight);
  for (const TWord& word : window->Words1()) EXPECT_EQ(word.Color, kAqua);
}

// Every rich attribute is set on the whole text first. Clearing must reset italic, underline,
// strike-out and the colours too, not only the background and bold.
TEST_F(HighlightTest, ClearHighlightingMakesEverythingBlackPlainOnWhiteWithTheCaretAtTheStart) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("Mixed\nformats here"));
  QTextCursor cursor(pane.Edit()->document());
  cursor.select(QTextCursor::Document);
  QTextCharFormat rich;
  rich.setFontWeight(QFont::Bold);
  rich.setFontItalic(true);
  rich.setFontUnderline(true);
  rich.setFontStrikeOut(true);
  rich.setForeground(QColor(Qt::red));
  rich.setBackground(QColor(Qt::green));
  cursor.mergeCharFormat(rich);
  pane.Select(5, 3);

  ClearHighlighting(pane);

  for (int i = 0; i < pane.Length(); ++i) {
    const QTextCharFormat format = FormatAt(pane, i);
    EXPECT_EQ(format.foreground().color(), QColor(Qt::black)) << i;
    EXPECT_EQ(format.background().color(), QColor(Qt::white)) << i;
    EXPECT_LT(format.fontWeight(), QFont::Bold) << i;
    EXPECT_FALSE(format.fontItalic()) << i;
    EXPECT_FALSE(format.fontUnderline()) << i;
    EXPECT_FALSE(format.fontStrikeOut()) << i;
  }
  EXPECT_EQ(pane.SelStart(), 0);
  EXPECT_EQ(pane.SelLength(), 0);
  EXPECT_EQ(pane.Text(), u"Mixed\nformats here");
}

// Varying the words every few positions gives many short runs. The assert makes sure at least 50
// exist before clearing.
TEST_F(HighlightTest, ClearHighlightingAfterManyColouredRunsLeavesEverythingPlain) {
  QString text1;
  QString text2;
  for (int i = 0; i < 600; ++i) {
    text1 += QStringLiteral("w%1 x%2, ").arg(i % 7).arg(i % 5);
    text2 += QStringLiteral("x%1 w%2.\n").arg(i % 5).arg(i % 7);
  }
  Compare(text1, text2, 1);
  ASSERT_GT(RunsOf(window->Pane1()).size(), 50u);
  ClearHighlighting(window->Pane1());
  for (const PaneRun& run : RunsOf(window->Pane1())) {
    EXPECT_EQ(run.background, kWhite);
    EXPECT_FALSE(run.bold);
  }
  EXPECT_EQ(window->Pane1().Text(), window->ArticleText1());
}

// An empty pane goes through ClearHighlighting without error and stays empty.
TEST_F(HighlightTest, ClearHighlightingOfAnEmptyPaneIsHarmless) {
  ClearHighlighting(window->Pane1());
  EXPECT_EQ(window->Pane1().Text(), u"");
}

// NoHighlight inserts plain text, and any other colour inserts bold text on that colour. The caret
// ends at 13, the length of "one two three".
TEST(AppendRun, InsertsAtTheCaretBoldOnTheRunColourOrPlainOnWhite) {
  ArticleEdit edit;
  ArticlePane pane(&edit);
  AppendRun(pane, u"one ", NoHighlight);
  AppendRun(pane, u"two", 0x0000FF);
  AppendRun(pane, u" three", NoHighlight);
  EXPECT_EQ(pane.Text(), u"one two three");
  const std::vector<PaneRun> expected = {
      {u"one ", kWhite, false}, {u"two", 0x0000FF, true}, {u" three", kWhite, false}};
  EXPECT_EQ(RunsOf(pane), expected);
  EXPECT_EQ(edit.textCursor().position(), 13);
  EXPECT_EQ(FormatAt(pane, 5).background().color(), QColor(255, 0, 0));
}

// The one-pass rebuild must leave the same characters and formats as appending run by run.
void ExpectSameAsRunByRun(const std::u16string& text1, const std::u16string& text2, int minimum) {
  Article article1 = MakeArticle(text1);
  Article article2 = MakeArticle(text2);
  // Matching is in order, counted in words, with the given minimum.
  Compare(article1, article2, ComparisonSettings{MatchMode::InOrder, minimum, Unit::Words, 0});
  const ArticleSpans& a1 = article1.Spans;
  ArticleEdit fastEdit;
  ArticlePane fast(&fastEdit);
  ArticleEdit slowEdit;
  ArticlePane slow(&slowEdit);
  // The slow pane starts with other text, so the run-by-run rebuild must also replace old content.
  slowEdit.setPlainText(QStringLiteral("old content that goes away"));
  ApplyWordColors(fast, text1, a1.Words);
  ApplyWordColorsRunByRun(slow, text1, a1.Words);
  EXPECT_EQ(fast.Text(), text1);
  EXPECT_EQ(slow.Text(), text1);
  EXPECT_EQ(RunsOf(fast), RunsOf(slow));
  for (int i = 0; i < fast.Length(); ++i) {
    const QTextCharFormat f = FormatAt(fast, i);
    const QTextCharFormat s = FormatAt(slow, i);
    EXPECT_EQ(f.foreground().color(), s.foreground().color()) << i;
    EXPECT_EQ(f.fontItalic(), s.fontItalic()) << i;
    EXPECT_EQ(f.fontUnderline(), s.fontUnderline()) << i;
  }
}

TEST(ApplyWordColors, MatchesTheRunByRunRebuildOnTheExamples) {
  ExpectSameAsRunByRun(u"The quick brown fox jumps over the lazy dog.",
                       u"A quick brown fox jumps over a lazy dog.", 3);
  ExpectSameAsRunByRun(u"b a", u"a b", 1);
  ExpectSameAsRunByRun(u"\nHi there.\n", u"\nHi there.\n", 1);
  ExpectSameAsRunByRun(u"  ...  ", u"x", 1);
  // Repeated words with a minimum of 2 test a pair that appears twice in Article 1 but once in
  // Article 2.
  ExpectSameAsRunByRun(u"a b a b", u"a b", 2);
}

TEST(ApplyWordColors, MatchesTheRunByRunRebuildOnARandomText) {
  // The fixed seed of 7 makes the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const char16_t* vocabulary[] = {u"alpha", u"beta", u"gamma", u"delta", u"x", u"Y"};
  const char16_t* separators[] = {u" ", u", ", u". ", u"\n", u"! ", u"  "};
  auto make = [&](int words) {
    std::u16string text;
    for (int i = 0; i < words; ++i) {
      text += vocabulary[random() % 6];
      text += separators[random() % 6];
    }
    return text;
  };
  const std::u16string text1 = make(400);
  const std::u16string text2 = make(400);
  ExpectSameAsRunByRun(text1, text2, 1);
  // Running twice, with minimums of 1 and 2, gives different sets of matches over the same texts.
  ExpectSameAsRunByRun(text1, text2, 2);
}

// ---- The insertion format never carries a highlight ----

TEST_F(HighlightTest, DeleteAllAfterKeywordDensityLeavesPlainTyping) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("apple pie and apple"));
  CalculateDensity(pane, QStringLiteral("apple"));
  ASSERT_EQ(BackgroundAt(pane, 0), 0x00FFFF);  // highlighted yellow
  // Position 19 is just after the second "apple", the end of the text.
  pane.Select(19, 0);                          // right after the last occurrence
  Click("btnClear1");
  EXPECT_TRUE(InsertionIsPlain(pane));
  KeyIn(pane, QStringLiteral("new"));
  ASSERT_EQ(pane.Text(), u"new");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(BackgroundAt(pane, i), NoHighlight) << i;
    EXPECT_FALSE(BoldAt(pane, i)) << i;
  }
}

// All four steps use pane 2 in turn, and each one sets the text again.
TEST_F(HighlightTest, EachCommandLeavesAPlainInsertionFormat) {
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  ArticlePane& pane = window->Pane2();
  const QString text = QStringLiteral("one two three. one two three.");
  const std::vector<Step> steps = {
      {"keyword density",
       [&] {
         Type(pane, text);
         CalculateDensity(pane, QStringLiteral("two"));
       }},
      {"compare",
       [&] {
         Type(window->Pane1(), text);
         Type(pane, text);
         Click("btnCompareEx");
       }},
      {"clear highlighting",
       [&] {
         Type(pane, text);
         CalculateDensity(pane, QStringLiteral("three"));
         // Position 13 lies just after the first "three", which was just highlighted.
         pane.Select(13, 0);
         Click("btnClearH2");
       }},
      {"delete all",
       [&] {
         Type(pane, text);
         CalculateDensity(pane, QStringLiteral("one"));
         pane.Select(3, 0);
         Click("btnClear2");
       }},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_TRUE(InsertionIsPlain(pane)) << step.name;
    EXPECT_EQ(pane.SelLength(), 0) << step.name;
  }
}

TEST_F(HighlightTest, TypingRightAfterAKeywordHighlightIsPlain) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("red apple pie"));
  CalculateDensity(pane, QStringLiteral("apple"));
  // "apple" takes positions 4 to 8, so the typed "s" goes in at 9, right after the highlight.
  ASSERT_EQ(BackgroundAt(pane, 8), 0x00FFFF);
  pane.Select(9, 0);  // just after "apple"
  KeyIn(pane, QStringLiteral("s"));
  ASSERT_EQ(pane.Text(), u"red apples pie");
  EXPECT_EQ(BackgroundAt(pane, 9), NoHighlight);
  EXPECT_EQ(BackgroundAt(pane, 8), 0x00FFFF);  // the occurrence itself stays highlighted
}

TEST_F(HighlightTest, TypingRightAfterACompareHighlightIsPlain) {
  Compare(QStringLiteral("alpha beta gamma"), QStringLiteral("alpha beta gamma"));
  ArticlePane& pane = window->Pane2();
  ASSERT_TRUE(BoldAt(pane, 15));
  pane.Select(16, 0);
  KeyIn(pane, QStringLiteral(" x"));
  ASSERT_EQ(pane.Text(), u"alpha beta gamma x");
  for (int i = 16; i < 18; ++i) {
    EXPECT_EQ(BackgroundAt(pane, i), NoHighlight) << i;
    EXPECT_FALSE(BoldAt(pane, i)) << i;
  }
  // A line break typed there starts a plain line too.
  pane.Select(18, 0);
  // The break goes in at 18, so the "y" lands at 19 on a new line.
  QTest::keyClick(pane.Edit(), Qt::Key_Return);
  KeyIn(pane, QStringLiteral("y"));
  ASSERT_EQ(pane.Text(), u"alpha beta gamma x\ny");
  EXPECT_EQ(BackgroundAt(pane, 19), NoHighlight);
  EXPECT_FALSE(BoldAt(pane, 19));
}

TEST_F(HighlightTest, TypingOverAHighlightedSelectionIsPlainAndOneUndoStep) {
  Compare(QStringLiteral("alpha beta gamma"), QStringLiteral("alpha beta gamma"));
  ArticlePane& pane = window->Pane1();
  // Undo has to restore "beta" in one step. The plain "B" and the removal are one edit.
  pane.Select(6, 4);  // "beta", highlighted
  KeyIn(pane, QStringLiteral("B"));
  ASSERT_EQ(pane.Text(), u"alpha B gamma");
  EXPECT_EQ(BackgroundAt(pane, 6), NoHighlight);
  EXPECT_FALSE(BoldAt(pane, 6));
  pane.Edit()->undo();
  EXPECT_EQ(pane.Text(), u"alpha beta gamma");
}

TEST_F(HighlightTest, PastingRightAfterAHighlightIsPlain) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("red apple pie"));
  CalculateDensity(pane, QStringLiteral("apple"));
  pane.Select(9, 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
  pane.Edit()->setFocus();
  // The pasted "XY" fills positions 9 and 10, right after the keyword.
  QTest::keyClick(pane.Edit(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(pane.Text(), u"red appleXY pie");
  EXPECT_EQ(BackgroundAt(pane, 9), NoHighlight);
  EXPECT_EQ(BackgroundAt(pane, 10), NoHighlight);
}

// A new Article 1 after a Compare: the colours of Article 2 described the old comparison, so
// they go as well; nothing in either pane shows a match that no comparison found.
TEST_F(HighlightTest, ANewArticleOneClearsTheColoursOfArticleTwo) {
  Compare(QStringLiteral("alpha beta gamma delta"), QStringLiteral("alpha beta gamma delta"), 2);
  // A coloured first run shows that Compare did highlight pane 2 before Article 1 changes.
  ASSERT_NE(RunsOf(window->Pane2()).front().background, kWhite);
  Type(window->Pane1(), QStringLiteral("completely different words"));
  for (const PaneRun& run : RunsOf(window->Pane2())) EXPECT_EQ(run.background, kWhite);
  // Along with the runs shown, the stored colour of every word in Article 2 is reset as well.
  for (int i = 0; i < window->Words2().Count(); ++i) {
    EXPECT_EQ(window->Words2()[i].Color, NoHighlight) << i;
  }
  // The caret and the text of Article 2 are untouched.
  EXPECT_EQ(window->Pane2().Text(), u"alpha beta gamma delta");
}

TEST_F(HighlightTest, TypingInArticleTwoAfterACompareClearsArticleOnesColours) {
  Compare(QStringLiteral("alpha beta gamma delta"), QStringLiteral("alpha beta gamma delta"), 2);
  // The caret goes to the end of pane 2, so " more" is appended.
  window->Pane2().Select(window->Pane2().Length(), 0);
  KeyIn(window->Pane2(), QStringLiteral(" more"));
  for (const PaneRun& run : RunsOf(window->Pane1())) EXPECT_EQ(run.background, kWhite);
  // Keyword highlights are no comparison's colours: a change elsewhere leaves them.
  CalculateDensity(window->Pane1(), QStringLiteral("beta"));
  KeyIn(window->Pane2(), QStringLiteral(" again"));
  bool keywordShown = false;
  // One non-white run is enough to show the keyword highlight survived the change in pane 2.
  for (const PaneRun& run : RunsOf(window->Pane1())) keywordShown |= run.background != kWhite;
  EXPECT_TRUE(keywordShown);
}

}  // namespace
}  // namespace vellora::test
