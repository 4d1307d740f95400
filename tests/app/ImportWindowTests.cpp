// Import into a pane from real files: plain text, RTF with its formatting, Word and OpenDocument
// files; cancelling; a failed import that keeps the pane's text; the shared dialog's folder.
#include <gtest/gtest.h>
#include <QListView>
#include <QTest>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include "ArticlePane.h"
#include "FMain.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// The folder of sample documents, built from the directory that VELLORA_TEST_DATA_DIR holds at
// compile time plus "/import".
QString SampleDir() {
  return QStringLiteral(VELLORA_TEST_DATA_DIR) + QStringLiteral("/import");
}

class ImportWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Stops the test if the temporary directory could not be created, since every Write relies on
    // it.
    ASSERT_TRUE(temp.isValid());
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = temp.filePath(name);
    // Creates any parent folders, so names such as "one/first.txt" or "my.docs/three.odt" can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Imports path into the pane of the given article as if the user had chosen it.
  QStringList Import(const QString& path, int article = 1) {
    // The path is captured by value, so the chooser stays valid after Import returns. The dialog
    // is never shown, and this path is what the user chose.
    window->SetFileChooser([path](QFileDialog&) { return path; });
    // The catcher is created before the click, so any message box the import opens is collected.
    // An empty list means the import reported nothing.
    ModalCatcher catcher;
    if (article == 1) {
      window->findChild<QPushButton*>(QStringLiteral("btnImport1"))->click();
    } else {
      // Article 2 calls the slot directly while article 1 clicks the button, so both routes are
      // tried.
      window->btnImport2Click();
    }
    return catcher.Texts();
  }

  QString Words(int article) {
    return Control<NumericField>(article == 1 ? "edtWords1" : "edtWords2")->text();
  }

  QTemporaryDir temp;
};

TEST_F(ImportWindowTest, TextFileArrivesAsPlainTextAndIsCounted) {
  // CRLF line ends arrive as LF. Five words: First, line., Second, line, here. The two lines give
  // two paragraphs.
  const QString path = Write(QStringLiteral("article.txt"), "First line.\r\nSecond line here.\r\n");
  EXPECT_TRUE(Import(path).isEmpty());
  EXPECT_EQ(window->Pane1().Text(), u"First line.\nSecond line here.\n");
  EXPECT_EQ(window->ArticleText1(), u"First line.\nSecond line here.\n");
  EXPECT_EQ(Words(1), QStringLiteral("5"));
  EXPECT_EQ(Control<NumericField>("edtParag1")->text(), QStringLiteral("2"));
}

TEST_F(ImportWindowTest, ImportedTextIsNormalised) {
  const QString path = Write(QStringLiteral("quotes.txt"), "don\xE2\x80\x99t\xC2\xA0stop");
  Import(path);
  // The escaped bytes come out as a plain apostrophe and a plain space, so two words are counted.
  EXPECT_EQ(window->Pane1().Text(), u"don't stop");
  EXPECT_EQ(Words(1), QStringLiteral("2"));
}

TEST_F(ImportWindowTest, RtfFileKeepsItsFormatting) {
  Import(SampleDir() + QStringLiteral("/features.rtf"));
  const std::u16string text = window->Pane1().Text();
  const auto bold = text.find(u"Bold words");
  const auto italic = text.find(u"italic words");
  ASSERT_NE(bold, std::u16string::npos);
  ASSERT_NE(italic, std::u16string::npos);
  // The format is read two characters into the run, inside it and away from its edge with the text
  // before it.
  EXPECT_TRUE(BoldAt(window->Pane1(), static_cast<int>(bold) + 2));
  EXPECT_TRUE(FormatAt(window->Pane1(), static_cast<int>(italic) + 2).fontItalic());
  // The italic run carries no bold, so the formats stay with their own runs.
  EXPECT_FALSE(BoldAt(window->Pane1(), static_cast<int>(italic) + 2));
  EXPECT_NE(text.find(u"Caf\u00E9"), std::u16string::npos);
  EXPECT_EQ(window->ArticleText1(), text);
  EXPECT_GT(Control<NumericField>("edtWords1")->Value(), 10);
}

TEST_F(ImportWindowTest, DocumentsWithThreeParagraphsGiveThreeLines) {
  // Every document goes into pane 1 in turn. Each import replaces the text, so every pass again
  // counts 6 words and 3 paragraphs.
  for (const char* name : {"three.docx", "three.odt", "three.rtf"}) {
    Import(SampleDir() + QLatin1Char('/') + QLatin1String(name));
    const std::u16string text = window->Pane1().Text();
    EXPECT_NE(text.find(u"First paragraph.\nSecond paragraph.\nThird paragraph."),
              std::u16string::npos)
        << name;
    EXPECT_EQ(Words(1), QStringLiteral("6")) << name;
    EXPECT_EQ(Control<NumericField>("edtParag1")->text(), QStringLiteral("3")) << name;
  }
}

TEST_F(ImportWindowTest, FolderNamedWithDocSendsAnOpenDocumentFileTheWordWay) {
  QFile sample(SampleDir() + QStringLiteral("/three.odt"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  // The copy sits in a folder whose name contains "doc". The import must still give the paragraphs
  // with no report.
  const QString path = Write(QStringLiteral("my.docs/three.odt"), sample.readAll());
  EXPECT_TRUE(Import(path).isEmpty());
  EXPECT_NE(window->Pane1().Text().find(u"First paragraph.\nSecond paragraph."),
            std::u16string::npos);
  EXPECT_EQ(Words(1), QStringLiteral("6"));
}

TEST_F(ImportWindowTest, OpenDocumentFileIsReadAsADocument) {
  EXPECT_TRUE(Import(SampleDir() + QStringLiteral("/three.odt")).isEmpty());
  EXPECT_NE(window->Pane1().Text().find(u"First paragraph.\nSecond paragraph.\nThird paragraph."),
            std::u16string::npos);
  EXPECT_EQ(Words(1), QStringLiteral("6"));
  EXPECT_EQ(window->ArticleText1(), window->Pane1().Text());
}

TEST_F(ImportWindowTest, FeatureDocumentsImportIntoPaneTwo) {
  for (const char* name : {"features.docx", "features.odt"}) {
    EXPECT_TRUE(Import(SampleDir() + QLatin1Char('/') + QLatin1String(name), 2).isEmpty()) << name;
    const std::u16string text = window->Pane2().Text();
    EXPECT_NE(text.find(u"Last line."), std::u16string::npos) << name;
    EXPECT_NE(text.find(u"Caf\u00E9"), std::u16string::npos) << name;
    EXPECT_EQ(window->ArticleText2(), text) << name;
    // Importing into pane 2 leaves pane 1 empty for every document.
    EXPECT_TRUE(window->Pane1().Text().empty()) << name;
  }
}

TEST_F(ImportWindowTest, CancellingChangesNothing) {
  Type(window->Pane1(), QStringLiteral("a b"));
  Type(window->Pane2(), QStringLiteral("a b"));
  // Compares first so pane 1 carries comparison colours that a cancelled import must leave alone.
  window->btnCompareExClick();
  const std::vector<PaneRun> before = RunsOf(window->Pane1());
  // The chooser returns an empty path, as a cancelled dialog does, so no file is read.
  window->SetFileChooser([](QFileDialog&) { return QString(); });
  window->btnImport1Click();
  EXPECT_EQ(RunsOf(window->Pane1()), before);
  EXPECT_EQ(Words(1), QStringLiteral("2"));
  // The first word of article 1 still carries its comparison colour, so the comparison survived
  // the cancel.
  EXPECT_NE(window->Words1()[0].Color, NoHighlight);
}

TEST_F(ImportWindowTest, FailedImportKeepsThePaneAndNamesFileAndCause) {
  Type(window->Pane1(), QStringLiteral("My precious article."));
  const QString missing = temp.filePath(QStringLiteral("gone.txt"));
  // The file was never written, so reading it fails. Exactly one report comes, naming the file.
  const QStringList reports = Import(missing);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("gone.txt"))) << reports[0].toStdString();
  EXPECT_EQ(window->Pane1().Text(), u"My precious article.");
  EXPECT_EQ(window->ArticleText1(), u"My precious article.");
  EXPECT_EQ(Words(1), QStringLiteral("3"));
}

TEST_F(ImportWindowTest, CorruptWordDocumentKeepsThePane) {
  Type(window->Pane2(), QStringLiteral("Keep me."));
  const QString broken =
      Write(QStringLiteral("broken.docx"), QByteArray("PK\x03\x04", 4) + "garbage");
  const QStringList reports = Import(broken, 2);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("broken.docx"))) << reports[0].toStdString();
  EXPECT_EQ(window->Pane2().Text(), u"Keep me.");
  EXPECT_EQ(Words(2), QStringLiteral("2"));
}

TEST_F(ImportWindowTest, BinaryGarbageNeverCrashes) {
  QByteArray bytes;
  // The 4096 bytes come from a fixed formula, so every run and every file ending gets the same
  // bytes.
  for (int i = 0; i < 4096; ++i) bytes.append(static_cast<char>((i * 73 + 11) % 256));
  for (const char* name : {"noise.bin", "noise.rtf", "noise.doc", "noise.odt"}) {
    // The pane is typed again on each pass, so the check holds for each file on its own.
    Type(window->Pane1(), QStringLiteral("before"));
    Import(Write(QLatin1String(name), bytes));
    // Either the bytes were read as text or the pane kept its article; both are consistent.
    EXPECT_EQ(window->ArticleText1(), window->Pane1().Text()) << name;
  }
}

TEST_F(ImportWindowTest, EmptyTextFileSaysItIsEmptyAndThePaneKeepsItsText) {
  Type(window->Pane1(), QStringLiteral("old words"));
  const QString path = Write(QStringLiteral("empty.txt"), QByteArray());
  const QStringList reports = Import(path);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("empty.txt"))) << reports[0].toStdString();
  EXPECT_TRUE(reports[0].contains(QStringLiteral("is empty"))) << reports[0].toStdString();
  EXPECT_EQ(window->Pane1().Text(), u"old words");
  EXPECT_EQ(Words(1), QStringLiteral("2"));
}

TEST_F(ImportWindowTest, AProgramFileIsRefusedAsNotTextAndThePaneKeepsItsText) {
  Type(window->Pane1(), QStringLiteral("My own article stays."));
  QFile program(QCoreApplication::applicationFilePath());
  ASSERT_TRUE(program.open(QIODevice::ReadOnly));
  // Copies the first 64 KiB of the running test program under a name without any ending.
  const QString copy = Write(QStringLiteral("a copy of a program"), program.read(64 * 1024));
  QByteArray noise;
  unsigned seed = 3;
  for (int i = 0; i < 5000; ++i)
    noise.append(static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16));
  const QString random = Write(QStringLiteral("random.txt"), noise);
  for (const QString& path : {copy, random}) {
    const QStringList reports = Import(path);
    ASSERT_EQ(reports.size(), 1) << path.toStdString();
    EXPECT_TRUE(reports[0].contains(QFileInfo(path).fileName())) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("is not a text document")))
        << reports[0].toStdString();
    EXPECT_EQ(window->Pane1().Text(), u"My own article stays.");
    // "My own article stays." still counts 4 words after both refusals.
    EXPECT_EQ(Words(1), QStringLiteral("4"));
  }
}

// Import, Delete All and a library document replace a pane's text; Ctrl+Z in the pane brings
// the text before back, counts and all.
TEST_F(ImportWindowTest, CtrlZBringsBackTheTextAnImportReplaced) {
  Type(window->Pane1(), QStringLiteral("The article I wrote myself."));
  // Import opens no box for a readable text file, so the list of reports is empty.
  EXPECT_TRUE(Import(Write(QStringLiteral("other.txt"), "Someone else's words")).isEmpty());
  ASSERT_EQ(window->Pane1().Text(), u"Someone else's words");
  QTest::keyClick(window->Pane1().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane1().Text(), u"The article I wrote myself.");
  EXPECT_EQ(window->ArticleText1(), u"The article I wrote myself.");
  // Undo also restores the count: five words in the article written before.
  EXPECT_EQ(Words(1), QStringLiteral("5"));
}

TEST_F(ImportWindowTest, CtrlZBringsBackTheTextDeleteAllRemoved) {
  Type(window->Pane2(), QStringLiteral("Precious second article."));
  Click("btnClear2");
  ASSERT_EQ(window->Pane2().Text(), u"");
  ASSERT_EQ(Words(2), QStringLiteral("0"));
  // Typing after Delete All is undone first, then the deleted text comes back.
  QTest::keyClicks(window->Pane2().Edit(), QStringLiteral("x"));
  // The first Ctrl+Z takes back the typed x, leaving the pane empty as Delete All left it.
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"");
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"Precious second article.");
  EXPECT_EQ(Words(2), QStringLiteral("3"));
  // Nothing further to bring back: another Ctrl+Z changes nothing.
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"Precious second article.");
}

TEST_F(ImportWindowTest, CtrlZBringsBackTheTextALibraryDocumentReplaced) {
  Type(window->Pane1(), QStringLiteral("alpha beta gamma delta"));
  Type(window->Pane2(), QStringLiteral("My draft, not yet saved."));
  // Loads the library text into pane 2 in place of the unsaved draft and starts a comparison with
  // pane 1.
  window->CompareWithDocument(2, QStringLiteral("stored.txt"), u"alpha beta gamma delta epsilon");
  ASSERT_EQ(window->Pane2().Text(), u"alpha beta gamma delta epsilon");
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"My draft, not yet saved.");
  // The comparison with the library document is over: no colours are left in either pane.
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    for (const PaneRun& run : RunsOf(*pane)) EXPECT_EQ(run.background, NoHighlight);
  }
}

TEST_F(ImportWindowTest, AnArticleTooLongForThePaneIsRefusedBeforeItIsLoaded) {
  Type(window->Pane1(), QStringLiteral("Short text."));
  QByteArray huge;
  // Chunks of 12 bytes are appended until the size passes kMaxPaneTextUnits, so the text ends at
  // most 12 bytes over the limit. The reserve of 64 extra bytes covers that.
  huge.reserve(static_cast<qsizetype>(kMaxPaneTextUnits) + 64);
  while (huge.size() <= static_cast<qsizetype>(kMaxPaneTextUnits)) huge.append("word words. ");
  const QStringList reports = Import(Write(QStringLiteral("huge.txt"), huge));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("huge.txt"))) << reports[0].toStdString();
  EXPECT_TRUE(reports[0].contains(QStringLiteral("too long"))) << reports[0].toStdString();
  EXPECT_EQ(window->Pane1().Text(), u"Short text.");
  // Just under the limit the text goes in.
  huge.truncate(static_cast<qsizetype>(kMaxPaneTextUnits) - 2);
  EXPECT_TRUE(Import(Write(QStringLiteral("long.txt"), huge)).isEmpty());
  EXPECT_EQ(window->Pane1().Length(), static_cast<std::int32_t>(huge.size()));
}

TEST_F(ImportWindowTest, TheCompletionListClosesWithTheOpenDialog) {
  // Uses the window's own open dialog, the one Import would show.
  QFileDialog& dialog = window->OpenDialog();
  Write(QStringLiteral("article one.txt"), "a");
  Write(QStringLiteral("article two.txt"), "b");
  dialog.setDirectory(temp.path());
  dialog.show();
  auto* completer = dialog.findChild<QCompleter*>();
  ASSERT_NE(completer, nullptr);
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  // The list fills as the folder is read.
  QTest::keyClicks(name, QStringLiteral("art"));
  ASSERT_TRUE(ProcessEventsUntil([&] {
    // Completion is asked for again on each pass, because the popup can only open once the folder
    // has been read into the list.
    if (!completer->popup()->isVisible()) completer->complete();
    return completer->popup()->isVisible();
  }));
  // Rejecting the dialog must also close its completion popup.
  dialog.reject();
  EXPECT_FALSE(completer->popup()->isVisible());
}

TEST_F(ImportWindowTest, ImportLeavesTheOtherPaneAndTheDensitiesAloneAndEmptiesTheShare) {
  Type(window->Pane1(), QStringLiteral("a b c"));
  Type(window->Pane2(), QStringLiteral("a b c"));
  window->btnCompareExClick();
  Control<QLineEdit>("edtKw2")->setText(QStringLiteral("b"));
  // The density of "b" in "a b c" is 1 of 3 words, which gives 1 and 33.33 in the fields checked
  // below.
  window->btnCalculateKwDensity2Click();
  const std::vector<PaneRun> pane2 = RunsOf(window->Pane2());
  Import(Write(QStringLiteral("new.txt"), "entirely new text"));
  // The import touched only pane 1, so pane 2 keeps its colours from the comparison and the
  // density.
  EXPECT_EQ(RunsOf(window->Pane2()), pane2);
  // The share described the texts before the import: it no longer holds.
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->text(), QString());
  EXPECT_EQ(Control<NumericField>("edtDensTotal2")->text(), QStringLiteral("1"));
  EXPECT_EQ(Control<NumericField>("edtDensPerc2")->text(), QStringLiteral("33.33"));
  // The comparison ended with the import, as the empty share field shows.
  EXPECT_FALSE(window->IsComparing());
  // The imported text is plain: no highlight format carried over from before.
  for (const PaneRun& run : RunsOf(window->Pane1())) EXPECT_FALSE(run.bold);
}

TEST_F(ImportWindowTest, DialogOpensInTheDocumentsFolderThenInTheLastFilesFolder) {
  const QString first = Write(QStringLiteral("one/first.txt"), "first");
  const QString second = Write(QStringLiteral("two/second.txt"), "second");
  QStringList seen;
  QString next = first;
  window->SetFileChooser([&](QFileDialog& dialog) {
    // Records the folder the dialog is in each time it is shown, before the path is returned.
    seen << dialog.directory().absolutePath();
    return next;
  });
  window->btnImport1Click();
  next = second;
  window->btnImport2Click();
  // An empty path ends this third Import as a cancel, after its folder has been recorded.
  next = QString();
  window->btnImport1Click();
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], QDir(FirstImportFolder()).absolutePath());
  EXPECT_NE(seen[0], QDir(QCoreApplication::applicationDirPath()).absolutePath());
  // The second opening uses the folder of first.txt even though it is for pane 2, so the last
  // folder is shared between both buttons.
  EXPECT_EQ(seen[1], QFileInfo(first).absolutePath());
  EXPECT_EQ(seen[2], QFileInfo(second).absolutePath());
  // The cancelled third import left pane 1 with the text from first.txt.
  EXPECT_EQ(window->Pane1().Text(), u"first");
  EXPECT_EQ(window->Pane2().Text(), u"second");
}

// ---- The open dialog ----

TEST_F(ImportWindowTest, OpenDialogStartsInTheDocumentsAndShowsItsSideBarWhole) {
  // The window's open dialog, found by its object name. Before any import it starts in the first
  // import folder.
  auto* dialog = Control<QFileDialog>("bsSkinOpenDialog1");
  EXPECT_EQ(dialog->directory().absolutePath(), QDir(FirstImportFolder()).absolutePath());
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  auto* sideBar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  ASSERT_NE(sideBar, nullptr);
  ASSERT_GT(sideBar->model()->rowCount(), 0);
  int widest = 0;
  for (int row = 0; row < sideBar->model()->rowCount(); ++row) {
    // Keeps the widest size hint among the sidebar's rows.
    widest = std::max(widest, sideBar->sizeHintForIndex(sideBar->model()->index(row, 0)).width());
  }
  // The viewport is at least as wide as the widest row, so no entry in the sidebar is cut off.
  EXPECT_GE(sideBar->viewport()->width(), widest);
  dialog->hide();
}

}  // namespace
}  // namespace vellora::test
