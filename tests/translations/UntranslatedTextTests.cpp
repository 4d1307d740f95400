// Every text the user reads in the window's dialogs and lists comes through the translation
// system: with a translator installed that marks every text it is asked for, each caption, title,
// tool tip and column heading that holds a word must carry the mark. A text without it was put on
// the screen without passing through tr() or QCoreApplication::translate.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTranslator>

#include "ComparedBlocks.h"
#include "FAbout.h"
#include "FImportAddress.h"
#include "LibraryModels.h"
#include "PassageListModel.h"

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

  // The texts of a window and every widget in it.
  void CheckWidgets(QWidget& top) {
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* w : widgets) {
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

}  // namespace
}  // namespace vellora
