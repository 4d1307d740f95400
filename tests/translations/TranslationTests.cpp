// The translations as a user meets them: the window and its dialogs started with LANG=de_DE.UTF-8
// show German captions, and the .qm files are found beside the program (build tree, portable
// install) and in the shared data folder of an installed package, for German only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "CommandKeys.h"
#include "FImportAddress.h"
#include "FMain.h"
#include "LibraryModels.h"
#include "Translations.h"

namespace vellora {
namespace {

// Path of the German .qm file the build places under translations/ in the program folder; the
// installed-layout tests copy it.
QString BuiltGermanFile() {
  return QDir(QStringLiteral(VELLORA_PROGRAM_DIR))
      .filePath(QStringLiteral("translations/vellora_de.qm"));
}

// Finds a named child control and returns its caption. A missing control records a failure naming
// it and yields an empty string, so the comparison that follows fails instead of dereferencing
// null.
template <typename T>
QString TextOf(QWidget& parent, const char* name) {
  T* control = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  // A button's caption is read as the user reads it, without its access key's mark.
  return control != nullptr ? CaptionWithoutAccessKey(control->text()) : QString();
}

// The window is built over an empty temporary program folder; its German captions come from the
// translation that main() installed before the tests ran.
TEST(GermanWindow, MainWindowCaptionsAreGerman) {
  QTemporaryDir programDir;
  ASSERT_TRUE(programDir.isValid());
  TfrmMain window(std::filesystem::path(QFile::encodeName(programDir.path()).toStdString()));
  // Nothing listens there: the start-up check could only fail, silently.
  window.Online().updateBaseURL = "http://127.0.0.1:9/";
  EXPECT_EQ(TextOf<QPushButton>(window, "btnCompareEx"), QStringLiteral("Vergleichen"));
  EXPECT_EQ(TextOf<QPushButton>(window, "btnImport1"), QStringLiteral("Importieren"));
  EXPECT_EQ(TextOf<QPushButton>(window, "btnClear2"), QStringLiteral("Alles löschen"));
  EXPECT_EQ(TextOf<QPushButton>(window, "btnCalculateKwDensity1"),
            QStringLiteral("Keyword-Dichte berechnen"));
  EXPECT_EQ(TextOf<QLabel>(window, "lblKeyword2"), QStringLiteral("Suchbegriff:"));
  EXPECT_EQ(TextOf<QLabel>(window, "lblParag1"), QStringLiteral("Absätze"));
}

TEST(GermanWindow, ImportFromAddressDialogIsGerman) {
  TfrmImportAddress dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Von Adresse importieren"));
  EXPECT_EQ(TextOf<QPushButton>(dialog, "btnFetch"), QStringLiteral("Importieren"));
  EXPECT_EQ(TextOf<QPushButton>(dialog, "btnCancel"), QStringLiteral("Abbrechen"));
}

// The check model's second heading names the pane passed to SetHits, here 2.
TEST(GermanWindow, LibraryColumnsAreGerman) {
  LibraryCheckModel check;
  check.SetHits(2, {});
  EXPECT_EQ(check.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Dokument"));
  EXPECT_EQ(check.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Anteil von Artikel 2"));
  LibraryDocumentModel documents;
  EXPECT_EQ(documents.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Titel"));
}

// ToolText looks texts up by context and source text in the installed translation.
TEST(GermanWindow, ToolTextTranslatesThroughTheInstalledTranslation) {
  EXPECT_EQ(ToolText("TfrmMain", "Compare"), "Vergleichen");
  // A text the translation does not hold stays as written.
  EXPECT_EQ(ToolText("TfrmMain", "not a text of the program"), "not a text of the program");
}

// A folder laid out as the package installs the program: usr/bin, usr/lib/vellora and the
// translations under usr/share/vellora/translations.
class InstalledLayout : public ::testing::Test {
 protected:
  // An ASSERT that fails in SetUp stops the test before its body runs, so every test body can rely
  // on the shared .qm copy being present.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QFile::exists(BuiltGermanFile())) << BuiltGermanFile().toStdString();
    for (const char* folder : {"usr/bin", "usr/lib/vellora", "usr/share/vellora/translations"})
      ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(folder)));
    ASSERT_TRUE(
        QFile::copy(BuiltGermanFile(), Path("usr/share/vellora/translations/vellora_de.qm")));
  }
  // Resolves a path relative to the temporary root.
  QString Path(const char* relative) const { return QDir(root_.path()).filePath(relative); }

  QTemporaryDir root_;
};

// From both usr/lib/vellora and usr/bin the lookup reaches usr/share/vellora/translations;
// canonical paths are compared so that two spellings of the same file still match.
TEST_F(InstalledLayout, ProgramFolderAndBinFindTheSharedTranslations) {
  for (const char* programDir : {"usr/lib/vellora", "usr/bin"}) {
    QTranslator translator;
    ASSERT_TRUE(LoadTranslation(translator, QLocale(QLocale::German, QLocale::Germany),
                                TranslationFolders(Path(programDir))))
        << programDir;
    EXPECT_EQ(translator.translate("TfrmMain", "Compare"), QStringLiteral("Vergleichen"));
    EXPECT_EQ(QFileInfo(translator.filePath()).canonicalFilePath(),
              QFileInfo(Path("usr/share/vellora/translations/vellora_de.qm")).canonicalFilePath());
  }
}

// French, US English and the C locale find no file and load nothing, so the texts stay in the
// English they are written in.
TEST_F(InstalledLayout, OtherLanguagesStayInEnglish) {
  for (const QLocale& locale : {QLocale(QLocale::French, QLocale::France),
                                QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
    QTranslator translator;
    EXPECT_FALSE(LoadTranslation(translator, locale, TranslationFolders(Path("usr/lib/vellora"))))
        << locale.name().toStdString();
  }
}

// German for Austria loads the same German file as German for Germany.
TEST_F(InstalledLayout, GermanOfAnotherCountryUsesTheGermanFile) {
  QTranslator translator;
  ASSERT_TRUE(LoadTranslation(translator, QLocale(QLocale::German, QLocale::Austria),
                              TranslationFolders(Path("usr/lib/vellora"))));
  EXPECT_EQ(translator.translate("TfrmImportAddress", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST_F(InstalledLayout, PortableFolderPrefersItsOwnTranslations) {
  // A translation beside the program wins over the shared one.
  ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("portable/translations")));
  ASSERT_TRUE(QFile::copy(BuiltGermanFile(), Path("portable/translations/vellora_de.qm")));
  QTranslator translator;
  ASSERT_TRUE(
      LoadTranslation(translator, QLocale(QLocale::German), TranslationFolders(Path("portable"))));
  EXPECT_EQ(QFileInfo(translator.filePath()).canonicalFilePath(),
            QFileInfo(Path("portable/translations/vellora_de.qm")).canonicalFilePath());
}

// The good file must be over 64 bytes so that half of it is a truncated translation rather than
// almost nothing.
TEST_F(InstalledLayout, DamagedTranslationFilesAreRefused) {
  QFile good(BuiltGermanFile());
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  ASSERT_GT(bytes.size(), 64);
  const QByteArray damaged[] = {
      QByteArray(),                          // empty
      QByteArray("not a translation file"),  // text
      bytes.left(bytes.size() / 2),          // truncated
      QByteArray(4096, '\xff'),              // binary noise
  };
  // Each damaged content overwrites the shared copy in turn, and loading from usr/lib/vellora must
  // then fail instead of accepting it.
  for (const QByteArray& content : damaged) {
    QFile file(Path("usr/share/vellora/translations/vellora_de.qm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QTranslator translator;
    EXPECT_FALSE(LoadTranslation(translator, QLocale(QLocale::German),
                                 TranslationFolders(Path("usr/lib/vellora"))))
        << content.size() << " bytes";
  }
}

}  // namespace
}  // namespace vellora
