// The window keeps its shape and the length of the matching parts between runs: its size and
// place, where the user left the splitters, the minimum length and its unit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>

#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Each test changes the window, then Reopen builds a new one on the same programDir_. The second
// window therefore starts from whatever the first left stored.
class WindowMemory : public WindowTest {
 protected:
  // Closes the window as the user does and opens the next one.
  void Reopen() {
    // close() runs the window's close handling before the object is destroyed, then NewWindow
    // builds its successor on the same folder.
    window->close();
    window.reset();
    window = NewWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
  }

  // Drags a splitter's handle by the given distance along the splitter, with the mouse.
  static void DragHandle(QSplitter& splitter, int distance) {
    // Handle 1 sits between the first and second widgets; a QSplitter never shows handle 0.
    QSplitterHandle* handle = splitter.handle(1);
    ASSERT_NE(handle, nullptr);
    const QPoint from = handle->rect().center();
    const QPoint to = splitter.orientation() == Qt::Horizontal ? from + QPoint(distance, 0)
                                                               : from + QPoint(0, distance);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    // The move carries LeftButton in its button state, so between press and release the handle
    // sees a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
  }
};

TEST_F(WindowMemory, SizeAndPlaceComeBackAfterClosing) {
  window->setGeometry(QRect(QPoint(120, 90), QSize(1100, 800)));
  QApplication::processEvents();
  const QRect kept = window->geometry();
  Reopen();
  EXPECT_EQ(window->geometry(), kept);
}

TEST_F(WindowMemory, WithNothingKeptTheWindowOpensAtItsDesignSize) {
  // SetUp cleared the stored settings, so nothing kept applies and the design size shows.
  EXPECT_EQ(window->size(), QSize(739, 626));
  EXPECT_EQ(Control<QWidget>("panLeft")->width(), 364);
  EXPECT_EQ(Control<QWidget>("bsSkinGroupBox2")->width(), 368);
}

TEST_F(WindowMemory, TheArticleSplitterPlaceIsKeptAndFollowsTheWindowWidth) {
  window->resize(1200, 700);
  QApplication::processEvents();
  auto* splitter = Control<QSplitter>("splArticles");
  const int before = Control<QWidget>("panLeft")->width();
  DragHandle(*splitter, 200);
  const int dragged = Control<QWidget>("panLeft")->width();
  // Allows 2 pixels of rounding between the mouse distance and the resulting width.
  EXPECT_NEAR(dragged, before + 200, 2);
  const int right = Control<QWidget>("bsSkinGroupBox2")->width();

  Reopen();
  EXPECT_EQ(window->size(), QSize(1200, 700));
  EXPECT_NEAR(Control<QWidget>("panLeft")->width(), dragged, 1);
  EXPECT_NEAR(Control<QWidget>("bsSkinGroupBox2")->width(), right, 1);

  // A wider window shares its extra width between the panes as the user left it.
  const double share = static_cast<double>(dragged - 364) / (dragged - 364 + right - 368);
  window->resize(1600, 700);
  QApplication::processEvents();
  const int left = Control<QWidget>("panLeft")->width() - 364;
  EXPECT_NEAR(
      static_cast<double>(left) / (left + Control<QWidget>("bsSkinGroupBox2")->width() - 368),
      share, 0.01);
}

TEST_F(WindowMemory, ThePassageListGrowsWithTheWindowAndItsSplitterPlaceIsKept) {
  // setChecked changes the button state directly instead of sending a click.
  Control<QAbstractButton>("btnPassages")->setChecked(true);
  QApplication::processEvents();
  auto* list = Control<QWidget>("lstPassages");
  EXPECT_EQ(list->height(), 110);
  window->resize(1200, 1000);
  QApplication::processEvents();
  const int grown = list->height();
  EXPECT_GT(grown, 110);

  // A negative distance moves the handle up, and the list below it grows by the same amount.
  DragHandle(*Control<QSplitter>("splPassages"), -100);
  EXPECT_NEAR(list->height(), grown + 100, 2);
  const int dragged = list->height();
  Reopen();
  EXPECT_NEAR(Control<QWidget>("lstPassages")->height(), dragged, 1);
}

TEST_F(WindowMemory, MinimumLengthAndUnitAreKept) {
  auto* minimum = Control<QSpinBox>("minNumWords");
  // The value is typed through keys into a selected field, as a user enters it, rather than set
  // with setValue.
  minimum->setFocus();
  minimum->selectAll();
  QTest::keyClicks(minimum, QStringLiteral("12"));
  Control<QComboBox>("cbxType")->setCurrentIndex(1);
  ASSERT_EQ(minimum->value(), 12);
  Reopen();
  EXPECT_EQ(Control<QSpinBox>("minNumWords")->value(), 12);
  EXPECT_EQ(Control<QComboBox>("cbxType")->currentIndex(), 1);
  // Checks the value the window itself reports, not only the restored control.
  EXPECT_EQ(window->MinimumWords(), 12);
}

}  // namespace
}  // namespace vellora::test
