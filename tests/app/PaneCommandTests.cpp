// Delete All, Ctrl+V as plain text and the minimum-length correction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Each test starts from an active window and an empty clipboard, and leaves the clipboard empty
// again.
class PaneCommandTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Text left by an earlier test would change what Ctrl+V pastes, and the empty-clipboard case
    // needs nothing there.
    QGuiApplication::clipboard()->clear();
    window->activateWindow();
    // Focus is set and keys are sent only after the window is active; the assertion stops the test
    // if it never becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    WindowTest::TearDown();
  }
  void PutFormattedText() {
    // The clipboard takes ownership of this object. It offers both forms: HTML with bold and a red
    // background, and a plain alternative, so a paste that kept formatting would show bold or a
    // highlight.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>Bold</b> and <span style='background:red'>red</span></p>"));
    data->setText(QStringLiteral("Bold and red"));
    QGuiApplication::clipboard()->setMimeData(data);
  }
  QSpinBox* Minimum() { return Control<QSpinBox>("minNumWords"); }
};

TEST_F(PaneCommandTest, DeleteAllEmptiesThePaneAndZeroesItsCounters) {
  // "One two. Three" holds one "two" among three words, which gives the 1 and the 33.33 that must
  // survive Delete All.
  Type(window->Pane1(), QStringLiteral("One two. Three"));
  Type(window->Pane2(), QStringLiteral("One two"));
  window->btnCompareExClick();
  Control<QLineEdit>("edtKw1")->setText(QStringLiteral("two"));
  window->btnCalculateKwDensity1Click();
  // The real Delete All button of pane 1 is clicked, not only its handler called.
  window->findChild<QPushButton*>(QStringLiteral("btnClear1"))->click();
  // The pane and the article text kept beside it are both emptied.
  EXPECT_EQ(window->Pane1().Text(), u"");
  EXPECT_EQ(window->ArticleText1(), u"");
  EXPECT_EQ(Control<NumericField>("edtWords1")->text(), QStringLiteral("0"));
  EXPECT_EQ(Control<NumericField>("edtSenten1")->text(), QStringLiteral("0"));
  EXPECT_EQ(Control<NumericField>("edtParag1")->text(), QStringLiteral("0"));
  // The share of the texts compared before no longer holds; the densities stay.
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QString());
  EXPECT_EQ(Control<NumericField>("edtDensTotal1")->text(), QStringLiteral("1"));
  EXPECT_EQ(Control<NumericField>("edtDensPerc1")->text(), QStringLiteral("33.33"));
  // Pane 1's button leaves pane 2 as it was.
  EXPECT_EQ(window->Pane2().Text(), u"One two");
}

TEST_F(PaneCommandTest, DeleteAllOnAnEmptyPaneLeavesItEmpty) {
  // Deleting all in an empty pane is allowed and leaves its counters at zero.
  window->btnClear2Click();
  EXPECT_EQ(window->Pane2().Text(), u"");
  EXPECT_EQ(Control<NumericField>("edtWords2")->text(), QStringLiteral("0"));
}

TEST_F(PaneCommandTest, CtrlVPastesFormattedClipboardAsPlainText) {
  PutFormattedText();
  QTextEdit* edit = window->Pane1().Edit();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->Pane1().Text(), u"Bold and red");
  // Every character is checked, so no bold or highlight from the HTML form slipped in anywhere.
  for (int i = 0; i < window->Pane1().Length(); ++i) {
    EXPECT_FALSE(BoldAt(window->Pane1(), i)) << i;
    EXPECT_EQ(BackgroundAt(window->Pane1(), i), NoHighlight) << i;
  }
  // The counters follow the paste: "Bold and red" is three words.
  EXPECT_EQ(Control<NumericField>("edtWords1")->text(), QStringLiteral("3"));
}

TEST_F(PaneCommandTest, CtrlVReplacesTheSelectionInPaneTwo) {
  QGuiApplication::clipboard()->setText(QStringLiteral("new"));
  Type(window->Pane2(), QStringLiteral("an old text"));
  // Select(3, 3) covers "old" in "an old text", characters 3 to 5, which the paste replaces; the
  // article text follows the pane.
  window->Pane2().Select(3, 3);
  window->Pane2().Edit()->setFocus();
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"an new text");
  EXPECT_EQ(window->ArticleText2(), u"an new text");
}

TEST_F(PaneCommandTest, CtrlVRunsThePanesHiddenItem) {
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  int triggered = 0;
  // The paste must go through the mnuPaste action exactly once and land only in the focused pane.
  QObject::connect(Control<QAction>("mnuPaste"), &QAction::triggered, [&] { ++triggered; });
  window->Pane1().Edit()->setFocus();
  QTest::keyClick(window->Pane1().Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(window->Pane1().Text(), u"x");
  EXPECT_EQ(window->Pane2().Text(), u"");
}

TEST_F(PaneCommandTest, PastedTextArrivesNormalisedAndOneUndoTakesItBack) {
  // The right single quote arrives as a plain apostrophe and the no-break space as a normal space.
  QGuiApplication::clipboard()->setText(QStringLiteral("don\u2019t\u00A0stop"));
  Type(window->Pane1(), QStringLiteral("x "));
  // Select(2, 0) puts the caret after "x " with nothing selected.
  window->Pane1().Select(2, 0);
  window->Pane1().Edit()->setFocus();
  QTest::keyClick(window->Pane1().Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->Pane1().Text(), u"x don't stop");
  EXPECT_EQ(Control<NumericField>("edtWords1")->text(), QStringLiteral("3"));
  // A single undo takes the whole paste back, and the article text follows the pane back to "x ".
  window->Pane1().Edit()->undo();
  EXPECT_EQ(window->Pane1().Text(), u"x ");
  EXPECT_EQ(window->ArticleText1(), u"x ");
}

TEST_F(PaneCommandTest, CtrlVWithAnEmptyClipboardChangesNothing) {
  Type(window->Pane1(), QStringLiteral("stay"));
  window->Pane1().Select(0, 4);
  window->Pane1().Edit()->setFocus();
  // The clipboard is empty from SetUp, and pasting nothing must not delete the selected "stay".
  QTest::keyClick(window->Pane1().Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(window->Pane1().Text(), u"stay");
}

TEST_F(PaneCommandTest, CtrlVInAnotherControlKeepsItsOwnPaste) {
  QGuiApplication::clipboard()->setText(QStringLiteral("phrase"));
  auto* keyword = Control<QLineEdit>("edtKw1");
  keyword->setFocus();
  // In a line edit Ctrl+V is that control's own paste; the panes are not touched.
  QTest::keyClick(keyword, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(keyword->text(), QStringLiteral("phrase"));
  EXPECT_EQ(window->Pane1().Text(), u"");
}

TEST_F(PaneCommandTest, ShiftInsertAlsoPastesPlainText) {
  PutFormattedText();
  QTextEdit* edit = window->Pane1().Edit();
  edit->setFocus();
  // Shift+Insert takes the same plain-text path as Ctrl+V.
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(window->Pane1().Text(), u"Bold and red");
  EXPECT_FALSE(BoldAt(window->Pane1(), 0));
}

TEST_F(PaneCommandTest, DownArrowAtOneStaysAtOne) {
  Minimum()->setFocus();
  // After Down the value is 1; Up then gives 2, so stepping above the floor still works.
  QTest::keyClick(Minimum(), Qt::Key_Down);
  EXPECT_EQ(Minimum()->value(), 1);
  EXPECT_EQ(Minimum()->text(), QStringLiteral("1"));
  QTest::keyClick(Minimum(), Qt::Key_Up);
  EXPECT_EQ(Minimum()->value(), 2);
}

TEST_F(PaneCommandTest, TypingZeroYieldsOne) {
  Minimum()->setFocus();
  Minimum()->selectAll();
  // Typing 0 reads back as 1.
  QTest::keyClicks(Minimum(), QStringLiteral("0"));
  EXPECT_EQ(Minimum()->value(), 1);
}

TEST_F(PaneCommandTest, ZeroSetByTheProgramYieldsOne) {
  Minimum()->setValue(5);
  // Setting 0 from code, after 5 so the value really changes, also ends at 1.
  Minimum()->setValue(0);
  EXPECT_EQ(Minimum()->value(), 1);
}

TEST_F(PaneCommandTest, TypedNegativeValueStays) {
  Minimum()->setFocus();
  Minimum()->selectAll();
  // Only 0 is corrected: a typed -3 is kept as it is.
  QTest::keyClicks(Minimum(), QStringLiteral("-3"));
  EXPECT_EQ(Minimum()->value(), -3);
}

TEST_F(PaneCommandTest, TypedLargerNumbersStay) {
  Minimum()->setFocus();
  Minimum()->selectAll();
  QTest::keyClicks(Minimum(), QStringLiteral("12"));
  EXPECT_EQ(Minimum()->value(), 12);
}

}  // namespace
}  // namespace vellora::test
