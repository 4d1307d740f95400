// Every text the user reads in the window's dialogs and lists comes through the translation
// system: with a translator installed that marks every text it is asked for, each caption, title,
// tool tip and column heading that holds a word must carry the mark. A text without it was put on
// the screen without passing through tr() or QCoreApplication::translate.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>

#include "ComparedBlocks.h"
#include "FAbout.h"
#include "FImportAddress.h"
#include "FLibrary.h"
#include "FMain.h"
#include "LibraryModels.h"
#include "LiveUpdate.h"
#include "NewsCommands.h"
#include "PassageListModel.h"
#include "ShownMessage.h"

namespace vellora {
namespace {

constexpr char16_t kOpen = u'\u27e6';
constexpr char16_t kClose = u'\u27e7';

// Answers every text with the text between marks.
class MarkingTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(context);
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (sourceText == nullptr || *sourceText == '\0') return {};
    return QChar(kOpen) + QString::fromUtf8(sourceText) + QChar(kClose);
  }
};

// Installs the marking translator for the life of a test.
class UntranslatedText : public ::testing::Test {
 protected:
  void SetUp() override { QCoreApplication::installTranslator(&marker_); }
  void TearDown() override { QCoreApplication::removeTranslator(&marker_); }

  // Words that are data, not the program's texts (a brand's name, a file's title).
  QStringList data_;
  QStringList unmarked_;

  void Check(const QString& where, const QString& text) {
    if (!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")))) return;
    if (text.contains(kOpen)) return;
    for (const QString& value : data_) {
      if (text == value) return;
    }
    unmarked_ << where + QStringLiteral(": \"") + text + QLatin1Char('"');
  }

  static bool IsInsideQtDialog(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
      if (qobject_cast<const QFileDialog*>(w) != nullptr) return true;
    }
    return false;
  }

  // The texts of a window and every widget in it.
  void CheckWidgets(QWidget& top) {
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* w : widgets) {
      // Qt's own dialogs (the file dialog) bring Qt's translations and show the user's folders.
      if (IsInsideQtDialog(*w)) continue;
      const QString name = w->objectName().isEmpty()
                               ? QString::fromLatin1(w->metaObject()->className())
                               : w->objectName();
      if (w->isWindow()) Check(name + QStringLiteral(" title"), w->windowTitle());
      Check(name + QStringLiteral(" tool tip"), w->toolTip());
      Check(name + QStringLiteral(" status tip"), w->statusTip());
      if (auto* label = qobject_cast<QLabel*>(w)) Check(name, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) Check(name, button->text());
      if (auto* group = qobject_cast<QGroupBox*>(w)) Check(name, group->title());
      if (auto* edit = qobject_cast<QLineEdit*>(w)) Check(name, edit->placeholderText());
      if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) Check(name, combo->itemText(i));
      }
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
          Check(name, tabs->tabText(i));
          Check(name, tabs->tabToolTip(i));
        }
      }
      if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (int i = 0; i < tree->columnCount(); ++i) Check(name, tree->headerItem()->text(i));
      } else if (auto* view = qobject_cast<QAbstractItemView*>(w);
                 view != nullptr && view->model() != nullptr) {
        CheckHeaders(name, *view->model());
      }
    }
    // Menu commands and their tool tips.
    for (QAction* action : top.findChildren<QAction*>()) {
      const QString name = action->objectName();
      Check(name, action->text());
      Check(name + QStringLiteral(" tool tip"), action->toolTip());
    }
  }

  void CheckHeaders(const QString& where, const QAbstractItemModel& model) {
    for (int section = 0; section < model.columnCount(); ++section) {
      for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
        Check(where, model.headerData(section, Qt::Horizontal, role).toString());
      }
    }
  }

  std::string Unmarked() const { return unmarked_.join(QLatin1Char('\n')).toStdString(); }

 private:
  MarkingTranslator marker_;
};

TEST_F(UntranslatedText, AboutBox) {
  BrandSettingsRecord brand;
  brand.ApplicationName = "Brandname";
  brand.CopyrightYears = "2026";
  brand.CopyrightCompany = "Company";
  brand.AboutText = "What the brand says about itself";
  data_ << QStringLiteral("Brandname") << QStringLiteral("What the brand says about itself");
  TfrmAbout about(brand);
  CheckWidgets(about);
  EXPECT_TRUE(unmarked_.isEmpty()) << Unmarked();
  // The brand's words stay inside the translated sentence.
  EXPECT_TRUE(about.windowTitle().contains(QStringLiteral("Brandname")));
}

TEST_F(UntranslatedText, ImportFromAddressDialog) {
  TfrmImportAddress dialog;
  CheckWidgets(dialog);
  EXPECT_TRUE(unmarked_.isEmpty()) << Unmarked();
}

TEST_F(UntranslatedText, ListsOfPassagesAndLibraryDocuments) {
  ComparedBlocks blocks;
  PassageListModel passages(blocks);
  CheckHeaders(QStringLiteral("shared passages"), passages);
  LibraryDocumentModel documents;
  CheckHeaders(QStringLiteral("library documents"), documents);
  LibraryCheckModel check;
  for (int pane : {0, 1, 2}) {
    check.SetHits(pane, {});
    CheckHeaders(QStringLiteral("library check"), check);
  }
  EXPECT_TRUE(unmarked_.isEmpty()) << Unmarked();
}

TEST_F(UntranslatedText, MainWindow) {
  QTemporaryDir programDir;
  ASSERT_TRUE(programDir.isValid());
  TfrmMain window(std::filesystem::path(QFile::encodeName(programDir.path()).toStdString()));
  // Nothing listens there: the start-up check could only fail, silently.
  window.Online().updateBaseURL = "http://127.0.0.1:9/";
  // The window's name and its two link labels are the brand's, which replaces them at start.
  for (QLabel* link : {window.findChild<QLabel*>(QStringLiteral("lblLink1URL")),
                       window.findChild<QLabel*>(QStringLiteral("lblLink2URL"))}) {
    ASSERT_NE(link, nullptr);
    data_ << link->text();
  }
  data_ << window.windowTitle();
  CheckWidgets(window);
  EXPECT_TRUE(unmarked_.isEmpty()) << Unmarked();
  // A text the window sets later: Compare with blank articles explains itself in the tool tip.
  auto* compare = window.findChild<QAbstractButton*>(QStringLiteral("btnCompareEx"));
  ASSERT_NE(compare, nullptr);
  compare->click();
  auto* duplicate = window.findChild<QLineEdit*>(QStringLiteral("edtDuplicate"));
  ASSERT_NE(duplicate, nullptr);
  EXPECT_EQ(duplicate->toolTip(),
            QChar(kOpen) + QString::fromLatin1(kNothingToCompareHint) + QChar(kClose));
}

TEST_F(UntranslatedText, LibraryWindow) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TfrmLibrary::MainArticles articles{[](int) { return std::u16string(u"an article"); },
                                     [] { return std::int32_t{8}; }};
  TfrmLibrary library(
      articles,
      std::filesystem::path(QFile::encodeName(folder.path()).toStdString()) / "library.sqlite");
  ASSERT_TRUE(library.HasLibrary());
  // The library's file name is data.
  data_ << library.findChild<QLabel*>(QStringLiteral("lblLibraryFile"))->text();
  CheckWidgets(library);
  EXPECT_TRUE(unmarked_.isEmpty()) << Unmarked();
}

TEST_F(UntranslatedText, OnlineMessagesAreShownTranslated) {
  // A whole fixed message, and one that begins a message around a cause which stays as it is.
  EXPECT_EQ(ShownMessage(kNoNewsMessage),
            QChar(kOpen) + QString::fromLatin1(kNoNewsMessage) + QChar(kClose));
  const QString failed = ShownMessage(std::string(kUpdateCheckFailedStart) + "http://host/: gone");
  EXPECT_EQ(failed, QChar(kOpen) + QString::fromLatin1(kUpdateCheckFailedStart) + QChar(kClose) +
                        QStringLiteral("http://host/: gone"));
  // A message from elsewhere (the news service's own text) is shown as it came, decoded from the
  // Windows code page.
  EXPECT_EQ(ShownMessage("Caf\xE9 news"), QStringLiteral("Caf\u00e9 news"));
}

}  // namespace
}  // namespace vellora
