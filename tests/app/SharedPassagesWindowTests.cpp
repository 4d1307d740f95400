// The match mode and the shared-passage list in the window: the mode switch and its remembered
// choice, both shares, the list's rows, selection and F3 moving both panes to a block, Ctrl+click
// showing a word's partner, and every kind of change clearing the list.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <functional>
#include <ostream>

#include "Comparison.h"
#include "MatchChoice.h"
#include "NumericField.h"
#include "PassageListModel.h"
#include "UCompare.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class SharedPassagesWindow : public WindowTest {
 protected:
  // Sets the mode through the combo box, as a user would, so the window's own change handler runs.
  // The gap is set only for Anywhere, because In order keeps the spin box disabled and reads no
  // gap.
  void Choose(MatchMode mode, int gap = 0) {
    Control<QComboBox>("cbxMatch")->setCurrentIndex(MatchModeRow(mode));
    if (mode == MatchMode::Anywhere) Control<QSpinBox>("spnGap")->setValue(gap);
  }
  QTableView* List() { return Control<QTableView>("lstPassages"); }
  int Rows() { return List()->model()->rowCount(); }
  int CurrentRow() { return List()->currentIndex().row(); }
  // Reads a cell's display text, so numbers come back as strings such as "3".
  QString Cell(int row, int column) {
    return List()->model()->index(row, column).data().toString();
  }
  // Gives a pane's selection as a start and a length, the same form that In and BlockRange return,
  // so EXPECT_EQ can compare them.
  PaneRange Selection(ArticlePane& pane) { return {pane.SelStart(), pane.SelLength()}; }
  // The range of a piece of text that occurs once in the pane.
  PaneRange In(ArticlePane& pane, const QString& piece) {
    const QString text = QString::fromStdU16String(pane.Text());
    // The check that the piece occurs only once keeps the range unambiguous. A missing piece fails
    // the test and yields a start of -1.
    const int at = static_cast<int>(text.indexOf(piece));
    EXPECT_GE(at, 0) << piece.toStdString();
    EXPECT_EQ(text.indexOf(piece, at + 1), -1) << piece.toStdString() << " occurs twice";
    return {at, static_cast<std::int32_t>(piece.size())};
  }
  // True when the character at position shows inside the pane's viewport.
  bool InView(ArticlePane& pane, std::int32_t position) {
    QTextCursor cursor(pane.Edit()->document());
    cursor.setPosition(position);
    const QRect rect = pane.Edit()->cursorRect(cursor);
    // Only the vertical extent is checked: the caret's rectangle must lie between the viewport's
    // top and bottom.
    return rect.top() >= 0 && rect.bottom() <= pane.Edit()->viewport()->height();
  }
  // Clicks with Ctrl held on the middle of the character at position.
  void CtrlClick(ArticlePane& pane, std::int32_t position) {
    QTextCursor cursor(pane.Edit()->document());
    cursor.setPosition(position);
    const QRect rect = pane.Edit()->cursorRect(cursor);
    // A point three pixels right of the caret's left edge lands inside the character rather than
    // on the boundary before it, so the click resolves to that position.
    QTest::mouseClick(pane.Edit()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(rect.left() + 3, rect.center().y()));
  }
};

// Filler lines that share nothing with the passages, to push them out of view.
QString Filler(const QString& word, int lines) {
  QString text;
  // Each line holds three distinct tokens. For example, Filler("p", 2) gives "p0 px0 py0.\np1 px1
  // py1.\n", so no run of words repeats within one filler or between fillers built on different
  // words.
  for (int i = 0; i < lines; ++i) text += QStringLiteral("%1%2 %1x%2 %1y%2.\n").arg(word).arg(i);
  return text;
}

// Two articles that share two blocks in swapped order: "one two three four" (four words) and
// "alpha beta gamma" (three). Article 2 has the four-word block first, so that block is row 0 and
// the three-word block is row 1.
const QString kMoved1 = QStringLiteral("alpha beta gamma delta. one two three four");
const QString kMoved2 = QStringLiteral("one two three four, and then alpha beta gamma.");

TEST_F(SharedPassagesWindow, InOrderIsTheDefaultAndTheGapIsOffForIt) {
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentText(), QStringLiteral("In order"));
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->count(), 3);
  EXPECT_EQ(Control<QSpinBox>("spnGap")->value(), 0);
  EXPECT_FALSE(Control<QSpinBox>("spnGap")->isEnabled());
  EXPECT_EQ(Control<QLabel>("lblMatch")->text(), QStringLiteral("Match:"));
  EXPECT_EQ(Control<QLabel>("lblGap")->text(), QStringLiteral("Gaps up to"));
}

TEST_F(SharedPassagesWindow, AnywhereEnablesTheGapAndInOrderDisablesItAgain) {
  Choose(MatchMode::Anywhere);
  EXPECT_TRUE(Control<QSpinBox>("spnGap")->isEnabled());
  Choose(MatchMode::InOrder);
  EXPECT_FALSE(Control<QSpinBox>("spnGap")->isEnabled());
}

// In order reads no gap: the field and its words are disabled and drawn greyed, not merely
// ignored. The window is drawn as the user sees it, with its skin.
TEST_F(SharedPassagesWindow, TheGapLooksDisabledInOrderAndEnabledAnywhere) {
  window->show();
  auto* gap = Control<QSpinBox>("spnGap");
  // Events are processed before grabbing, so the repaint that follows the enabled change is in the
  // image.
  const auto drawn = [&] {
    QApplication::processEvents();
    return QImage(gap->grab().toImage());
  };
  Choose(MatchMode::Anywhere);
  const QImage enabled = drawn();
  ASSERT_TRUE(Control<QLabel>("lblGap")->isEnabled());
  Choose(MatchMode::InOrder);
  const QImage disabled = drawn();
  EXPECT_FALSE(gap->isEnabled());
  EXPECT_FALSE(Control<QLabel>("lblGap")->isEnabled());
  EXPECT_FALSE(Control<QLabel>("lblGapUnit")->isEnabled());
  ASSERT_EQ(enabled.size(), disabled.size());
  // The field's ground changes colour: the middle of its text area, left of the arrows.
  const QPoint ground(3, gap->height() / 2);
  EXPECT_NE(enabled.pixelColor(ground), disabled.pixelColor(ground));
  // And the caption's words turn grey.
  auto* caption = Control<QLabel>("lblGap");
  // Compares the palette's active and disabled text colours rather than pixels, because the
  // caption's grey comes from the disabled role.
  EXPECT_NE(caption->palette().color(QPalette::Active, QPalette::WindowText),
            caption->palette().color(QPalette::Disabled, QPalette::WindowText));
}

TEST_F(SharedPassagesWindow, GapUnitFollowsTheUnitChoice) {
  auto* unit = Control<QComboBox>("cbxType");
  auto* label = Control<QLabel>("lblGapUnit");
  EXPECT_EQ(label->text(), QStringLiteral("word(s)"));
  // Rows 0, 1 and 2 of the unit box are words, sentences and paragraphs. The gap's unit label
  // follows each change and returns to words.
  unit->setCurrentIndex(1);
  EXPECT_EQ(label->text(), QStringLiteral("sentence(s)"));
  unit->setCurrentIndex(2);
  EXPECT_EQ(label->text(), QStringLiteral("paragraph(s)"));
  unit->setCurrentIndex(0);
  EXPECT_EQ(label->text(), QStringLiteral("word(s)"));
}

TEST_F(SharedPassagesWindow, ModeAndGapAreRememberedForTheNextWindow) {
  Choose(MatchMode::Anywhere, 2);
  // Destroying the window and building a new one goes through the saved choice. Row 1 is Anywhere
  // here, and the gap of 2 comes back enabled.
  window.reset();
  window = NewWindow();
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 1);
  EXPECT_EQ(Control<QSpinBox>("spnGap")->value(), 2);
  EXPECT_TRUE(Control<QSpinBox>("spnGap")->isEnabled());

  // Switching back to In order is remembered too, and the new window keeps the gap disabled.
  Choose(MatchMode::InOrder);
  window.reset();
  window = NewWindow();
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 0);
  EXPECT_FALSE(Control<QSpinBox>("spnGap")->isEnabled());
}

TEST_F(SharedPassagesWindow, AnywhereFindsMovedPassagesThatInOrderMisses) {
  const QString moved1 = QStringLiteral("a b c d e f g h i");
  const QString moved2 = QStringLiteral("g h i x d e f y a b c");
  // In order cannot take all three three-word blocks because they appear in a different order. Its
  // share is read as a number so it can be compared with Anywhere's.
  Compare(moved1, moved2, 3, MatchMode::InOrder);
  const double inOrder = Control<NumericField>("edtDuplicate")->Value();
  Compare(moved1, moved2, 3, MatchMode::Anywhere);
  // Nine of Article 2's eleven words, all nine of Article 1's.
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("82"));
  EXPECT_EQ(Control<NumericField>("edtDuplicate1")->text(), QStringLiteral("100"));
  // The text is rounded (nine of eleven is 81.8, shown as 82), so the comparison uses Value.
  EXPECT_LT(inOrder, Control<NumericField>("edtDuplicate")->Value());
  // No comparison is still running once Compare returns.
  EXPECT_FALSE(window->IsComparing());
}

TEST_F(SharedPassagesWindow, ArticleOneShareIsItsOwnMarkedWordsOverItsWordCount) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  // Seven of Article 2's nine words, seven of Article 1's eight.
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("78"));
  EXPECT_EQ(Control<NumericField>("edtDuplicate1")->text(), QStringLiteral("88"));
  // Seven over eight is exactly 87.5: the field shows 88 but keeps the unrounded value.
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate1")->Value(), 87.5);
}

TEST_F(SharedPassagesWindow, InOrderCompareShowsBothShares) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3, MatchMode::InOrder);
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("78"));
  EXPECT_EQ(Control<NumericField>("edtDuplicate1")->text(), QStringLiteral("78"));
  EXPECT_GE(Rows(), 1);
}

TEST_F(SharedPassagesWindow, ListHasOneRowPerBlockWithLengthsAndFirstWords) {
  Compare(QStringLiteral("a b c d e f g h i"), QStringLiteral("g h i x d e f y a b c"), 3,
          MatchMode::Anywhere);
  // Rows follow Article 2's order: g h i at its start, then d e f after x, then a b c at its end.
  // Each block is three words on both sides.
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(0, PassageListModel::ColumnFirstWords), QStringLiteral("g h i"));
  EXPECT_EQ(Cell(1, PassageListModel::ColumnFirstWords), QStringLiteral("d e f"));
  EXPECT_EQ(Cell(2, PassageListModel::ColumnFirstWords), QStringLiteral("a b c"));
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(row, PassageListModel::ColumnWords1), QStringLiteral("3"));
    EXPECT_EQ(Cell(row, PassageListModel::ColumnWords2), QStringLiteral("3"));
  }
  // The colour cell carries the block's colour as the panes show it.
  const QColor first = List()
                           ->model()
                           ->index(0, PassageListModel::ColumnBlock)
                           .data(Qt::BackgroundRole)
                           .value<QBrush>()
                           .color();
  // Position 0 of Pane 2 is in row 0's block. Its colour is unpacked with the low byte as red, the
  // next byte as green and the bits above as blue.
  const std::int32_t shown = BackgroundAt(window->Pane2(), 0);
  EXPECT_EQ(first, QColor(shown & 0xFF, (shown >> 8) & 0xFF, shown >> 16));
  // The toggle's caption carries the row count in brackets.
  EXPECT_EQ(Control<QToolButton>("btnPassages")->text(), QStringLiteral("Shared passages (3)"));
}

TEST_F(SharedPassagesWindow, ListStartsHiddenAndTheToggleShowsAndHidesIt) {
  auto* toggle = Control<QToolButton>("btnPassages");
  EXPECT_FALSE(List()->isVisible());
  EXPECT_FALSE(toggle->isChecked());
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  // The pane height is read before the list shows, so the shrink can be measured.
  // ProcessEventsUntil waits because the layout resizes after click returns.
  const int paneHeight = window->Pane1().Edit()->height();
  toggle->click();
  ProcessEventsUntil([&] { return window->Pane1().Edit()->height() < paneHeight; });
  EXPECT_TRUE(List()->isVisible());
  EXPECT_LT(window->Pane1().Edit()->height(), paneHeight);
  EXPECT_EQ(Rows(), 2);
  toggle->click();
  // Hiding the list gives the panes back exactly their former height.
  ProcessEventsUntil([&] { return window->Pane1().Edit()->height() == paneHeight; });
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(window->Pane1().Edit()->height(), paneHeight);
}

TEST_F(SharedPassagesWindow, ShownListIsRememberedForTheNextWindow) {
  // The shown state is saved when the window goes away and restored in the next window. show is
  // needed before isVisible can be true.
  Control<QToolButton>("btnPassages")->click();
  window.reset();
  window = NewWindow();
  window->show();
  EXPECT_TRUE(Control<QToolButton>("btnPassages")->isChecked());
  EXPECT_TRUE(List()->isVisible());
}

TEST_F(SharedPassagesWindow, ListLiesBelowThePanesWithoutCoveringThem) {
  Control<QToolButton>("btnPassages")->click();
  ProcessEventsUntil([&] { return List()->isVisible() && List()->height() > 0; });
  // geometry is in the parent's coordinates. Moving it by the list's window origin minus its own
  // position puts it in the window's coordinates, the same as the pane areas.
  const QRect list =
      List()->geometry().translated(List()->mapTo(window.get(), QPoint()) - List()->pos());
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    QWidget* edit = pane->Edit();
    const QRect area(edit->mapTo(window.get(), QPoint()), edit->size());
    EXPECT_FALSE(area.intersects(list));
    // Beyond not overlapping, each pane ends above the list's top, so the list lies below the
    // panes and not beside them.
    EXPECT_LE(area.bottom(), list.top());
  }
}

TEST_F(SharedPassagesWindow, SelectingARowSelectsTheBlockInBothPanesAndScrollsToIt) {
  // Article 1 has the first stretch at its top and the second after 150 filler lines. Article 2
  // puts the second stretch after 150 lines and the first after 300, so the row order and the
  // scrolling both show.
  const QString a1 = QStringLiteral("first shared run of words here.\n") + Filler("p", 150) +
                     QStringLiteral("second common stretch of text now.");
  const QString a2 = Filler("q", 150) + QStringLiteral("second common stretch of text now.\n") +
                     Filler("r", 150) + QStringLiteral("first shared run of words here.");
  Compare(a1, a2, 4, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  // Block 1 lies in Article 2 first: the second stretch.
  List()->setCurrentIndex(List()->model()->index(0, 0));
  // Lets the window react to the current-row change before the panes are read.
  QCoreApplication::processEvents();
  const PaneRange second1 =
      In(window->Pane1(), QStringLiteral("second common stretch of text now"));
  const PaneRange second2 =
      In(window->Pane2(), QStringLiteral("second common stretch of text now"));
  EXPECT_EQ(Selection(window->Pane1()), second1);
  EXPECT_EQ(Selection(window->Pane2()), second2);
  EXPECT_TRUE(InView(window->Pane1(), second1.Start));
  EXPECT_TRUE(InView(window->Pane2(), second2.Start));
  // In Article 1 the second stretch lies past the filler, so reaching it must scroll away from the
  // top.
  EXPECT_GT(window->Pane1().Edit()->verticalScrollBar()->value(), 0);

  const int scrolledTo = window->Pane1().Edit()->verticalScrollBar()->value();
  List()->setCurrentIndex(List()->model()->index(1, 0));
  QCoreApplication::processEvents();
  const PaneRange first1 = In(window->Pane1(), QStringLiteral("first shared run of words here"));
  const PaneRange first2 = In(window->Pane2(), QStringLiteral("first shared run of words here"));
  EXPECT_EQ(Selection(window->Pane1()), first1);
  EXPECT_EQ(Selection(window->Pane2()), first2);
  EXPECT_TRUE(InView(window->Pane1(), first1.Start));
  EXPECT_TRUE(InView(window->Pane2(), first2.Start));
  // The first stretch sits at the top of Article 1, so moving to row 1 scrolls Pane 1 back up.
  EXPECT_LT(window->Pane1().Edit()->verticalScrollBar()->value(), scrolledTo);
}

TEST_F(SharedPassagesWindow, ABlockTallerThanThePaneShowsFromItsStart) {
  // Both articles end in the same 200 lines, which form one block taller than the pane, so only
  // part of it can show and that part must be its start.
  const QString shared = Filler("s", 200);
  Compare(Filler("a", 100) + shared, Filler("b", 100) + shared, 4, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 1);
  List()->setCurrentIndex(List()->model()->index(0, 0));
  QCoreApplication::processEvents();
  // BlockRange(0, 2) is row 0's range in Article 2, the range the pane must select.
  const PaneRange range = window->Blocks().BlockRange(0, 2);
  EXPECT_EQ(Selection(window->Pane2()), range);
  EXPECT_TRUE(InView(window->Pane2(), range.Start));
}

TEST_F(SharedPassagesWindow, ClickingTheCurrentRowAgainShowsItsBlockAgain) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  Control<QToolButton>("btnPassages")->click();
  // The list must be taller than 60 pixels so that row 1 is there to be clicked.
  ASSERT_TRUE(ProcessEventsUntil([&] { return List()->isVisible() && List()->height() > 60; }));
  List()->setCurrentIndex(List()->model()->index(1, 0));
  // Row 1 is already current, so the click below does not change the current row. Only handling of
  // a click on that row can select the block again.
  window->Pane2().Select(0, 0);
  const QRect cell = List()->visualRect(List()->model()->index(1, PassageListModel::ColumnWords1));
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  // Row 1 is the alpha beta gamma block.
  EXPECT_EQ(Selection(window->Pane2()), In(window->Pane2(), QStringLiteral("alpha beta gamma")));
}

TEST_F(SharedPassagesWindow, F3AndShiftF3GoToTheNextAndPreviousBlockRoundTheEnds) {
  Compare(QStringLiteral("a b c d e f g h i"), QStringLiteral("g h i x d e f y a b c"), 3,
          MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 3);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->Pane1().Edit()->setFocus();
  ArticlePane& pane2 = window->Pane2();
  // Keys go to whichever widget holds focus, as F3 pressed on the keyboard would.
  auto press = [this](Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, modifiers);
  };
  // With no current row, F3 goes to row 0. Four presses run 0, 1, 2 and round to 0.
  press(Qt::NoModifier);
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_EQ(Selection(pane2), In(pane2, QStringLiteral("g h i")));
  press(Qt::NoModifier);
  EXPECT_EQ(CurrentRow(), 1);
  EXPECT_EQ(Selection(pane2), In(pane2, QStringLiteral("d e f")));
  EXPECT_EQ(Selection(window->Pane1()), In(window->Pane1(), QStringLiteral("d e f")));
  press(Qt::NoModifier);
  press(Qt::NoModifier);
  EXPECT_EQ(CurrentRow(), 0);
  // Shift+F3 from row 0 wraps to the last row, 2, then steps back to 1.
  press(Qt::ShiftModifier);
  EXPECT_EQ(CurrentRow(), 2);
  EXPECT_EQ(Selection(pane2), In(pane2, QStringLiteral("a b c")));
  press(Qt::ShiftModifier);
  EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(SharedPassagesWindow, F3WorksWithTheListCollapsedAndDoesNothingWithoutBlocks) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The text is typed but not compared, so there are no blocks and F3 leaves the selection at 3,
  // 2.
  Type(window->Pane1(), kMoved1);
  window->Pane1().Edit()->setFocus();
  window->Pane1().Select(3, 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  EXPECT_EQ(Selection(window->Pane1()), (PaneRange{3, 2}));

  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  Control<QToolButton>("btnPassages")->click();
  window->Pane1().Edit()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  // F3 from no current row goes to row 0, the four-word block that leads Article 2, and selects it
  // in Pane 1 too.
  EXPECT_EQ(Selection(window->Pane1()), In(window->Pane1(), QStringLiteral("one two three four")));
}

TEST_F(SharedPassagesWindow, CtrlClickOnAWordOfArticleTwoSelectsItsSourceInArticleOne) {
  // The filler pushes Article 1's "one two three four" 150 lines down, so the partner must be
  // scrolled into view.
  const QString a1 = QStringLiteral("alpha beta gamma delta.\n") + Filler("p", 150) +
                     QStringLiteral("one two three four");
  Compare(a1, kMoved2, 3, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  ArticlePane& pane2 = window->Pane2();
  // One character into "three" is inside the word. Its block leads Article 2, so it is row 0.
  CtrlClick(pane2, In(pane2, QStringLiteral("three")).Start + 1);
  const PaneRange source = In(window->Pane1(), QStringLiteral("one two three four"));
  EXPECT_EQ(Selection(window->Pane1()), source);
  EXPECT_TRUE(InView(window->Pane1(), source.Start));
  EXPECT_EQ(CurrentRow(), 0);
  // The clicked pane shows the same block whole: both panes tell one story.
  EXPECT_EQ(Selection(pane2), In(pane2, QStringLiteral("one two three four")));
}

// A long block with a short passage inside another block's stretch: Ctrl+click on any of its
// words selects all of the block in both panes, and the list marks its row.
TEST_F(SharedPassagesWindow, CtrlClickSelectsTheWholeBlockInBothPanes) {
  // The 14-word shared run forms one block and "red green blue" forms the other. "red green blue"
  // comes first in Article 2, so it is row 0.
  const QString shared = QStringLiteral(
      "north wind blows over the cold hills while the shepherd counts every sheep twice");
  const QString a1 = QStringLiteral("start here. ") + shared + QStringLiteral(". red green blue.");
  const QString a2 =
      QStringLiteral("red green blue. other words. ") + shared + QStringLiteral(". last words.");
  Compare(a1, a2, 3, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  // Each pane is clicked in turn, and both selections are cleared first so each round starts from
  // nothing.
  for (int side = 1; side <= 2; ++side) {
    ArticlePane& clicked = side == 1 ? window->Pane1() : window->Pane2();
    ArticlePane& other = side == 1 ? window->Pane2() : window->Pane1();
    clicked.Select(0, 0);
    other.Select(0, 0);
    CtrlClick(clicked, In(clicked, QStringLiteral("shepherd")).Start + 2);
    EXPECT_EQ(Selection(window->Pane1()), In(window->Pane1(), shared)) << side;
    EXPECT_EQ(Selection(window->Pane2()), In(window->Pane2(), shared)) << side;
    const PaneRange red1 = In(window->Pane1(), QStringLiteral("red green blue"));
    // Five characters into "red green blue" is inside "green". A click there must switch both
    // panes to that shorter block.
    CtrlClick(window->Pane1(), red1.Start + 5);
    EXPECT_EQ(Selection(window->Pane1()), red1) << side;
    EXPECT_EQ(Selection(window->Pane2()), In(window->Pane2(), QStringLiteral("red green blue")))
        << side;
  }
}

TEST_F(SharedPassagesWindow, CtrlClickOnAWordOfArticleOneSelectsItsCopyInArticleTwo) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  // A click at the very start of "gamma" still counts as that word. Its block, alpha beta gamma,
  // is row 1.
  CtrlClick(window->Pane1(), In(window->Pane1(), QStringLiteral("gamma")).Start);
  EXPECT_EQ(Selection(window->Pane2()), In(window->Pane2(), QStringLiteral("alpha beta gamma")));
  EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(SharedPassagesWindow, CtrlClickOnAnUnmarkedWordChangesNothingAndPlainClicksMoveTheCaret) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  window->Pane1().Select(0, 0);
  // "then" is in neither block, so Pane 1 keeps its empty selection and the list has no current
  // row (-1).
  CtrlClick(window->Pane2(), In(window->Pane2(), QStringLiteral("then")).Start + 1);
  EXPECT_EQ(Selection(window->Pane1()), (PaneRange{0, 0}));
  EXPECT_EQ(CurrentRow(), -1);

  ArticlePane& pane2 = window->Pane2();
  QTextCursor cursor(pane2.Edit()->document());
  cursor.setPosition(In(pane2, QStringLiteral("then")).Start);
  // One pixel right of the caret's centre at the start of "then". A plain click only moves the
  // caret there and selects nothing in Pane 1.
  QTest::mouseClick(pane2.Edit()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    pane2.Edit()->cursorRect(cursor).center() + QPoint(1, 0));
  EXPECT_EQ(pane2.SelStart(), In(pane2, QStringLiteral("then")).Start);
  EXPECT_EQ(window->Pane1().SelLength(), 0);
}

// One kind of change for the parameterised test: a name for the output and an action on the
// window.
struct ClearingCase {
  const char* name;
  std::function<void(TfrmMain&)> change;
};

// Lets gtest print each case by its name.
void PrintTo(const ClearingCase& c, std::ostream* out) {
  *out << c.name;
}

class ClearingChanges : public SharedPassagesWindow,
                        public ::testing::WithParamInterface<ClearingCase> {};

TEST_P(ClearingChanges, ClearTheBlocksAndTheList) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  // Row 1 is made current before the change, so clearing must also drop a current row.
  List()->setCurrentIndex(List()->model()->index(1, 0));
  GetParam().change(*window);
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(window->Blocks().Empty());
  EXPECT_EQ(Control<QToolButton>("btnPassages")->text(), QStringLiteral("Shared passages"));
  // Nothing is left to go to, nor a partner to show.
  window->Pane1().Select(0, 0);
  window->findChild<QAction*>(QStringLiteral("actNextPassage"))->trigger();
  EXPECT_EQ(window->Pane1().SelLength(), 0);
  // Position 0 of Pane 2 was inside a block before the change. A Ctrl+click there must now find no
  // partner.
  CtrlClick(window->Pane2(), 0);
  EXPECT_EQ(window->Pane1().SelLength(), 0);
}

void PressButton(TfrmMain& window, const char* button) {
  window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// Puts the caret at position and types through key events, so the edit sees real typing rather
// than a programmatic text change.
void TypeAt(ArticlePane& pane, int position, const QString& text) {
  QTextCursor cursor(pane.Edit()->document());
  cursor.setPosition(position);
  pane.Edit()->setTextCursor(cursor);
  QTest::keyClicks(pane.Edit(), text);
}

// Each entry makes one change to either pane after a comparison: clearing highlights, deleting
// all, typing at a position, inserting through the selection, or replacing the whole text.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ClearingChanges,
    ::testing::Values(
        ClearingCase{"ClearHighlighting1", [](TfrmMain& w) { PressButton(w, "btnClearH1"); }},
        ClearingCase{"ClearHighlighting2", [](TfrmMain& w) { PressButton(w, "btnClearH2"); }},
        ClearingCase{"DeleteAll1", [](TfrmMain& w) { PressButton(w, "btnClear1"); }},
        ClearingCase{"DeleteAll2", [](TfrmMain& w) { PressButton(w, "btnClear2"); }},
        ClearingCase{"Typing1", [](TfrmMain& w) { TypeAt(w.Pane1(), 0, QStringLiteral("z")); }},
        ClearingCase{"Typing2", [](TfrmMain& w) { TypeAt(w.Pane2(), 3, QStringLiteral("z")); }},
        ClearingCase{"Paste1",
                     [](TfrmMain& w) {
                       // An insert at the start through an empty selection, as a paste there would
                       // do.
                       w.Pane1().Select(0, 0);
                       w.Pane1().ReplaceSelection(u"pasted ");
                     }},
        ClearingCase{"ReplaceAll2",
                     [](TfrmMain& w) { w.Pane2().Edit()->setPlainText(QStringLiteral("new")); }}));

TEST_F(SharedPassagesWindow, KeywordDensityKeepsTheListAsItKeepsTheShare) {
  // The share still describes the texts, and so do the blocks: only the colours of one pane go.
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  // Keyword density repaints one pane's colours, yet the list, the share and the next-passage
  // action keep working.
  Control<QLineEdit>("edtKw1")->setText(QStringLiteral("alpha"));
  Control<QPushButton>("btnCalculateKwDensity1")->click();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QStringLiteral("78"));
  // Next passage from no current row goes to row 0, the block that leads Article 2.
  window->findChild<QAction*>(QStringLiteral("actNextPassage"))->trigger();
  EXPECT_EQ(Selection(window->Pane1()), In(window->Pane1(), QStringLiteral("one two three four")));
}

TEST_F(SharedPassagesWindow, ImportingAFileClearsTheList) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("article.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("imported text");
  file.close();
  // The file chooser is replaced, so the import reads the temporary file without a dialog.
  window->SetFileChooser([path](QFileDialog&) { return path; });
  PressButton(*window, "btnImport1");
  EXPECT_EQ(Rows(), 0);
}

TEST_F(SharedPassagesWindow, CompareAgainReplacesTheRowsAndChangingTheModeAloneKeepsThem) {
  Compare(kMoved1, kMoved2, 3, MatchMode::Anywhere);
  ASSERT_EQ(Rows(), 2);
  // Changing the mode alone runs no comparison, so the old rows stay.
  Choose(MatchMode::InOrder);
  EXPECT_EQ(Rows(), 2);
  Control<QSpinBox>("minNumWords")->setValue(2);
  Control<QPushButton>("btnCompareEx")->click();
  // The same articles are compared directly with minimum length 2 to get the expected blocks.
  Article article1 = MakeArticle(kMoved1.toStdU16String());
  Article article2 = MakeArticle(kMoved2.toStdU16String());
  ComparisonSettings settings;
  settings.MinLength = 2;
  const CompareOutcome walk = vellora::Compare(article1, article2, settings);
  const ArticleSpans& spans2 = article2.Spans;
  ASSERT_EQ(Rows(), static_cast<int>(walk.Blocks.size()));
  for (int row = 0; row < Rows(); ++row) {
    // Each row's Article 2 range starts one before its first word's StartPos and runs up to its
    // last word's EndPos. For example, a block whose first word has StartPos 1 starts at pane
    // position 0.
    EXPECT_EQ(window->Blocks().BlockRange(row, 2),
              (PaneRange{spans2.Words[walk.Blocks[row].First2].StartPos - 1,
                         spans2.Words[walk.Blocks[row].Last2].EndPos -
                             spans2.Words[walk.Blocks[row].First2].StartPos}));
  }
}

}  // namespace
}  // namespace vellora::test
