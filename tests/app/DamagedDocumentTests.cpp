// A damaged document is named in plain words first (what kind of document, that it cannot be
// read), then the file and the reader's technical cause; the pane keeps its text.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>

#include "WindowFixture.h"

namespace vellora::test {
namespace {

class DamagedDocument : public WindowTest {
 protected:
  // Imports a file of that name and content into Article 1; returns what the window said.
  QString ImportAndRead(const QString& name, const QByteArray& content) {
    const QString path = files_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    window->SetFileChooser([path](QFileDialog&) { return path; });
    ModalCatcher boxes;
    Click("btnImport1");
    EXPECT_EQ(boxes.Texts().size(), 1);
    return boxes.Texts().value(0);
  }

  QTemporaryDir files_;
};

TEST_F(DamagedDocument, ATruncatedWordDocumentSaysSoInPlainWordsFirst) {
  Type(window->Pane1(), QStringLiteral("kept"));
  // The start of a zip archive cut off after its first header.
  const QString said =
      ImportAndRead(QStringLiteral("report.docx"),
                    QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(300, 'x'));
  EXPECT_TRUE(said.startsWith(QStringLiteral("This Word document is damaged and cannot be read.")))
      << said.toStdString();
  const qsizetype file = said.indexOf(QStringLiteral("report.docx"));
  const qsizetype cause = said.indexOf(QStringLiteral("Technical cause:"));
  EXPECT_GT(file, 0);
  EXPECT_GT(cause, file);
  EXPECT_GT(said.size(), cause + 20);  // the reader's own words follow
  EXPECT_EQ(window->Pane1().Text(), u"kept");
}

TEST_F(DamagedDocument, FailuresThatAreNoDamageKeepTheirOwnMessage) {
  const QString said = ImportAndRead(QStringLiteral("program.txt"), QByteArray("\x7f"
                                                                               "ELF\0\0\0\0binary",
                                                                               14));
  EXPECT_FALSE(said.contains(QStringLiteral("damaged")));
  EXPECT_TRUE(said.contains(QStringLiteral("program.txt")));
}

}  // namespace
}  // namespace vellora::test
