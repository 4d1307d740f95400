// Files named on the program's command line arrive in the two articles as Import brings them,
// and the Import buttons go back to asking the user afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "CommandLineFiles.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Each test gets its own temporary directory, and the files it writes are removed with it when the
// fixture is destroyed.
class CommandLineFilesTest : public WindowTest {
 protected:
  // Writes the bytes to a file of that name in the temporary directory and returns its path. The
  // QFile closes, and so flushes, when it goes out of scope at the return. EXPECT rather than
  // ASSERT lets the test go on, with the path still returned, if the write fails.
  QString Write(const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(temp.isValid());
    const QString path = temp.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QTemporaryDir temp;
};

TEST_F(CommandLineFilesTest, TwoFilesFillBothArticles) {
  const QString first = Write(QStringLiteral("first.txt"), "The first article, in plain text.");
  const QString second =
      Write(QStringLiteral("second.rtf"), "{\\rtf1\\ansi {\\b Bold} words of the second article.}");
  // The first path goes to Article 1 and the second to Article 2. The RTF is read as a document
  // and not as text, so its markup is gone and its bold survives.
  ImportCommandLineFiles(*window, {first, second});
  EXPECT_EQ(window->Pane1().Text(), u"The first article, in plain text.");
  EXPECT_EQ(window->Pane2().Text(), u"Bold words of the second article.");
  EXPECT_TRUE(BoldAt(window->Pane2(), 0));
}

TEST_F(CommandLineFilesTest, OneFileFillsArticleOneOnly) {
  Type(window->Pane2(), QStringLiteral("Typed before."));
  ImportCommandLineFiles(*window, {Write(QStringLiteral("only.txt"), "Only one file.")});
  EXPECT_EQ(window->Pane1().Text(), u"Only one file.");
  EXPECT_EQ(window->Pane2().Text(), u"Typed before.");
}

// The position in the list picks the pane even when an earlier file fails: the missing first file
// leaves Pane1 empty, and the second file still lands in Pane2.
TEST_F(CommandLineFilesTest, AFileThatCannotBeReadIsReportedAndTheOtherStillArrives) {
  const QString missing = temp.filePath(QStringLiteral("missing.docx"));
  const QString present = Write(QStringLiteral("present.txt"), "Still here.");
  ModalCatcher catcher;
  ImportCommandLineFiles(*window, {missing, present});
  ASSERT_EQ(catcher.Texts().size(), 1);
  EXPECT_TRUE(catcher.Texts().front().contains(QStringLiteral("missing.docx")))
      << catcher.Texts().front().toStdString();
  EXPECT_EQ(window->Pane1().Text(), u"");
  EXPECT_EQ(window->Pane2().Text(), u"Still here.");
}

TEST_F(CommandLineFilesTest, ImportButtonsAskTheUserAgainAfterwards) {
  // Only the first two paths are used, so the third file never reaches a pane.
  ImportCommandLineFiles(
      *window, {Write(QStringLiteral("a.txt"), "A."), Write(QStringLiteral("b.txt"), "B."),
                Write(QStringLiteral("c.txt"), "C, ignored.")});
  EXPECT_EQ(window->Pane2().Text(), u"B.");
  // The Open dialog is back: cancelling it leaves the pane as it was.
  bool dialogShown = false;
  // The queued call runs only once an event loop turns, which here is the modal loop of the Open
  // dialog opened by btnImport1Click. That lets the lambda see the dialog visible and reject it.
  QMetaObject::invokeMethod(
      window.get(),
      [&] {
        QFileDialog& dialog = window->OpenDialog();
        dialogShown = dialog.isVisible();
        dialog.reject();
      },
      Qt::QueuedConnection);
  window->btnImport1Click();
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(window->Pane1().Text(), u"A.");
}

}  // namespace
}  // namespace vellora::test
