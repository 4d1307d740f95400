// The pane change handlers: normalisation written back in place, segmentation, the counters and
// the Comparing guard.
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Counts gives one article's word, sentence and paragraph fields as "words sentences paragraphs".
// For example, "5 2 1".
class ChangeHandlerTest : public WindowTest {
 protected:
  QString Counts(int article) {
    const QString n = QString::number(article);
    return Control<NumericField>(qPrintable(QStringLiteral("edtWords") + n))->text() + u' ' +
           Control<NumericField>(qPrintable(QStringLiteral("edtSenten") + n))->text() + u' ' +
           Control<NumericField>(qPrintable(QStringLiteral("edtParag") + n))->text();
  }
};

// One typed text and the counts expected for it, in the same form Counts returns.
struct CountCase {
  const char16_t* text;
  const char* counts;
};

// googletest calls this to print a case's parameters in failure messages.
void PrintTo(const CountCase& c, std::ostream* out) {
  *out << '"' << Printable(c.text) << "\" counts " << c.counts;
}

class ChangeHandlerCounts : public ChangeHandlerTest,
                            public ::testing::WithParamInterface<CountCase> {};

// Pane 2 must stay "0 0 0": typing into one pane updates only that pane's counters.
TEST_P(ChangeHandlerCounts, TypingShowsWordSentenceAndParagraphCounts) {
  Type(window->Pane1(), QString::fromStdU16String(GetParam().text));
  EXPECT_EQ(Counts(1), QString::fromLatin1(GetParam().counts));
  EXPECT_EQ(Counts(2), QStringLiteral("0 0 0"));
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeHandlerCounts,
                         ::testing::Values(CountCase{u"", "0 0 0"}, CountCase{u"...!!!", "0 0 0"},
                                           CountCase{u"Hello, world! How are you?", "5 2 1"},
                                           CountCase{u"word", "1 1 1"}, CountCase{u"a\tb", "1 1 1"},
                                           CountCase{u"3.14", "2 2 1"},
                                           CountCase{u"Dr. Smith\r\n", "2 2 1"},
                                           CountCase{u"Line one\r\n\r\nLine two", "4 2 2"},
                                           CountCase{u"state-of-the-art: yes", "2 1 1"},
                                           CountCase{u"don\u2019t stop\u2013now", "2 1 1"},
                                           CountCase{u"a\u00A0b", "2 1 1"}));

// StartPos counts from one, so "Hello" starts at 1 and ends at 6, and "you" runs from 23 to 26.
// FirstWord and LastWord are zero-based word indices: How=2 and you=4.
TEST_F(ChangeHandlerTest, WordPositionsFollowTheText) {
  Type(window->Pane2(), QStringLiteral("Hello, world! How are you?"));
  ASSERT_EQ(window->Words2().Count(), 5);
  EXPECT_EQ(window->Words2()[0].StartPos, 1);
  EXPECT_EQ(window->Words2()[0].EndPos, 6);
  EXPECT_EQ(window->Words2()[4].StartPos, 23);
  EXPECT_EQ(window->Words2()[4].EndPos, 26);
  ASSERT_EQ(window->Sentences2().Count(), 2);
  EXPECT_EQ(window->Sentences2()[1].FirstWord, 2);
  EXPECT_EQ(window->Sentences2()[1].LastWord, 4);
  EXPECT_EQ(window->Paragraphs2().Count(), 1);
  EXPECT_EQ(window->ArticleText2(), u"Hello, world! How are you?");
}

// The right quote becomes an apostrophe, the no-break space a space and the en dash a '-', in the
// pane as well as in the stored text.
TEST_F(ChangeHandlerTest, NormalisationIsWrittenBackIntoThePane) {
  Type(window->Pane1(), QStringLiteral("don\u2019t\u00A0stop\u2013now"));
  EXPECT_EQ(window->Pane1().Text(), u"don't stop-now");
  EXPECT_EQ(window->ArticleText1(), u"don't stop-now");
  EXPECT_EQ(Counts(1), QStringLiteral("2 1 1"));
}

// The first five characters are bolded and the caret is placed at 5. The typed no-break space
// becomes a space where it was typed, the bold is kept, and the caret stays at 6. The following
// "x" therefore lands between the two spaces.
TEST_F(ChangeHandlerTest, TypedNoBreakSpaceIsReplacedWhereItStandsKeepingCaretAndFormat) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("alpha beta"));
  QTextCursor bold(pane.Edit()->document());
  bold.setPosition(0);
  bold.setPosition(5, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  bold.mergeCharFormat(format);
  pane.Select(5, 0);
  pane.Edit()->setFocus();
  QTest::keyClicks(pane.Edit(), QString(QChar(0x00A0)));
  EXPECT_EQ(pane.Text(), u"alpha  beta");
  EXPECT_EQ(pane.Edit()->textCursor().position(), 6);
  EXPECT_TRUE(BoldAt(pane, 0));
  EXPECT_TRUE(BoldAt(pane, 4));
  EXPECT_EQ(window->ArticleText1(), u"alpha  beta");
  EXPECT_EQ(Counts(1), QStringLiteral("2 1 1"));
  QTest::keyClicks(pane.Edit(), QStringLiteral("x"));
  EXPECT_EQ(pane.Text(), u"alpha x beta");
}

// A key event carries the right quote directly. One undo removes both the typed quote and its
// replacement, and redo restores the normalised text, so the pane never shows the raw quote.
TEST_F(ChangeHandlerTest, UndoTakesBackTheTypingTogetherWithItsNormalisation) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("alpha"));
  pane.Select(5, 0);
  pane.Edit()->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x2019)));
  QApplication::sendEvent(pane.Edit(), &press);
  ASSERT_EQ(pane.Text(), u"alpha'");
  pane.Edit()->undo();
  EXPECT_EQ(pane.Text(), u"alpha");
  EXPECT_EQ(window->ArticleText1(), u"alpha");
  pane.Edit()->redo();
  EXPECT_EQ(pane.Text(), u"alpha'");
  EXPECT_EQ(window->ArticleText1(), u"alpha'");
}

// Three hundred lines make the pane scrollable. The text is inserted through a separate cursor at
// the end, and the scroll bar must not move while that insertion is normalised.
TEST_F(ChangeHandlerTest, NormalisingLeavesTheScrollPositionAlone) {
  ArticlePane& pane = window->Pane1();
  QString text;
  for (int i = 0; i < 300; ++i) text += QStringLiteral("Line number %1 of the text.\n").arg(i);
  Type(pane, text);
  QApplication::processEvents();
  QScrollBar* bar = pane.Edit()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() / 3);
  const int before = bar->value();
  QTextCursor far(pane.Edit()->document());
  far.movePosition(QTextCursor::End);
  far.insertText(QStringLiteral("tail\u00A0end"));
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), before);
  EXPECT_EQ(window->ArticleText1().substr(window->ArticleText1().size() - 8), u"tail end");
}

// While a ComparingScope exists, edits reach the panes but not the stored text, the word lists or
// the counters. Pane 2's stored text stays empty.
TEST_F(ChangeHandlerTest, WhileComparingChangesLeaveStoredTextListsAndCountsAlone) {
  Type(window->Pane1(), QStringLiteral("one two three"));
  {
    TfrmMain::ComparingScope comparing(*window);
    ASSERT_TRUE(window->IsComparing());
    Type(window->Pane1(), QStringLiteral("completely different text here"));
    Type(window->Pane2(), QStringLiteral("also new"));
  }
  EXPECT_FALSE(window->IsComparing());
  EXPECT_EQ(window->ArticleText1(), u"one two three");
  EXPECT_EQ(window->Words1().Count(), 3);
  EXPECT_EQ(Counts(1), QStringLiteral("3 1 1"));
  EXPECT_EQ(window->ArticleText2(), u"");
  EXPECT_EQ(Counts(2), QStringLiteral("0 0 0"));
}

// A compare colours the words. Any later change sets every word back to NoHighlight, and the list
// is rebuilt with 3 words for "same words more".
TEST_F(ChangeHandlerTest, AChangeResetsTheWordColours) {
  Type(window->Pane1(), QStringLiteral("same words"));
  Type(window->Pane2(), QStringLiteral("same words"));
  window->btnCompareExClick();
  ASSERT_NE(window->Words1()[0].Color, NoHighlight);
  QTextCursor end(window->Pane1().Edit()->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QStringLiteral(" more"));
  for (const TWord& word : window->Words1()) EXPECT_EQ(word.Color, NoHighlight);
  EXPECT_EQ(window->Words1().Count(), 3);
}

// A value typed into a counter stays until the pane changes again. The next change recounts it: 40
// becomes 3 for "a b c".
TEST_F(ChangeHandlerTest, TypedWordCountHoldsUntilThePaneChangesAgain) {
  Type(window->Pane2(), QStringLiteral("a b c d"));
  auto* words2 = Control<NumericField>("edtWords2");
  words2->selectAll();
  QTest::keyClicks(words2, QStringLiteral("40"));
  EXPECT_EQ(words2->Value(), 40.0);
  Type(window->Pane2(), QStringLiteral("a b c"));
  EXPECT_EQ(words2->Value(), 3.0);
}

}  // namespace
}  // namespace vellora::test
