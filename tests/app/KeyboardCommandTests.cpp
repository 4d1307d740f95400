// Every command of the main page can be given from the keyboard: its shortcut works wherever the
// focus is, its tool tip names the key, each button has an access key, and Tab passes over the
// fields that only show results. Key events only.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include "CommandKeys.h"
#include "FImportAddress.h"
#include "FLibrary.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Drives the main window through real key presses and checks four things: each Ctrl shortcut runs
// its command on the right article, the buttons' tool tips and access keys name those keys, twin
// buttons share an access key, and Tab skips read-only fields. SetUp activates the window first,
// because shortcut and access-key events reach only the active window. Press then moves the focus
// into Article 1's editor before sending the key, so a passing shortcut proves it works away from
// the button that owns it. File choosers and the address dialog are swapped for lambdas, so
// commands that would open a modal dialog return at once with a set answer.
class KeyboardCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Activation is asked for and then awaited; if the window never becomes active, the ASSERT
    // stops the test here instead of letting every key press go nowhere.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Presses the key with the focus in Article 1's pane, where the user mostly is.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    window->Pane1().Edit()->setFocus();
    // The default modifier is Ctrl, so Press(Qt::Key_O) sends Ctrl+O and callers add Shift only
    // for the Article 2 variants.
    QTest::keyClick(window->Pane1().Edit(), key, modifiers);
    // Lets the work queued by the shortcut finish before the caller checks the result.
    QApplication::processEvents();
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; if opening
  // fails, the path is still returned and the test goes on to fail on the missing content.
  QString WriteFile(const QString& name, const QByteArray& content) {
    const QString path = files_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  // Holds the import sources and the library file; the folder and everything in it are removed
  // when the fixture is destroyed.
  QTemporaryDir files_;
};

TEST_F(KeyboardCommands, CtrlReturnCompares) {
  Type(window->Pane1(), QStringLiteral("the same words stand here"));
  Type(window->Pane2(), QStringLiteral("the same words stand here"));
  // Precondition: the duplicate field must not already show 100 before the press, so the 100
  // afterwards can only come from Ctrl+Return.
  ASSERT_TRUE(Duplicate()->text().isEmpty() || Duplicate()->Value() == 0);
  Press(Qt::Key_Return);
  EXPECT_EQ(Duplicate()->Value(), 100);
}

TEST_F(KeyboardCommands, CtrlOAndCtrlShiftOImportIntoEachArticle) {
  const QString first = WriteFile(QStringLiteral("first.txt"), "Text of the first file");
  const QString second = WriteFile(QStringLiteral("second.txt"), "Text of the second file");
  QStringList offered{first, second};
  // takeFirst hands out the paths in order: the first chooser call gets first.txt for Article 1
  // and the second gets second.txt for Article 2. An empty list at the end shows that each press
  // asked exactly once.
  window->SetFileChooser([&offered](QFileDialog&) { return offered.takeFirst(); });
  Press(Qt::Key_O);
  EXPECT_EQ(window->Pane1().Text(), u"Text of the first file");
  Press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->Pane2().Text(), u"Text of the second file");
  EXPECT_TRUE(offered.isEmpty());
}

TEST_F(KeyboardCommands, CtrlLAndCtrlShiftLOpenTheWebPageWindow) {
  int opened = 0;
  window->SetAddressDialogRunner([&opened](TfrmImportAddress&) {
    ++opened;
    // Rejecting ends the dialog without fetching anything, so the counter is the only effect of
    // each press.
    return static_cast<int>(QDialog::Rejected);
  });
  Press(Qt::Key_L);
  EXPECT_EQ(opened, 1);
  Press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(opened, 2);
}

TEST_F(KeyboardCommands, CtrlBOpensTheLibrary) {
  window->SetLibraryFile(std::filesystem::path(
      QFile::encodeName(files_.filePath(QStringLiteral("lib.sqlite"))).toStdString()));
  ASSERT_EQ(window->LibraryWindow(), nullptr);
  Press(Qt::Key_B);
  ASSERT_NE(window->LibraryWindow(), nullptr);
  EXPECT_TRUE(window->LibraryWindow()->isVisible());
  // Closed here so the library window does not outlive the test.
  window->LibraryWindow()->close();
}

TEST_F(KeyboardCommands, CtrlDAndCtrlShiftDDeleteAllOfEachArticleAndCtrlZBringsItBack) {
  Type(window->Pane1(), QStringLiteral("first article"));
  Type(window->Pane2(), QStringLiteral("second article"));
  // Ctrl+D must empty only Article 1; the check on Article 2 catches a shortcut that clears both.
  Press(Qt::Key_D);
  EXPECT_EQ(window->Pane1().Text(), u"");
  EXPECT_EQ(window->Pane2().Text(), u"second article");
  Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->Pane2().Text(), u"");
  // Press has just put the focus back in Article 1's editor, so Ctrl+Z undoes the deletion there
  // and the text returns.
  Press(Qt::Key_Z);
  EXPECT_EQ(window->Pane1().Text(), u"first article");
}

TEST_F(KeyboardCommands, CtrlRAndCtrlShiftRClearEachArticlesHighlighting) {
  // Comparing identical texts highlights both panes from offset 0, which gives each clear command
  // something to remove.
  Compare(QStringLiteral("one two three four"), QStringLiteral("one two three four"));
  ASSERT_NE(BackgroundAt(window->Pane1(), 0), NoHighlight);
  ASSERT_NE(BackgroundAt(window->Pane2(), 0), NoHighlight);
  Press(Qt::Key_R);
  EXPECT_EQ(BackgroundAt(window->Pane1(), 0), NoHighlight);
  EXPECT_NE(BackgroundAt(window->Pane2(), 0), NoHighlight);
  Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(BackgroundAt(window->Pane2(), 0), NoHighlight);
}

TEST_F(KeyboardCommands, CtrlGAndCtrlShiftGCalculateEachKeywordDensity) {
  Type(window->Pane1(), QStringLiteral("red fox and red hen and red cat"));
  Type(window->Pane2(), QStringLiteral("red fox"));
  Control<QLineEdit>("edtKw1")->setText(QStringLiteral("red"));
  Control<QLineEdit>("edtKw2")->setText(QStringLiteral("fox"));
  // "red" occurs 3 times in Article 1's text. Article 2 stays at 0 because Ctrl+G works only on
  // Article 1.
  Press(Qt::Key_G);
  EXPECT_EQ(Control<NumericField>("edtDensTotal1")->Value(), 3);
  EXPECT_EQ(Control<NumericField>("edtDensTotal2")->Value(), 0);
  Press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  // "fox" occurs once in "red fox".
  EXPECT_EQ(Control<NumericField>("edtDensTotal2")->Value(), 1);
}

TEST_F(KeyboardCommands, ShortcutsWorkFromTheKeywordFieldToo) {
  Type(window->Pane2(), QStringLiteral("words"));
  auto* keyword = Control<QLineEdit>("edtKw1");
  keyword->setFocus();
  // The focus is in a plain line edit, not an article editor, yet Ctrl+Shift+D still empties
  // Article 2, which shows the shortcut belongs to the whole window.
  QTest::keyClick(keyword, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->Pane2().Text(), u"");
}

TEST_F(KeyboardCommands, EveryCommandsToolTipNamesItsKey) {
  const std::vector<std::pair<const char*, QString>> keys = {
      {"btnCompareEx", QStringLiteral("Ctrl+Return")},
      {"btnLibrary", QStringLiteral("Ctrl+B")},
      {"btnImport1", QStringLiteral("Ctrl+O")},
      {"btnImport2", QStringLiteral("Ctrl+Shift+O")},
      {"btnImportAddress1", QStringLiteral("Ctrl+L")},
      {"btnClear2", QStringLiteral("Ctrl+Shift+D")},
      {"btnClearH1", QStringLiteral("Ctrl+R")},
      {"btnCalculateKwDensity2", QStringLiteral("Ctrl+Shift+G")}};
  for (const auto& [name, key] : keys) {
    // Both sides are turned into the platform's native text, so the check holds where the tool tip
    // shows key symbols instead of "Ctrl+".
    const QString shown = QKeySequence(key).toString(QKeySequence::NativeText);
    // The tool tip only has to contain the key; it may say more around it.
    EXPECT_TRUE(Control<QAbstractButton>(name)->toolTip().contains(shown))
        << name << ": " << Control<QAbstractButton>(name)->toolTip().toStdString();
  }
}

TEST_F(KeyboardCommands, EveryButtonHasItsOwnAccessKeyAndTwinsShareOne) {
  // Maps each access-key letter to the first button that claimed it, so a second claim is reported
  // together with its owner.
  QMap<QChar, QString> owners;
  for (const char* name :
       {"btnCompareEx", "btnMakeMoney", "btnAbout", "btnLibrary", "btnImport1", "btnImportAddress1",
        "btnClearH1", "btnClear1", "btnCalculateKwDensity1"}) {
    // mnemonic returns the Alt+letter sequence marked with & in the caption, or an empty sequence
    // when the caption has none.
    const QKeySequence key = QKeySequence::mnemonic(Control<QAbstractButton>(name)->text());
    ASSERT_FALSE(key.isEmpty()) << name;
    // Lower-cased so that &D and &d count as the same key.
    const QChar letter = QChar(key[0].key()).toLower();
    EXPECT_FALSE(owners.contains(letter))
        << name << " shares its key with " << owners[letter].toStdString();
    owners.insert(letter, QString::fromLatin1(name));
  }
  // The twins carry identical captions and therefore the same access key, which is why only
  // Article 1's buttons are in the list above.
  EXPECT_EQ(Control<QAbstractButton>("btnImport1")->text(),
            Control<QAbstractButton>("btnImport2")->text());
  // Report and Print keep their own shortcuts.
  EXPECT_EQ(Control<QAbstractButton>("btnReport")->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_EQ(Control<QAbstractButton>("btnPrint")->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+P")));
  // The captions read as designed.
  EXPECT_EQ(CaptionWithoutAccessKey(Control<QAbstractButton>("btnClear1")->text()),
            QStringLiteral("Delete All"));
}

TEST_F(KeyboardCommands, TheAccessKeyOfDeleteAllEmptiesArticleOneAndReportKeepsCtrlS) {
  Type(window->Pane1(), QStringLiteral("some text"));
  const QKeySequence key = QKeySequence::mnemonic(Control<QAbstractButton>("btnClear1")->text());
  ASSERT_FALSE(key.isEmpty());
  Control<QLineEdit>("edtKw1")->setFocus();
  // Twin buttons share the key: the first press goes to one of them, the next to the other.
  const Qt::Key letter = static_cast<Qt::Key>(key[0].key());
  // With several buttons on one letter, Qt moves the focus among them instead of clicking, so the
  // first press only lands on one of the two Delete All buttons.
  QTest::keyClick(Control<QLineEdit>("edtKw1"), letter, Qt::AltModifier);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->objectName().startsWith(QLatin1String("btnClear"));
  }));
  QWidget* focus = QApplication::focusWidget();
  // If the first press landed on Article 2's button, one more press moves on to Article 1's.
  if (focus->objectName() != QLatin1String("btnClear1")) {
    QTest::keyClick(focus, letter, Qt::AltModifier);
    QApplication::processEvents();
  }
  ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnClear1"));
  // Space clicks the focused button, which is how the access key's target is triggered here.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(ProcessEventsUntil([&] { return window->Pane1().Text().empty(); }));

  // The report's own shortcut outlives the access key its button got.
  Compare(QStringLiteral("one two three"), QStringLiteral("one two three"));
  int asked = 0;
  window->SetFileChooser([&asked](QFileDialog&) {
    ++asked;
    // An empty path stands for a cancelled choice, so nothing is written and only the count of
    // requests is checked.
    return QString();
  });
  Press(Qt::Key_S);
  EXPECT_TRUE(ProcessEventsUntil([&] { return asked == 1; }));
}

TEST_F(KeyboardCommands, TabPassesOverEveryReadOnlyField) {
  window->Pane1().Edit()->setFocus();
  QSet<QString> visited;
  // A fixed 60 presses go round the focus chain; any read-only line edit that gets the focus
  // fails.
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
      EXPECT_FALSE(field->isReadOnly()) << focus->objectName().toStdString();
    }
    visited.insert(focus->objectName());
  }
  // The fields the user types in are on the way.
  EXPECT_TRUE(visited.contains(QStringLiteral("edtKw1")));
  EXPECT_TRUE(visited.contains(QStringLiteral("edtWords2")));
}

}  // namespace
}  // namespace vellora::test
