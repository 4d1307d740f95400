// Report and Print... from the window: enabled by Compare and disabled by a pane change, the save
// dialog with its two filters and remembered folder, web page and PDF written, a write error
// naming the file, a cancelled PDF and printing the PDF's layout.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#include "Comparison.h"
#include "NumericField.h"
#include "ReportCommands.h"
#include "UCompare.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

const QString kArticle1 =
    QStringLiteral("The quick brown fox jumps over the lazy dog. Alpha beta.");
const QString kArticle2 =
    QStringLiteral("Something else. The quick brown fox jumps over the lazy dog.");

// Returns an empty array when the file cannot be opened, so a missing report fails the content
// checks that follow instead of stopping the test.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The remembered folder goes to settings of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
  }

  QPushButton* Report() { return Control<QPushButton>("btnReport"); }
  QPushButton* Print() { return Control<QPushButton>("btnPrint"); }

  void CompareBoth() { Compare(kArticle1, kArticle2, 3); }

  // Clicks Report as if the user chose path with the given filter; returns the boxes shown.
  QStringList SaveReport(const QString& path, const QString& filter = QString()) {
    // The chooser runs in place of the user. It first records the dialog's filters, starting
    // folder and accept mode for the tests to check, then returns path. An empty path is treated
    // as a cancelled dialog. The filter is selected only when one is given, so otherwise the
    // dialog's default filter decides the format.
    window->SetFileChooser([this, path, filter](QFileDialog& dialog) {
      seenFilters_ = dialog.nameFilters();
      seenFolder_ = dialog.directory().absolutePath();
      seenSave_ = dialog.acceptMode() == QFileDialog::AcceptSave;
      if (!filter.isEmpty()) dialog.selectNameFilter(filter);
      return path;
    });
    // The catcher collects the text of each modal box shown while Report runs; an empty list means
    // no box appeared.
    ModalCatcher catcher;
    Report()->click();
    return catcher.Texts();
  }

  // The one box a saved report brings: where it went.
  static QStringList Saved(const QString& path) {
    // The expected path uses native separators, so on Windows it matches the backslashes shown in
    // the box.
    return {QStringLiteral("The report was saved as\n") + QDir::toNativeSeparators(path)};
  }

  // Both directories are temporary and are removed with the fixture. The saved reports and the
  // remembered folder therefore never outlive a test.
  QTemporaryDir settingsDir_;
  QTemporaryDir out_;
  QStringList seenFilters_;
  QString seenFolder_;
  bool seenSave_ = false;
};

// Report and Print follow a current comparison. Typing into Pane2 and clearing article 1 with
// btnClearH1 both end it, and only a new Compare enables the buttons again.
TEST_F(ReportWindowTest, ReportAndPrintWaitForACompareAndStopAtAPaneChange) {
  EXPECT_FALSE(Report()->isEnabled());
  EXPECT_FALSE(Print()->isEnabled());
  CompareBoth();
  EXPECT_TRUE(Report()->isEnabled());
  EXPECT_TRUE(Print()->isEnabled());
  Type(window->Pane2(), kArticle2 + QStringLiteral(" More."));
  EXPECT_FALSE(Report()->isEnabled());
  EXPECT_FALSE(Print()->isEnabled());
  CompareBoth();
  EXPECT_TRUE(Report()->isEnabled());
  Control<QPushButton>("btnClearH1")->click();
  EXPECT_FALSE(Report()->isEnabled());
}

TEST_F(ReportWindowTest, ShortcutsAreCtrlSAndCtrlP) {
  EXPECT_EQ(Report()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_EQ(Print()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

TEST_F(ReportWindowTest, WebPageIsSavedThroughASaveDialogWithBothFilters) {
  CompareBoth();
  // The name holds a space and a non-ASCII letter, so the check also covers such names being
  // written and shown unchanged.
  const QString path = out_.filePath(QStringLiteral("mein Bericht ü.html"));
  EXPECT_EQ(SaveReport(path), Saved(path));
  EXPECT_TRUE(seenSave_);
  EXPECT_EQ(seenFilters_,
            (QStringList{QStringLiteral("Web page (*.html)"), QStringLiteral("PDF (*.pdf)")}));
  const QString page = QString::fromUtf8(ReadAll(path));
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<h1>Vellora 2.0")));
  EXPECT_TRUE(page.contains(QStringLiteral("<h2>Article 1: Article 1</h2>")));
  // CompareBoth passes no match mode, so either mode's name is accepted here.
  EXPECT_TRUE(page.contains(QStringLiteral("<dd>Anywhere</dd>")) ||
              page.contains(QStringLiteral("<dd>In order</dd>")));
  // The articles share one sentence of nine words, more than the 3 that CompareBoth passes. This
  // gives exactly one block in each article, a1-b1 and a2-b1.
  EXPECT_TRUE(page.contains(QStringLiteral("id=\"a1-b1\"")));
  EXPECT_TRUE(page.contains(QStringLiteral("id=\"a2-b1\"")));
  // The share the window shows.
  EXPECT_TRUE(
      page.contains(Control<NumericField>("edtDuplicate")->text() + QStringLiteral(" % (")));
}

TEST_F(ReportWindowTest, PdfFilterAddsTheExtensionAndWritesAPdf) {
  CompareBoth();
  // The path is given without an extension. Choosing the PDF filter makes the report end in .pdf,
  // and the box names that extended path.
  EXPECT_EQ(SaveReport(out_.filePath(QStringLiteral("report")), QStringLiteral("PDF (*.pdf)")),
            Saved(out_.filePath(QStringLiteral("report.pdf"))));
  EXPECT_TRUE(ReadAll(out_.filePath(QStringLiteral("report.pdf"))).startsWith("%PDF-"));
}

TEST_F(ReportWindowTest, TheDialogOpensWhereTheLastReportWent) {
  CompareBoth();
  // The second report goes to out_, but seenFolder_ is recorded when the dialog opens. So it shows
  // the folder remembered from the first save, the one with the space in its name.
  QDir(out_.path()).mkdir(QStringLiteral("reports here"));
  const QString folder = out_.filePath(QStringLiteral("reports here"));
  SaveReport(folder + QStringLiteral("/one.html"));
  SaveReport(out_.filePath(QStringLiteral("two.html")));
  EXPECT_EQ(seenFolder_, QDir(folder).absolutePath());
}

TEST_F(ReportWindowTest, WriteErrorNamesTheFileAndTheCause) {
  CompareBoth();
  // The folder does not exist, so the write fails. The single box must show both the path and the
  // system's error text.
  const QString path = out_.filePath(QStringLiteral("no such folder/report.html"));
  const QStringList boxes = SaveReport(path);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(path))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("No such file or directory")))
      << boxes[0].toStdString();
}

// The dialog proposes a name made of the two articles' names; once saved, a box says where the
// report went and its Open button opens it.
TEST_F(ReportWindowTest, TheProposedNameComesFromTheArticlesAndOpenOpensTheSavedReport) {
  // Only Pane2 is typed. Article 1 arrives as a document whose name contains a colon and an
  // extension.
  Type(window->Pane2(), kArticle2);
  QString proposed;
  window->SetFileChooser([&](QFileDialog& dialog) {
    proposed = dialog.selectedFiles().value(0);
    return out_.filePath(QStringLiteral("chosen.html"));
  });
  std::vector<std::string> opened;
  // openURL is replaced so that the box's Open button records the address instead of launching
  // anything.
  window->Online().openURL = [&opened](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  window->CompareWithDocument(1, QStringLiteral("licence: GPL-2.txt"), kArticle1.toStdU16String());
  QString boxText;
  // Report()->click() blocks in the modal box's own event loop. A 10 ms timer polls for that box,
  // reads its text and clicks Open, and it is stopped once click returns.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxText = box->text();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == QStringLiteral("Open")) button->click();
    }
  });
  answer.start(10);
  Report()->click();
  answer.stop();
  // The colon becomes an underscore and ".txt" is dropped. The unnamed second article falls back
  // to "Article 2", giving "licence_ GPL-2 vs Article 2.html".
  EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("licence_ GPL-2 vs Article 2.html"));
  EXPECT_EQ(QStringList{boxText}, Saved(out_.filePath(QStringLiteral("chosen.html"))));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile(),
            QFileInfo(out_.filePath(QStringLiteral("chosen.html"))).absoluteFilePath());
}

// In "x/y?.rtf" the slash and the question mark each become an underscore and the extension is
// dropped, giving x_y_. Empty names fall back to Article 1 and Article 2, and a 500-character name
// is cut so that the whole name, ".html" included, stays within 70.
TEST(ReportFileName, TwoArticleNamesWithoutExtensionsAndUnsafeCharacters) {
  EXPECT_EQ(ReportFileName(QStringLiteral("a.txt"), QStringLiteral("b.docx")),
            QStringLiteral("a vs b.html"));
  EXPECT_EQ(ReportFileName(QStringLiteral("Article 1"), QStringLiteral("x/y?.rtf")),
            QStringLiteral("Article 1 vs x_y_.html"));
  EXPECT_EQ(ReportFileName(QString(), QString()), QStringLiteral("Article 1 vs Article 2.html"));
  EXPECT_LE(ReportFileName(QString(500, u'n'), QStringLiteral("b")).size(), 70);
}

TEST_F(ReportWindowTest, CancelledDialogWritesNothing) {
  CompareBoth();
  // An empty path from the chooser counts as a cancel: no box is shown and no file is written.
  EXPECT_TRUE(SaveReport(QString()).isEmpty());
  EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files).isEmpty());
}

// Word i is "w" followed by two letters, so i=0 gives "waa" and i=27 gives "wbb". In text2 every
// third word gets an "x" prefix, for example "xwaa". That leaves runs of two unchanged words,
// enough to match with minimum 2 and to make a large report.
ComparisonReport LongReport() {
  std::u16string text1;
  std::u16string text2;
  for (int i = 0; i < 30000; ++i) {
    const std::u16string word = u"w" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                std::u16string(1, char16_t(u'a' + i / 26 % 26));
    text1 += word + u" ";
    text2 += (i % 3 == 0 ? u"x" : u"") + word + u" ";
  }
  Article article1 = MakeArticle(text1);
  Article article2 = MakeArticle(text2);
  const CompareOutcome outcome =
      Compare(article1, article2, ComparisonSettings{MatchMode::Anywhere, 2, Unit::Words, 0});
  return MakeComparisonReport(u"Article 1", article1, u"Article 2", article2, outcome);
}

TEST_F(ReportWindowTest, CancellingTheProgressDialogLeavesNoPdf) {
  const QString path = out_.filePath(QStringLiteral("big.pdf"));
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [this] {
    if (auto* progress = window->findChild<QProgressDialog*>()) progress->cancel();
  });
  // With a zero interval the timer fires each time the event loop runs, including inside the
  // save's progress dialog. It cancels that dialog as soon as it exists.
  cancel.start(0);
  const ReportResult result = SaveReportWithProgress(window.get(), LongReport(), path);
  EXPECT_EQ(result.Kind, ReportError::Cancelled);
  // Hidden files are listed as well, so a partly written or temporary file left behind also fails
  // the check.
  EXPECT_TRUE(
      QDir(out_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ReportWindowTest, PrintingUsesThePdfLayout) {
  CompareBoth();
  QPrinter printer(QPrinter::HighResolution);
  // The printer writes a PDF file, so the printed pages can be read back and counted.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = out_.filePath(QStringLiteral("printed.pdf"));
  printer.setOutputFileName(path);
  ComparisonReport report = LongReport();
  ASSERT_TRUE(PrintReportOn(printer, report));
  const QByteArray bytes = ReadAll(path);
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // The count matches "/Type /Page" followed by a newline or a space, which leaves out "/Type
  // /Pages". The long report must print on more than three pages.
  EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 3);
}

}  // namespace
}  // namespace vellora::test
