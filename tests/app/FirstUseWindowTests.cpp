// The window as a new user meets it: typing never continues a highlight, a changed text empties
// the duplicate share, results read clearly, failures of Check Updates and of the links are told,
// the spin field shows its arrows, Compare and keyword density leave the view where it helps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>

#include "AddressOpening.h"
#include "BrowserOpening.h"
#include "LiveUpdate.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double Luminance(const QColor& colour) {
  // Turns one sRGB channel in [0, 1] into linear light: values up to 0.03928 are divided by 12.92
  // and larger ones follow the 2.4 power curve. So 0 stays 0 and 1 stays 1.
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white gives 1.0 and black gives 0.0. Green weighs most, so a pure
  // green reads far lighter than a pure blue.
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// The order of the arguments does not matter, because the lighter luminance always goes on top.
// The result runs from 1 for two equal colours up to 21 for black on white: (1 + 0.05) / (0 +
// 0.05) = 21.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// True when text typed at the pane's caret would be plain black on white.
::testing::AssertionResult InsertionIsPlain(ArticlePane& pane) {
  // currentCharFormat is the format that the next typed character will get, so this checks what
  // the user will see before anything is typed.
  const QTextCharFormat format = pane.Edit()->currentCharFormat();
  // A background brush that is not set counts as white, as does an explicit white. Either way no
  // highlight colour will come with the next character.
  const bool whiteGround = format.background().style() == Qt::NoBrush ||
                           format.background().color() == QColor(Qt::white);
  const bool blackText = format.foreground().style() == Qt::NoBrush ||
                         format.foreground().color() == QColor(Qt::black);
  // A weight above Normal would carry bold over from a match. The failure message gives all three
  // values, so a failing step shows which part leaked.
  if (whiteGround && blackText && format.fontWeight() <= QFont::Normal) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "background " << format.background().color().name().toStdString() << ", text "
         << format.foreground().color().name().toStdString() << ", weight " << format.fontWeight();
}

// The fixture drives the window through its named controls, found by Control<> from WindowTest,
// much as a user would. Each test gets the window as the base fixture sets it up.
class FirstUseTest : public WindowTest {
 protected:
  // click() emits the same clicked signal as a mouse press, so the window's real handler runs.
  void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
  // The pane is picked by address: Pane1 gets the controls ending in 1. Every other pane gets
  // those ending in 2.
  void Density(ArticlePane& pane, const QString& keyword) {
    const bool first = &pane == &window->Pane1();
    Control<QLineEdit>(first ? "edtKw1" : "edtKw2")->setText(keyword);
    Click(first ? "btnCalculateKwDensity1" : "btnCalculateKwDensity2");
  }
  // Both texts are set before the minimum is set, and Compare is clicked last. The comparison
  // therefore sees both texts and that minimum. A minimum of 1 lets single shared words count as
  // matches.
  void Compare(const QString& a1, const QString& a2, int minimum = 1) {
    Type(window->Pane1(), a1);
    Type(window->Pane2(), a2);
    Control<QSpinBox>("minNumWords")->setValue(minimum);
    Click("btnCompareEx");
  }
  // Types text at the caret as a user does.
  void KeyIn(ArticlePane& pane, const QString& text) { QTest::keyClicks(pane.Edit(), text); }
  // This is the field that shows the duplicate share after Compare. The tests read its text,
  // whether it shows nothing, and its tooltip.
  NumericField* Duplicate() { return Control<NumericField>("edtDuplicate"); }
};

// ---- Item: the insertion format never carries a highlight -------------------------------------

TEST_F(FirstUseTest, DeleteAllAfterKeywordDensityLeavesPlainTyping) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("apple pie and apple"));
  Density(pane, QStringLiteral("apple"));
  ASSERT_EQ(BackgroundAt(pane, 0), 0x00FFFF);  // highlighted yellow
  pane.Select(19, 0);                          // right after the last occurrence
  Click("btnClear1");
  EXPECT_TRUE(InsertionIsPlain(pane));
  // After Delete All the pane is empty, so the typed "new" is the whole text. This is why
  // positions 0 to 2 are the ones checked.
  KeyIn(pane, QStringLiteral("new"));
  ASSERT_EQ(pane.Text(), u"new");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(BackgroundAt(pane, i), NoHighlight) << i;
    EXPECT_FALSE(BoldAt(pane, i)) << i;
  }
}

// All four steps use pane 2 in turn. Each one sets the pane's text again, so what the step before
// left in the pane has no effect on its result.
TEST_F(FirstUseTest, EachCommandLeavesAPlainInsertionFormat) {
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
         Density(pane, QStringLiteral("two"));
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
         Density(pane, QStringLiteral("three"));
         // In "one two three. one two three.", position 13 lies just after the first "three",
         // which the step before has highlighted. So the clear command runs with the caret
         // touching a highlight.
         pane.Select(13, 0);
         Click("btnClearH2");
       }},
      {"delete all",
       [&] {
         Type(pane, text);
         Density(pane, QStringLiteral("one"));
         // Position 3 is just after the first "one", which is highlighted by the density call
         // above.
         pane.Select(3, 0);
         Click("btnClear2");
       }},
  };
  for (const Step& step : steps) {
    step.run();
    // The step's name goes into the message, so a failure says which command left the format
    // behind.
    EXPECT_TRUE(InsertionIsPlain(pane)) << step.name;
    EXPECT_EQ(pane.SelLength(), 0) << step.name;
  }
}

// In "red apple pie", "apple" takes positions 4 to 8. Position 9 is the space after it, so the
// typed "s" lands right against the highlight.
TEST_F(FirstUseTest, TypingRightAfterAKeywordHighlightIsPlain) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("red apple pie"));
  Density(pane, QStringLiteral("apple"));
  ASSERT_EQ(BackgroundAt(pane, 8), 0x00FFFF);
  pane.Select(9, 0);  // just after "apple"
  KeyIn(pane, QStringLiteral("s"));
  ASSERT_EQ(pane.Text(), u"red apples pie");
  EXPECT_EQ(BackgroundAt(pane, 9), NoHighlight);
  EXPECT_EQ(BackgroundAt(pane, 8), 0x00FFFF);  // the occurrence itself stays highlighted
}

// Both texts are the same, so all of pane 2 matches. Position 15 is the last "a" of "gamma", and
// 16 is the end of the 16-character text.
TEST_F(FirstUseTest, TypingRightAfterACompareHighlightIsPlain) {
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
  // This Return goes in at 18, the end of "alpha beta gamma x", so the "y" typed after it lands at
  // 19 on a new line.
  QTest::keyClick(pane.Edit(), Qt::Key_Return);
  KeyIn(pane, QStringLiteral("y"));
  ASSERT_EQ(pane.Text(), u"alpha beta gamma x\ny");
  EXPECT_EQ(BackgroundAt(pane, 19), NoHighlight);
  EXPECT_FALSE(BoldAt(pane, 19));
}

// Select(6, 4) covers "beta" (positions 6 to 9). One undo has to bring the whole word back. That
// shows the removal and the plain "B" were recorded as a single edit.
TEST_F(FirstUseTest, TypingOverAHighlightedSelectionIsPlainAndOneUndoStep) {
  Compare(QStringLiteral("alpha beta gamma"), QStringLiteral("alpha beta gamma"));
  ArticlePane& pane = window->Pane1();
  pane.Select(6, 4);  // "beta", highlighted
  KeyIn(pane, QStringLiteral("B"));
  ASSERT_EQ(pane.Text(), u"alpha B gamma");
  EXPECT_EQ(BackgroundAt(pane, 6), NoHighlight);
  EXPECT_FALSE(BoldAt(pane, 6));
  pane.Edit()->undo();
  EXPECT_EQ(pane.Text(), u"alpha beta gamma");
}

// The caret at 9 sits just after "apple", so the pasted "XY" fills positions 9 and 10. Both must
// come without the keyword background.
TEST_F(FirstUseTest, PastingRightAfterAHighlightIsPlain) {
  ArticlePane& pane = window->Pane1();
  Type(pane, QStringLiteral("red apple pie"));
  Density(pane, QStringLiteral("apple"));
  pane.Select(9, 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
  pane.Edit()->setFocus();
  QTest::keyClick(pane.Edit(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(pane.Text(), u"red appleXY pie");
  EXPECT_EQ(BackgroundAt(pane, 9), NoHighlight);
  EXPECT_EQ(BackgroundAt(pane, 10), NoHighlight);
}

// ---- Item: a changed text empties the duplicate share ----------------------------------------

struct ChangeCase {
  const char* name;
  // A case gets both the fixture and the window. It can then call window slots directly or use
  // fixture helpers and members, such as the temporary folder.
  std::function<void(FirstUseTest&, TfrmMain&)> change;
};

// gtest calls this to print a parameter in messages. A case then shows up by its name rather than
// as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

// The using declarations make KeyIn and Type public here. That lets the case lambdas, which
// receive a FirstUseTest& and cast it, call them. files gives the Import cases a folder that lasts
// for the whole test.
class StaleShare : public FirstUseTest, public ::testing::WithParamInterface<ChangeCase> {
 public:
  using FirstUseTest::KeyIn;
  using FirstUseTest::Type;
  QTemporaryDir files;
};

TEST_P(StaleShare, AnyChangeOfEitherPaneEmptiesTheShare) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  // With a minimum of 3, Article 2 has 9 words. Of these, "quick brown fox jumps over" (5) and
  // "lazy dog" (2) match, and 7 of 9 is 77.8%, shown as 78.
  ASSERT_EQ(Duplicate()->text(), QStringLiteral("78"));
  // Each change runs after a finished Compare. The share must then go blank, and the tooltip must
  // change to say the texts changed.
  GetParam().change(*this, *window);
  EXPECT_TRUE(Duplicate()->text().isEmpty());
  EXPECT_TRUE(Duplicate()->ShowsNothing());
  EXPECT_EQ(Duplicate()->toolTip(), QString::fromLatin1(kChangedTextsHint));
  // The next Compare shows the share of the texts as they are now, when both have text.
  Click("btnCompareEx");
  // Delete All leaves one pane empty, so the next Compare has nothing to show. Every other case
  // still has text in both panes and must get a fresh share and a new tooltip.
  const bool bothHaveText = !window->Pane1().Text().empty() && !window->Pane2().Text().empty();
  EXPECT_EQ(Duplicate()->text().isEmpty(), !bothHaveText);
  EXPECT_NE(Duplicate()->toolTip(), QString::fromLatin1(kChangedTextsHint));
}

// A failed open is recorded as a non-fatal expectation and the path is still returned. The import
// that follows would then fail on its own.
QString WriteFile(QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile file(dir.filePath(QString::fromLatin1(name)));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return file.fileName();
}

// Each case becomes its own test, named by the generator at the end of this block.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaleShare,
    ::testing::Values(
        ChangeCase{"DeleteAll1", [](FirstUseTest&, TfrmMain& w) { w.btnClear1Click(); }},
        ChangeCase{"DeleteAll2", [](FirstUseTest&, TfrmMain& w) { w.btnClear2Click(); }},
        ChangeCase{"Typing1",
                   [](FirstUseTest& t, TfrmMain& w) {
                     // Position 3 is just after "The" in pane 1, so the typed "x" changes the text
                     // inside the first word.
                     w.Pane1().Select(3, 0);
                     static_cast<StaleShare&>(t).KeyIn(w.Pane1(), QStringLiteral("x"));
                   }},
        ChangeCase{"Typing2",
                   [](FirstUseTest& t, TfrmMain& w) {
                     // The key goes in at wherever Compare left pane 2's caret. Any insertion
                     // counts as a change.
                     static_cast<StaleShare&>(t).KeyIn(w.Pane2(), QStringLiteral("y"));
                   }},
        ChangeCase{"Backspace2",
                   [](FirstUseTest&, TfrmMain& w) {
                     // Backspace removes the character before position 5 in pane 2.
                     w.Pane2().Select(5, 0);
                     QTest::keyClick(w.Pane2().Edit(), Qt::Key_Backspace);
                   }},
        ChangeCase{"Paste1",
                   [](FirstUseTest&, TfrmMain& w) {
                     // The clipboard is filled first, so the paste command has this text to
                     // insert.
                     QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
                     w.mnuPasteClick();
                   }},
        ChangeCase{"Import1",
                   [](FirstUseTest& t, TfrmMain& w) {
                     auto& test = static_cast<StaleShare&>(t);
                     const QString path = WriteFile(test.files, "a.txt", "imported text");
                     // The chooser is replaced by a lambda that returns the file just written. No
                     // dialog opens, and the import reads known content.
                     w.SetFileChooser([path](QFileDialog&) { return path; });
                     w.btnImport1Click();
                   }},
        ChangeCase{"Import2",
                   [](FirstUseTest& t, TfrmMain& w) {
                     auto& test = static_cast<StaleShare&>(t);
                     const QString path = WriteFile(test.files, "b.txt", "other text");
                     w.SetFileChooser([path](QFileDialog&) { return path; });
                     w.btnImport2Click();
                   }},
        ChangeCase{"Cut2",
                   [](FirstUseTest&, TfrmMain& w) {
                     // Select(0, 2) covers "A " at the start of pane 2, and cut removes it from
                     // the text.
                     w.Pane2().Select(0, 2);
                     w.Pane2().Edit()->cut();
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Clearing highlights, running keyword density and moving the minimum all leave both texts as they
// were. The share from the first Compare, 78, must therefore stay.
TEST_F(FirstUseTest, CommandsThatKeepTheTextsKeepTheShare) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  Click("btnClearH1");
  Density(window->Pane2(), QStringLiteral("fox"));
  Control<QSpinBox>("minNumWords")->setValue(4);
  EXPECT_EQ(Duplicate()->text(), QStringLiteral("78"));
}

TEST_F(FirstUseTest, CompareThatFindsNothingSaysSo) {
  // With no word in common, the share is "0" rather than blank. The tooltip names the minimum that
  // was used.
  Compare(QStringLiteral("x y z"), QStringLiteral("a b c"), 2);
  EXPECT_EQ(Duplicate()->text(), QStringLiteral("0"));
  EXPECT_EQ(Duplicate()->toolTip(),
            QStringLiteral("Compare found no matching parts of at least 2 Word(s)."));
  // "a", "b" and "c" match, but Article 2's "x" does not, so 3 of its 4 words are in matching
  // parts.
  Compare(QStringLiteral("a b c d"), QStringLiteral("a b c x"), 1);
  EXPECT_EQ(Duplicate()->toolTip(),
            QStringLiteral("3 of the 4 words of Article 2 are in matching parts."));
  // An empty Article 1 leaves nothing to compare, which gets a hint of its own.
  Type(window->Pane1(), QString());
  Click("btnCompareEx");
  EXPECT_EQ(Duplicate()->toolTip(), QString::fromLatin1(kNothingToCompareHint));
}

// ---- Item: result fields read clearly -----------------------------------------------------------

TEST_F(FirstUseTest, ResultFieldsReadWithEnoughContrastAndStayNonEditable) {
  Compare(QStringLiteral("a b c d"), QStringLiteral("a b c x"), 1);
  Density(window->Pane1(), QStringLiteral("b"));
  Density(window->Pane2(), QStringLiteral("c"));
  for (const char* name :
       {"edtDuplicate", "edtDensPerc1", "edtDensTotal1", "edtDensPerc2", "edtDensTotal2"}) {
    auto* field = Control<NumericField>(name);
    // Polishing applies the style before the palette is read. Otherwise the colours checked might
    // not be the ones drawn.
    field->ensurePolished();
    EXPECT_TRUE(field->isReadOnly()) << name;
    EXPECT_FALSE(field->isEnabled()) << name;  // takes neither focus nor typing
    // The colour group follows the enabled state, so these disabled fields are judged by their
    // Disabled colours.
    const QPalette::ColorGroup group = field->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor text = field->palette().color(group, QPalette::Text);
    const QColor ground = field->palette().color(group, field->backgroundRole());
    // 4.5 to 1 is the guidelines' minimum contrast for normal-size text.
    EXPECT_GE(Contrast(text, ground), 4.5)
        << name << ": " << text.name().toStdString() << " on " << ground.name().toStdString();
    // The colours drawn are the ones the palette gives: the middle of the field left of the
    // text is its background, and its darkest pixel reads against it.
    const QImage image = field->grab().toImage();
    // The sample is taken 4 pixels in from the right edge, at mid height. It must equal the
    // palette background, which shows the palette colours are the ones painted.
    const QColor drawnGround = image.pixelColor(image.width() - 4, image.height() / 2);
    EXPECT_EQ(drawnGround, ground) << name;
    QColor darkest = drawnGround;
    // Two columns at each side are skipped, so a dark frame line is not taken for text.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 2; x < image.width() - 2; ++x) {
        const QColor c = image.pixelColor(x, y);
        // The darkest pixel by luminance stands for the text. With no text drawn it stays the
        // background, and the contrast is 1, which fails the check.
        if (Luminance(c) < Luminance(darkest)) darkest = c;
      }
    }
    EXPECT_GE(Contrast(darkest, drawnGround), 4.5) << name << ": " << darkest.name().toStdString();
  }
  // Of the result fields, the duplicate share is bold. The density fields are not.
  EXPECT_TRUE(Duplicate()->font().bold());
  EXPECT_FALSE(Control<NumericField>("edtDensPerc1")->font().bold());
}

// ---- Item: the spin field shows its arrows
// -------------------------------------------------------

TEST_F(FirstUseTest, MinimumSpinFieldShowsBothArrows) {
  // The option is filled in as the spin box would fill it, with both steps enabled. The style then
  // places both arrow buttons where it would draw them.
  auto* spin = Control<QSpinBox>("minNumWords");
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
    // A button narrower than 9 pixels would have no room for a visible arrow.
    ASSERT_GE(button.width(), 9);
    int dark = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
      for (int x = button.left(); x <= button.right(); ++x) {
        // The contains check skips any part of a button rectangle that falls outside the grabbed
        // image. Only pixels darker than gray 110 count as arrow ink.
        if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 110) ++dark;
      }
    }
    // Four dark pixels are enough to show that something was drawn in the button.
    EXPECT_GE(dark, 4) << (part == QStyle::SC_SpinBoxUp ? "up" : "down");
  }
}

// ---- Item: links tell when no browser can be started -------------------------------------------

// Answers the modal message box that appears with OK, keeping its text and whether the user can
// select that text.
class BoxReader {
 public:
  // A 10 ms timer keeps looking for a modal message box. It records each box's text and whether
  // the text can be selected, then accepts the box so the modal call returns and the test goes on.
  // The reader has to exist before the action that opens the box.
  BoxReader() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Only a QMessageBox counts. Any other modal widget is left open.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.append(box->text());
        selectable.append(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        box->accept();
      }
    });
    timer_.start(10);
  }
  QStringList texts;
  QList<bool> selectable;

 private:
  QTimer timer_;
};

// No browser to be found: an empty search path and no browser named in the environment.
class NoBrowser {
 public:
  // Both the value and whether each variable was set are saved. Variables that were unset can then
  // be unset again, rather than left holding an empty value.
  NoBrowser() {
    for (const char* name : {"PATH", "BROWSER", "DEFAULT_BROWSER"}) {
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    // PATH points at a new empty folder, so no browser program can be found through it.
    qputenv("PATH", QFile::encodeName(empty_.path()));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
  }
  // The destructor body runs before the members are destroyed. So PATH is restored before the
  // empty folder is removed.
  ~NoBrowser() {
    for (const Saved& s : saved_) {
      if (s.set) {
        qputenv(s.name, s.value);
      } else {
        qunsetenv(s.name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QTemporaryDir empty_;
  std::vector<Saved> saved_;
};

// Four routes open addresses: the help button, the money button, a banner click and the link
// label. Each must tell which address failed, and in this order.
TEST_F(FirstUseTest, LinksWithoutABrowserSayWhichAddressCouldNotBeOpened) {
  NoBrowser noBrowser;
  // The real opener is used here, so the failure comes from the environment having no browser.
  window->Online().openURL = OpenURLInBrowser;  // the real desktop opener
  BrandSettings.AppHelpURL = "https://help.example.com/vellora";
  BrandSettings.AffiliateURL = "https://money.example.com/?id=7";
  BrandSettings.BannerClickURL = "https://banner.example.com/";
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  Click("btnMakeMoney");
  window->imgBannerClick();
  auto* link = Control<QLabel>("lblLink1URL");
  // With external links off, the label hands a link to the window's handler rather than opening it
  // through Qt.
  ASSERT_FALSE(link->openExternalLinks());
  // The signal is emitted as a click on the link would emit it.
  emit link->linkActivated(QStringLiteral("https://www.example.com/"));
  const QStringList expected = {
      UnopenedAddressText("https://help.example.com/vellora"),
      UnopenedAddressText("https://money.example.com/?id=7"),
      UnopenedAddressText("https://banner.example.com/"),
      UnopenedAddressText("https://www.example.com/"),
  };
  EXPECT_EQ(boxes.texts, expected);
  EXPECT_TRUE(boxes.texts.value(0).startsWith(QString::fromLatin1(kNoBrowserMessage)));
  EXPECT_TRUE(boxes.texts.value(0).endsWith(QStringLiteral("\nhttps://help.example.com/vellora")));
  // All four texts must be selectable, so the user can copy the address that failed.
  EXPECT_EQ(boxes.selectable, QList<bool>(4, true));
}

TEST_F(FirstUseTest, HelpWithoutAnAddressSaysThereIsNone) {
  // With an empty help address, the window reports that there is no address rather than trying to
  // open it.
  window->Online().openURL = OpenURLInBrowser;
  BrandSettings.AppHelpURL.clear();
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(kNoAddressMessage)});
}

TEST_F(FirstUseTest, AnOpenedAddressShowsNoMessage) {
  std::vector<std::string> opened;
  // This opener records each address and reports success. With that result no message box may
  // appear.
  window->Online().openURL = [&opened](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  BrandSettings.AppHelpURL = "https://help.example.com/";
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  EXPECT_EQ(opened, std::vector<std::string>{"https://help.example.com/"});
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// ---- Item: Check Updates tells a failed check --------------------------------------------------

TEST_F(FirstUseTest, CheckUpdatesWithTheServerUnreachableSaysTheCheckFailed) {
  BoxReader boxes;
  // Exactly one box is expected. Its text must start with the failure text, the base address, the
  // update file name and ": ", which rules out the message that says there are no updates.
  Click("bsSkinSpeedButton1");
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString expectedStart = QString::fromLatin1(kUpdateCheckFailedStart) +
                                QString::fromStdString(ClosedUpdateBaseURL()) +
                                QString::fromLatin1(kUpdateInfoFileName) + QStringLiteral(": ");
  EXPECT_TRUE(boxes.texts[0].startsWith(expectedStart)) << boxes.texts[0].toStdString();
  EXPECT_NE(boxes.texts[0], QString::fromLatin1(kNoUpdatesMessage));
}

// ---- Item: the view stays where it helps ------------------------------------------------------

QString LongText(int paragraphs) {
  // Each paragraph is one line. With a three-digit number a line is 67 characters plus its line
  // break. There is no break after the last line.
  QStringList lines;
  for (int i = 0; i < paragraphs; ++i) {
    lines << QStringLiteral("Paragraph %1 tells of the river, the hills and the long road home.")
                 .arg(i);
  }
  return lines.join(QLatin1Char('\n'));
}

int TopPosition(ArticlePane& pane) {
  // The document position at the top-left of the viewport is the first character in view.
  return pane.Edit()->cursorForPosition(QPoint(0, 0)).position();
}

TEST_F(FirstUseTest, CompareKeepsThePartOfEachPaneThatWasInView) {
  const QString text = LongText(600);
  Type(window->Pane1(), text);
  Type(window->Pane2(), text);
  // Events are processed so the layout is done and the scroll bar's maximum is known before it is
  // used.
  QApplication::processEvents();
  struct Seen {
    int top;
    int caret;
  };
  std::vector<Seen> before;
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    QScrollBar* bar = pane->Edit()->verticalScrollBar();
    // A maximum above 1000 makes sure the middle of the text is far from the start.
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const int top = TopPosition(*pane);
    pane->Select(top + 10, 0);
    // Moving the caret can scroll the view, so the bar is set again. This keeps the caret in view
    // and the top where it was.
    bar->setValue(bar->maximum() / 2);  // the caret in view, the view unchanged
    before.push_back({TopPosition(*pane), pane->SelStart()});
  }
  Click("btnCompareEx");
  QApplication::processEvents();
  // Bold at position 0 shows that Compare ran and rebuilt the text.
  ASSERT_TRUE(BoldAt(window->Pane1(), 0));  // the whole text is now highlighted and bold
  int i = 0;
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    const int top = TopPosition(*pane);
    // The same line of text stands at the top: its first position moved by less than a line.
    EXPECT_NEAR(top, before[i].top, 70) << i;
    // A top above 1000 rules out a view reset to the start of the text.
    EXPECT_GT(top, 1000) << i;
    EXPECT_EQ(pane->SelStart(), before[i].caret) << i;
    ++i;
  }
}

TEST_F(FirstUseTest, KeywordDensityShowsTheFirstOccurrenceWithNothingSelected) {
  QString text = LongText(400);
  // "Paragraph 150 " is 14 characters long, so the first needle starts at first + 14. The second
  // needle goes in later in the text and does not move that index.
  const int first = text.indexOf(QStringLiteral("Paragraph 150 "));
  text.replace(QStringLiteral("Paragraph 150 "), QStringLiteral("Paragraph 150 needle "));
  text.replace(QStringLiteral("Paragraph 390 "), QStringLiteral("Paragraph 390 needle "));
  ArticlePane& pane = window->Pane2();
  Type(pane, text);
  Density(pane, QStringLiteral("needle"));
  // Two needles were inserted, so the total must be 2.
  ASSERT_EQ(Control<NumericField>("edtDensTotal2")->text(), QStringLiteral("2"));
  EXPECT_EQ(pane.SelLength(), 0);
  const int needle = first + 14;
  EXPECT_EQ(pane.SelStart(), needle);
  QTextCursor at(pane.Edit()->document());
  at.setPosition(needle);
  const QRect shown = pane.Edit()->cursorRect(at);
  // The cursor rectangle of the first needle lies inside the viewport, which shows the view was
  // scrolled to that occurrence.
  EXPECT_TRUE(pane.Edit()->viewport()->rect().contains(shown)) << shown.y();
  EXPECT_TRUE(InsertionIsPlain(pane));
}

// ---- Item: the open dialog --------------------------------------------------------------------

TEST_F(FirstUseTest, OpenDialogStartsInTheDocumentsAndShowsItsSideBarWhole) {
  auto* dialog = Control<QFileDialog>("bsSkinOpenDialog1");
  // The dialog must open in the folder that FirstImportFolder gives.
  EXPECT_EQ(dialog->directory().absolutePath(), QDir(FirstImportFolder()).absolutePath());
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // The side bar is found by its object name "sidebar" inside the dialog.
  auto* sideBar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  ASSERT_NE(sideBar, nullptr);
  ASSERT_GT(sideBar->model()->rowCount(), 0);
  int widest = 0;
  // The widest size hint over all rows is the width an entry needs. A narrower viewport would cut
  // entries off.
  for (int row = 0; row < sideBar->model()->rowCount(); ++row) {
    widest = std::max(widest, sideBar->sizeHintForIndex(sideBar->model()->index(row, 0)).width());
  }
  EXPECT_GE(sideBar->viewport()->width(), widest);
  dialog->hide();
}

}  // namespace
}  // namespace vellora::test
