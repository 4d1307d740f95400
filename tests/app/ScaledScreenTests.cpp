// The window on a full-HD screen at 200 % (QT_SCALE_FACTOR=2), driven with key events only: it
// fits the screen it opens on, every control stays within reach, and the welcome page is left
// with the keyboard. The checks run in a child run of this program with the scale set, since Qt
// reads the scale once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "StartupFixture.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

bool InScaledChild() {
  return qEnvironmentVariable("VELLORA_SCALED_CHILD") == QLatin1String("1");
}

const std::string kWelcomeBrand =
    "<%%ApplicationName%%>Name<%%/ApplicationName%%>\r\n"
    "<%%Welcome1%%><html><body><p>Hello <a href=\"https://example.test/guide\">guide</a> and "
    "<a href=\"https://example.test/more\">more</a></p></body></html><%%/Welcome1%%>\r\n";

// Runs this program's tests of the suite in a child with the screen scaled by factor.
QString RunScaled(const QString& suite, const QString& factor, int& exitCode) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
  env.insert(QStringLiteral("VELLORA_SCALED_CHILD"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.*").arg(suite)});
  child.waitForFinished(240000);
  exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  return QString::fromLocal8Bit(child.readAll());
}

void ExpectChildPassed(const QString& suite) {
  int code = -1;
  const QString output = RunScaled(suite, QStringLiteral("2"), code);
  EXPECT_EQ(code, 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("[  FAILED  ]"))) << output.toStdString();
}

TEST(ScaledScreen, TheWindowFitsAFullHdScreenAtTwiceTheScale) {
  ExpectChildPassed(QStringLiteral("ScaledWindowChild"));
}

TEST(ScaledScreen, TheWelcomePageIsLeftWithTheKeyboardAtTwiceTheScale) {
  ExpectChildPassed(QStringLiteral("ScaledWelcomeChild"));
}

// At 100 % on the same screen the designed layout stands as it is: no scrolling pages.
TEST_F(WindowTest, AtFullScaleTheDesignedWindowNeedsNoScrolling) {
  if (InScaledChild()) GTEST_SKIP() << "runs at full scale only";
  EXPECT_EQ(window->findChild<QScrollArea*>(QStringLiteral("scrMain")), nullptr);
  EXPECT_EQ(window->size(), QSize(739, 626));
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry()));
}

class ScaledWindowChild : public WindowTest {
 protected:
  void SetUp() override {
    if (!InScaledChild()) GTEST_SKIP() << "runs in the scaled child only";
    WindowTest::SetUp();
  }
};

TEST_F(ScaledWindowChild, TheWindowAndItsMinimumFitTheScreen) {
  const QRect screen = window->screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(960, 540)) << "a 1920x1080 screen at 200 %";
  EXPECT_TRUE(screen.contains(window->geometry()))
      << window->geometry().x() << "," << window->geometry().y() << " " << window->width() << "x"
      << window->height();
  EXPECT_GE(window->geometry().top(), screen.top());
  EXPECT_LE(window->minimumSizeHint().height(), screen.height());
  EXPECT_LE(window->minimumSizeHint().width(), screen.width());
  // The window can be made as small as the screen's room, and is no smaller than useful.
  window->resize(window->width(), screen.height() - 60);
  QApplication::processEvents();
  EXPECT_LE(window->height(), screen.height() - 60);
}

TEST_F(ScaledWindowChild, EveryCommandCanBeScrolledIntoViewAndKeepsItsDesignSize) {
  auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("scrMain"));
  ASSERT_NE(scroll, nullptr);
  for (const char* name : {"btnCompareEx", "btnAbout", "btnImport1", "btnImport2", "btnClear2",
                           "minNumWords", "cbxType", "btnCalculateKwDensity2", "lblLink2URL"}) {
    QWidget* control = Control<QWidget>(name);
    scroll->ensureWidgetVisible(control);
    QApplication::processEvents();
    const QRect inView(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << name;
  }
  EXPECT_EQ(Control<QWidget>("btnCompareEx")->size(), QSize(98, 20));
  // The articles keep at least their designed widths and share what is left alike.
  const int left = Control<QWidget>("panLeft")->width();
  const int right = Control<QWidget>("bsSkinGroupBox2")->width();
  EXPECT_GE(left, 364);
  EXPECT_GE(right, 366);
  EXPECT_LE(std::abs((left - 364) - (right - 368)), 1);
}

TEST_F(ScaledWindowChild, TheFocusedControlIsScrolledIntoViewWhenTabbing) {
  auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("scrMain"));
  ASSERT_NE(scroll, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  Control<QWidget>("minNumWords")->setFocus();
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (focused->objectName().startsWith(QLatin1String("rch"))) continue;
    const QRect inView(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(inView))
        << focused->objectName().toStdString();
  }
}

class ScaledWelcomeChild : public StartupTest {
 protected:
  void SetUp() override {
    if (!InScaledChild()) GTEST_SKIP() << "runs in the scaled child only";
    StartupTest::SetUp();
  }
};

TEST_F(ScaledWelcomeChild, ReturnLeavesTheWelcomePage) {
  WriteSettings(kWelcomeBrand);
  Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* pages = Control<QTabWidget>("pgcPrinc");
  ASSERT_EQ(pages->currentWidget(), Control<QWidget>("stsWelcome"));
  EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>("btnThanks"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(pages->currentWidget(), Control<QWidget>("stsMain"));
}

TEST_F(ScaledWelcomeChild, SpaceOnTheFocusedButtonLeavesTheWelcomePage) {
  WriteSettings(kWelcomeBrand);
  Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* pages = Control<QTabWidget>("pgcPrinc");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(pages->currentWidget(), Control<QWidget>("stsMain"));
}

// Tab goes from the button into the page's links and back to the button; the focused button is
// drawn differently from the unfocused one.
TEST_F(ScaledWelcomeChild, TabReachesTheLinksAndComesBackToAVisiblyFocusedButton) {
  WriteSettings(kWelcomeBrand);
  Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* button = Control<QPushButton>("btnThanks");
  auto* view = Control<QTextBrowser>("prfWelcome");
  ASSERT_TRUE(button->hasFocus());
  const QImage focused = button->grab().toImage();
  bool linkReached = false;
  bool backOnButton = false;
  for (int i = 0; i < 6 && !backOnButton; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (view->hasFocus() && view->textCursor().hasSelection()) linkReached = true;
    if (linkReached && button->hasFocus()) backOnButton = true;
    if (i == 0) {
      ASSERT_FALSE(button->hasFocus());
      EXPECT_NE(button->grab().toImage(), focused);
    }
  }
  EXPECT_TRUE(linkReached);
  EXPECT_TRUE(backOnButton);
  // Return on a focused link opens it, not the main page.
  button->setFocus();
  for (int i = 0; i < 3 && !(view->hasFocus() && view->textCursor().hasSelection()); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_TRUE(view->hasFocus() && view->textCursor().hasSelection());
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.test/guide"});
  EXPECT_EQ(Control<QTabWidget>("pgcPrinc")->currentWidget(), Control<QWidget>("stsWelcome"));
}

}  // namespace
}  // namespace vellora::test
