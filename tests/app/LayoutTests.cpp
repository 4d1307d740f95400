// The main window's form: controls by name and kind, captions, defaults and states, both pages,
// the focus order, the anchoring on resize, the tool-button pictures and the skin.
#include <gtest/gtest.h>
#include <QImage>
#include <QStyleOptionSpinBox>
#include <cmath>

#include <ostream>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "ArticleEdit.h"
#include "CommandKeys.h"
#include "NumericField.h"
#include "Skin.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// The form's controls as created, before the first show removes the unused page.
class LayoutTest : public WindowTest {
 protected:
  // Checks the main window's form as built: each control's name and class, captions, starting
  // values and states, both tab pages, the Tab order, resizing, the tool-button pictures and the
  // replaceable style-sheet skin. It also checks that result fields read with enough contrast and
  // that the spin box draws its arrows. LayoutTest adds a second window, design, which the tests
  // never show; tests that need the form before the first show read it, and the rest use the shown
  // window. TearDown destroys design before the base fixture tears down. Tables of KindCase and
  // CaptionCase drive two parameterised tests, and PrintTo names each row by its control.
  void SetUp() override {
    WindowTest::SetUp();
    design = NewWindow();
  }
  void TearDown() override {
    design.reset();
    WindowTest::TearDown();
  }
  // Owned here and reset in TearDown ahead of the base fixture.
  std::unique_ptr<TfrmMain> design;
};

// className is passed to QObject::inherits, which compares meta-object class names, so classes in
// a namespace need their full vellora:: name.
struct KindCase {
  const char* name;
  const char* className;
};

void PrintTo(const KindCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlKinds : public LayoutTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ControlKinds, ControlExistsWithItsKind) {
  // Searched as QObject so that non-widgets such as the actions, menus and the timer are found
  // too.
  QObject* control = design->findChild<QObject*>(QString::fromLatin1(GetParam().name));
  ASSERT_NE(control, nullptr) << GetParam().name;
  EXPECT_TRUE(control->inherits(GetParam().className)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Form, ControlKinds,
    ::testing::Values(
        KindCase{"pgcPrinc", "QTabWidget"}, KindCase{"stsWelcome", "QWidget"},
        KindCase{"stsMain", "QWidget"}, KindCase{"prfWelcome", "QTextBrowser"},
        KindCase{"bsSkinPanel14", "QFrame"}, KindCase{"btnThanks", "QPushButton"},
        KindCase{"bsSkinPanel9", "QFrame"}, KindCase{"btnCompareEx", "QPushButton"},
        KindCase{"btnMakeMoney", "QPushButton"}, KindCase{"btnAbout", "QPushButton"},
        KindCase{"btnNews", "QToolButton"}, KindCase{"bsSkinSpeedButton1", "QToolButton"},
        KindCase{"bsSkinSpeedButton2", "QToolButton"}, KindCase{"panBanner", "QFrame"},
        KindCase{"imgBanner", "QLabel"}, KindCase{"gifBanner", "QLabel"},
        KindCase{"panLeft", "QGroupBox"}, KindCase{"bsSkinPanel5", "QFrame"},
        KindCase{"bsSkinGroupBox2", "QGroupBox"}, KindCase{"btnImport1", "QPushButton"},
        KindCase{"btnImport2", "QPushButton"}, KindCase{"btnImportAddress1", "QPushButton"},
        KindCase{"btnImportAddress2", "QPushButton"}, KindCase{"btnClearH1", "QPushButton"},
        KindCase{"btnClearH2", "QPushButton"}, KindCase{"btnClear1", "QPushButton"},
        KindCase{"btnClear2", "QPushButton"}, KindCase{"rchArticle1", "QTextEdit"},
        KindCase{"rchArticle2", "QTextEdit"}, KindCase{"bsSkinScrollBar1", "QScrollBar"},
        KindCase{"bsSkinScrollBar2", "QScrollBar"}, KindCase{"edtWords1", "vellora::NumericField"},
        KindCase{"edtSenten1", "vellora::NumericField"},
        KindCase{"edtParag1", "vellora::NumericField"},
        KindCase{"edtWords2", "vellora::NumericField"},
        KindCase{"edtSenten2", "vellora::NumericField"},
        KindCase{"edtParag2", "vellora::NumericField"}, KindCase{"edtKw1", "QLineEdit"},
        KindCase{"edtKw2", "QLineEdit"}, KindCase{"btnCalculateKwDensity1", "QPushButton"},
        KindCase{"btnCalculateKwDensity2", "QPushButton"},
        KindCase{"edtDensPerc1", "vellora::NumericField"},
        KindCase{"edtDensPerc2", "vellora::NumericField"},
        KindCase{"edtDensTotal1", "vellora::NumericField"},
        KindCase{"edtDensTotal2", "vellora::NumericField"}, KindCase{"pan", "QFrame"},
        KindCase{"edtDuplicate", "vellora::NumericField"}, KindCase{"minNumWords", "QSpinBox"},
        KindCase{"cbxType", "QComboBox"}, KindCase{"panLinks", "QFrame"},
        KindCase{"lblLink1URL", "QLabel"}, KindCase{"lblLink2URL", "QLabel"},
        KindCase{"PopupMenu1", "QMenu"}, KindCase{"PopupMenu2", "QMenu"},
        KindCase{"mnuPaste", "QAction"}, KindCase{"MenuItem1", "QAction"},
        KindCase{"bsSkinOpenDialog1", "QFileDialog"}, KindCase{"Timer1", "QTimer"}));

struct CaptionCase {
  const char* name;
  const char16_t* caption;
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
  *out << c.name;
}

class Captions : public LayoutTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Captions, ControlShowsItsCaption) {
  QWidget* control = design->findChild<QWidget*>(QString::fromLatin1(GetParam().name));
  ASSERT_NE(control, nullptr) << GetParam().name;
  QString shown;
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // A picture's caption is its tool tip; a button's caption is read without its access key.
    shown = button->text().isEmpty() ? button->toolTip() : CaptionWithoutAccessKey(button->text());
  } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
    shown = box->title();
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    shown = label->text();
  }
  // A control of a type not handled above leaves shown empty, so it fails with its name.
  EXPECT_EQ(shown, QString::fromStdU16String(GetParam().caption)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Form, Captions,
    ::testing::Values(
        CaptionCase{"btnCompareEx", u"Compare"}, CaptionCase{"btnMakeMoney", u"Make Money"},
        CaptionCase{"btnAbout", u"About"}, CaptionCase{"btnNews", u"Check News"},
        CaptionCase{"bsSkinSpeedButton1", u"Check Updates"},
        CaptionCase{"bsSkinSpeedButton2", u"Help"},
        CaptionCase{"btnThanks", u"Thanks, just show me the main application"},
        CaptionCase{"panLeft", u"Article 1"}, CaptionCase{"bsSkinGroupBox2", u"Article 2"},
        CaptionCase{"btnImport1", u"Import"}, CaptionCase{"btnImport2", u"Import"},
        CaptionCase{"btnClearH1", u"Clear Highlighting"},
        CaptionCase{"btnClearH2", u"Clear Highlighting"}, CaptionCase{"btnClear1", u"Delete All"},
        CaptionCase{"btnClear2", u"Delete All"},
        CaptionCase{"btnCalculateKwDensity1", u"Calculate Keyword Density"},
        CaptionCase{"btnCalculateKwDensity2", u"Calculate Keyword Density"},
        CaptionCase{"lblContains1", u"Contains"}, CaptionCase{"lblWords2", u" Words,"},
        CaptionCase{"lblSenten1", u"Sentences,"}, CaptionCase{"lblParag2", u"Paragraphs"},
        CaptionCase{"lblKeyword1", u"Keyword phrase:"}, CaptionCase{"lblDensPerc2", u"%"},
        CaptionCase{"lblDensTotal1", u"No:"}, CaptionCase{"lblDuplicate", u"Duplicate Content"},
        CaptionCase{"lblDuplicatePerc", u"%"},
        CaptionCase{"lblMinLength", u"Minimum Length of the Matching Parts = "}));

TEST_F(LayoutTest, WindowHasItsDesignCaptionAndSize) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellora"));
  EXPECT_EQ(window->size(), QSize(739, 626));
}

TEST_F(LayoutTest, BothPagesExistWithTheirTabsUntilTheFirstShow) {
  auto* pages = design->findChild<QTabWidget*>(QStringLiteral("pgcPrinc"));
  ASSERT_NE(pages, nullptr);
  // Both pages still exist because design has not been shown.
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->widget(0)->objectName(), QStringLiteral("stsWelcome"));
  EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("stsMain"));
  EXPECT_TRUE(pages->isTabVisible(0));
  EXPECT_TRUE(pages->isTabVisible(1));
  EXPECT_TRUE(design->findChild<QTextBrowser*>(QStringLiteral("prfWelcome"))->isReadOnly());
  EXPECT_TRUE(design->findChild<QPushButton*>(QStringLiteral("btnThanks"))->isDefault());
}

TEST_F(LayoutTest, NumericFieldsStartAtZeroWithTheirStates) {
  for (const char* name :
       {"edtWords1", "edtSenten1", "edtParag1", "edtWords2", "edtSenten2", "edtParag2"}) {
    auto* field = Control<NumericField>(name);
    EXPECT_EQ(field->text(), QStringLiteral("0")) << name;
    EXPECT_TRUE(field->isEnabled()) << name;
    EXPECT_FALSE(field->isReadOnly()) << name;
    EXPECT_EQ(field->size(), QSize(49, 18)) << name;
  }
  for (const char* name :
       {"edtDensPerc1", "edtDensTotal1", "edtDensPerc2", "edtDensTotal2", "edtDuplicate"}) {
    auto* field = Control<NumericField>(name);
    EXPECT_EQ(field->text(), QStringLiteral("0")) << name;
    EXPECT_FALSE(field->isEnabled()) << name;
    EXPECT_TRUE(field->isReadOnly()) << name;
  }
}

TEST_F(LayoutTest, CompareBarDefaults) {
  auto* minimum = Control<QSpinBox>("minNumWords");
  EXPECT_EQ(minimum->value(), 1);
  EXPECT_EQ(minimum->singleStep(), 1);
  // The range is far wider than ±1,000,000 in both directions, so the minimum length is
  // practically unbounded.
  EXPECT_LT(minimum->minimum(), -1000000);
  EXPECT_GT(minimum->maximum(), 1000000);
  auto* unit = Control<QComboBox>("cbxType");
  ASSERT_EQ(unit->count(), 3);
  EXPECT_EQ(unit->itemText(0), QStringLiteral("Word(s)"));
  EXPECT_EQ(unit->itemText(1), QStringLiteral("Sentence(s)"));
  EXPECT_EQ(unit->itemText(2), QStringLiteral("Paragraph(s)"));
  EXPECT_EQ(unit->currentIndex(), 0);
  EXPECT_FALSE(unit->isEditable());
  EXPECT_EQ(unit->maxVisibleItems(), 8);
  EXPECT_TRUE(Control<QLineEdit>("edtKw1")->text().isEmpty());
}

TEST_F(LayoutTest, ToolButtonsShowTheirPictures) {
  struct Picture {
    const char* name;
    QSize size;
  };
  for (const Picture& picture :
       {Picture{"btnNews", QSize(34, 34)}, Picture{"bsSkinSpeedButton1", QSize(23, 31)},
        Picture{"bsSkinSpeedButton2", QSize(28, 28)}}) {
    auto* button = Control<QToolButton>(picture.name);
    EXPECT_EQ(button->iconSize(), picture.size) << picture.name;
    // The icon is rendered at the button's own icon size.
    const QPixmap pixmap = button->icon().pixmap(picture.size);
    ASSERT_FALSE(pixmap.isNull()) << picture.name;
    const QImage image = pixmap.toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    // More than a quarter of the pixels must be non-transparent; for 34 by 34 that is over 289 of
    // 1156, so a blank or nearly empty picture fails.
    EXPECT_GT(opaque, image.width() * image.height() / 4) << picture.name;
    EXPECT_EQ(button->size(), QSize(41, 34)) << picture.name;
  }
}

TEST_F(LayoutTest, ButtonsThatTakeNoFocus) {
  for (const char* name :
       {"btnCompareEx", "btnMakeMoney", "btnAbout", "btnNews", "bsSkinSpeedButton1",
        "bsSkinSpeedButton2", "btnThanks", "lblLink1URL", "lblLink2URL"}) {
    auto* control = design->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << name;
  }
  for (const char* name :
       {"btnCompareEx", "btnImport1", "btnClearH2", "btnClear1", "btnCalculateKwDensity2"}) {
    // These buttons show a pointing hand when the mouse is over them.
    EXPECT_EQ(Control<QWidget>(name)->cursor().shape(), Qt::PointingHandCursor) << name;
  }
}

TEST_F(LayoutTest, FocusGoesRoundTheMainPageInItsOrder) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const std::vector<QString> order = {"minNumWords",
                                      "cbxType",
                                      "cbxMatch",
                                      "btnPassages",
                                      "edtWords1",
                                      "edtSenten1",
                                      "edtParag1",
                                      "edtKw1",
                                      "btnCalculateKwDensity1",
                                      "btnImport1",
                                      "btnImportAddress1",
                                      "btnClearH1",
                                      "btnClear1",
                                      "rchArticle1",
                                      "edtWords2",
                                      "edtSenten2",
                                      "edtParag2",
                                      "btnCalculateKwDensity2",
                                      "edtKw2",
                                      "btnImport2",
                                      "btnImportAddress2",
                                      "btnClearH2",
                                      "btnClear2",
                                      "rchArticle2"};
  // The focus starts at the first control as if Tab had reached it.
  Control<QWidget>("minNumWords")->setFocus(Qt::TabFocusReason);
  std::vector<QString> visited;
  // One press more than the list has entries, so the last Tab must wrap back to minNumWords, which
  // expected ends with.
  for (std::size_t i = 0; i < order.size() + 1; ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Compound controls hand focus to an inner editor; name the control the user sees.
    while (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))) {
      focus = focus->parentWidget();
    }
    visited.push_back(focus->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  std::vector<QString> expected = order;
  expected.push_back(order.front());
  EXPECT_EQ(visited, expected);
}

TEST_F(LayoutTest, ResizingGrowsBothPanesAlikeAndKeepsRightEdgeDistances) {
  // geometry().right() is x + width − 1, so the gap counts one pixel more than the free space to
  // the parent's edge.
  auto rightGap = [](QWidget* w) { return w->parentWidget()->width() - w->geometry().right(); };
  const char* anchored[] = {"btnNews",      "bsSkinSpeedButton1", "bsSkinSpeedButton2",
                            "lblMinLength", "minNumWords",        "cbxType",
                            "lblLink2URL"};
  std::map<std::string, int> gaps;
  for (const char* name : anchored) gaps[name] = rightGap(Control<QWidget>(name));
  EXPECT_EQ(gaps["bsSkinSpeedButton2"], 737 - 727 + 1);
  const int pane1Height = Control<QWidget>("rchArticle1")->height();
  const int pane2Width = Control<QWidget>("rchArticle2")->width();
  const QPoint compareAt = Control<QWidget>("btnCompareEx")->pos();

  // 300 pixels wider and 200 taller than the designed size.
  window->resize(1039, 826);
  QApplication::processEvents();

  // The 300 extra pixels go half to each article; the gap between them stays 5 pixels.
  const int left = Control<QWidget>("panLeft")->width();
  const int right = Control<QWidget>("bsSkinGroupBox2")->width();
  // A tolerance of 1 allows an odd extra pixel to go to either side.
  EXPECT_NEAR(left, 364 + 150, 1);
  EXPECT_NEAR(right, 368 + 150, 1);
  // The two articles and the 5-pixel gap fill the page's whole width.
  EXPECT_EQ(left + 5 + right, Control<QWidget>("stsMain")->width());
  EXPECT_EQ(Control<QWidget>("bsSkinGroupBox2")->x() -
                Control<QWidget>("panLeft")->geometry().right() - 1,
            5);
  // Both panes take the full 200 extra pixels of height; Article 2 is compared with Article 1's
  // starting height, so the two panes must start equally tall.
  EXPECT_EQ(Control<QWidget>("rchArticle1")->height(), pane1Height + 200);
  EXPECT_EQ(Control<QWidget>("rchArticle2")->height(), pane1Height + 200);
  EXPECT_NEAR(Control<QWidget>("rchArticle2")->width(), pane2Width + 150, 1);
  // The Compare button stays where it was.
  EXPECT_EQ(Control<QWidget>("btnCompareEx")->pos(), compareAt);
  for (const char* name : anchored) {
    EXPECT_EQ(rightGap(Control<QWidget>(name)), gaps[name]) << name;
  }
  // These bars keep fixed heights however tall the window grows.
  EXPECT_EQ(Control<QWidget>("pan")->height(), 43);
  EXPECT_EQ(Control<QWidget>("bsSkinPanel9")->height(), 43);
  EXPECT_EQ(Control<QWidget>("panLinks")->height(), 36);
  EXPECT_EQ(Control<QWidget>("panFigures2")->height(), 113);
  auto* line = Control<QWidget>("lineContains2");
  EXPECT_EQ(line->parentWidget()->width() - line->geometry().right(), 9);

  // Shrinking back must restore the same gaps and widths, which shows the layout depends on the
  // size alone and not on earlier resizes.
  window->resize(739, 626);
  QApplication::processEvents();
  for (const char* name : anchored) {
    EXPECT_EQ(rightGap(Control<QWidget>(name)), gaps[name]) << name;
  }
  // Back at the designed size, the designed widths.
  EXPECT_EQ(Control<QWidget>("panLeft")->width(), 364);
  EXPECT_EQ(Control<QWidget>("bsSkinGroupBox2")->width(), 368);
  EXPECT_EQ(Control<QWidget>("rchArticle2")->width(), pane2Width);
}

TEST_F(LayoutTest, PaneScrollBarIsTheBarBesideIt) {
  auto* pane = Control<QTextEdit>("rchArticle1");
  auto* bar = Control<QScrollBar>("bsSkinScrollBar1");
  // The named bar is the pane's own vertical scroll bar, not a separate widget kept in step.
  EXPECT_EQ(pane->verticalScrollBar(), bar);
  EXPECT_EQ(bar->width(), 19);
  EXPECT_EQ(Control<QTextEdit>("rchArticle2")->verticalScrollBar(),
            Control<QScrollBar>("bsSkinScrollBar2"));
}

TEST_F(LayoutTest, PanesUseArialFourteenPixelsAndWrapAtTheirWidth) {
  auto* pane = Control<QTextEdit>("rchArticle1");
  EXPECT_EQ(pane->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(pane->font().pixelSize(), 14);
  EXPECT_EQ(pane->lineWrapMode(), QTextEdit::WidgetWidth);
  // Tab leaves the pane instead of typing a tab, which the focus-order test relies on.
  EXPECT_TRUE(pane->tabChangesFocus());
}

TEST_F(LayoutTest, HiddenPasteItemsCarryCtrlV) {
  auto* menu1 = Control<QMenu>("PopupMenu1");
  auto* item1 = Control<QAction>("mnuPaste");
  EXPECT_TRUE(menu1->actions().contains(item1));
  // The paste item has no text, so it is not visible, but its Ctrl+V works because the editor
  // carries it among its actions.
  EXPECT_EQ(item1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
  EXPECT_TRUE(item1->text().isEmpty());
  EXPECT_TRUE(Control<QWidget>("rchArticle1")->actions().contains(item1));
  // The editor shows no context menu of its own.
  EXPECT_EQ(Control<QWidget>("rchArticle1")->contextMenuPolicy(), Qt::NoContextMenu);
  auto* item2 = Control<QAction>("MenuItem1");
  EXPECT_TRUE(Control<QMenu>("PopupMenu2")->actions().contains(item2));
  EXPECT_TRUE(Control<QWidget>("rchArticle2")->actions().contains(item2));
}

TEST_F(LayoutTest, OpenDialogSettings) {
  auto* dialog = Control<QFileDialog>("bsSkinOpenDialog1");
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open file"));
  EXPECT_EQ(
      dialog->nameFilters().front(),
      QStringLiteral(
          "All readable documents (*.txt *.text *.doc *.docx *.odt *.rtf *.htm *.html *.xhtml)"));
  EXPECT_EQ(dialog->nameFilters().back(), QStringLiteral("All files (*)"));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  // The dialog opens in the folder FirstImportFolder gives.
  EXPECT_EQ(dialog->directory().absolutePath(), QDir(FirstImportFolder()).absolutePath());
}

TEST_F(LayoutTest, TimerIsAOneShotOf100MsAndStopsAfterItsTick) {
  auto* timer = Control<QTimer>("Timer1");
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(timer->interval(), 100);
  EXPECT_TRUE(timer->isSingleShot());
}

TEST_F(LayoutTest, SkinIsAStyleSheetThatCanBeReplaced) {
  // The default skin is applied when the window is built.
  EXPECT_EQ(window->styleSheet(), DefaultSkin());
  EXPECT_FALSE(DefaultSkin().isEmpty());
  const QString other = QStringLiteral("QPushButton { color: rgb(200, 10, 10); }");
  window->ApplySkin(other);
  EXPECT_EQ(window->styleSheet(), other);
  auto* button = Control<QPushButton>("btnCompareEx");
  // Polishing applies the new style sheet to the palette before the colour is read.
  button->ensurePolished();
  EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(200, 10, 10));
}

TEST_F(LayoutTest, WindowRendersOffscreen) {
  const QPixmap shot = window->grab();
  // grab renders the whole window, so the image is the window size times the device pixel ratio.
  EXPECT_EQ(shot.size(), window->size() * shot.devicePixelRatio());
}

// ---- Result fields read clearly; the spin field shows its arrows ----

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double Luminance(const QColor& colour) {
  // Each sRGB channel from 0 to 1 is linearised; white gives luminance 1 and black 0.
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Always at least 1; white on black gives (1 + 0.05) / (0 + 0.05) = 21, and 4.5 is the usual
  // minimum for normal text.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(LayoutTest, ResultFieldsReadWithEnoughContrastAndStayNonEditable) {
  // Compare and both density calculations fill every result field before its colours are judged.
  Compare(QStringLiteral("a b c d"), QStringLiteral("a b c x"), 1);
  CalculateDensity(window->Pane1(), QStringLiteral("b"));
  CalculateDensity(window->Pane2(), QStringLiteral("c"));
  for (const char* name :
       {"edtDuplicate", "edtDensPerc1", "edtDensTotal1", "edtDensPerc2", "edtDensTotal2"}) {
    auto* field = Control<NumericField>(name);
    field->ensurePolished();
    EXPECT_TRUE(field->isReadOnly()) << name;
    EXPECT_FALSE(field->isEnabled()) << name;  // takes neither focus nor typing
    // The fields are disabled, so the Disabled colour group is the one actually drawn.
    const QPalette::ColorGroup group = field->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor text = field->palette().color(group, QPalette::Text);
    const QColor ground = field->palette().color(group, field->backgroundRole());
    EXPECT_GE(Contrast(text, ground), 4.5)
        << name << ": " << text.name().toStdString() << " on " << ground.name().toStdString();
    // The colours drawn are the ones the palette gives: the middle of the field left of the
    // text is its background, and its darkest pixel reads against it.
    const QImage image = field->grab().toImage();
    const QColor drawnGround = image.pixelColor(image.width() - 4, image.height() / 2);
    EXPECT_EQ(drawnGround, ground) << name;
    QColor darkest = drawnGround;
    for (int y = 0; y < image.height(); ++y) {
      // Two pixels at each side are skipped so the frame does not count as text.
      for (int x = 2; x < image.width() - 2; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (Luminance(c) < Luminance(darkest)) darkest = c;
      }
    }
    EXPECT_GE(Contrast(darkest, drawnGround), 4.5) << name << ": " << darkest.name().toStdString();
  }
  // The duplicate percentage is shown in bold, while the density fields are not.
  EXPECT_TRUE(Duplicate()->font().bold());
  EXPECT_FALSE(Control<NumericField>("edtDensPerc1")->font().bold());
}

// ---- Item: the spin field shows its arrows
// -------------------------------------------------------

TEST_F(LayoutTest, MinimumSpinFieldShowsBothArrows) {
  auto* spin = Control<QSpinBox>("minNumWords");
  // Builds the same style option the spin box would paint with, so the style reports where its up
  // and down buttons lie.
  QStyleOptionSpinBox option;
  option.initFrom(spin);
  option.subControls = QStyle::SC_All;
  option.buttonSymbols = spin->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  option.frame = spin->hasFrame();
  const QImage image = spin->grab().toImage();
  for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
    const QRect button = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, part, spin);
    ASSERT_TRUE(button.isValid());
    // Each button must be at least 9 pixels wide to hold a visible arrow.
    ASSERT_GE(button.width(), 9);
    int dark = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
      for (int x = button.left(); x <= button.right(); ++x) {
        // Pixels are counted only inside the grabbed image; those with a gray value under 110
        // count as arrow.
        if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 110) ++dark;
      }
    }
    // At least 4 dark pixels per button means an arrow was drawn there.
    EXPECT_GE(dark, 4) << (part == QStyle::SC_SpinBoxUp ? "up" : "down");
  }
}

}  // namespace
}  // namespace vellora::test
