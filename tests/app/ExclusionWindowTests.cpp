// The window's exclusions: quotations and references left out beyond In order, shown in the
// left-out grey and listed after the counted passages; both switches and the template file
// remembered; a template chosen, shown, used and cleared; a template that cannot be read told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "ExclusionBar.h"
#include "MatchChoice.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// kCopied has 14 words and kMore 13, which the shares below are worked from.
const QString kCopied =
    QStringLiteral("the river carried the old mill wheel far down past the bridge of stone");
const QString kMore =
    QStringLiteral("and the miller never saw his wheel again after that long wet winter");

class ExclusionWindow : public WindowTest {
 protected:
  QTableView* List() { return Control<QTableView>("lstPassages"); }
  // The text in the last column of the passage list, where the passage and its not-counted label
  // stand.
  QString Row(int row) {
    return List()->model()->index(row, List()->model()->columnCount() - 1).data().toString();
  }
  // The distinct backgrounds of a pane's runs.
  std::vector<std::int32_t> Backgrounds(ArticlePane& pane) {
    std::vector<std::int32_t> colours;
    for (const PaneRun& run : RunsOf(pane)) {
      if (std::find(colours.begin(), colours.end(), run.background) == colours.end())
        colours.push_back(run.background);
    }
    return colours;
  }
  // Writes the bytes into the fixture's programDir_ and returns the path.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = programDir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
};

// Article 2 has 30 words: "Quoting:", 14 quoted, 13 of kMore and "says she.". Only kMore counts,
// so 13/30 shows 43.33. With quotations counted, 27/30 shows 90.
TEST_F(ExclusionWindow, QuotedPassageIsGreyListedAfterAndNotCounted) {
  Compare(kCopied + " " + kMore, "Quoting: \"" + kCopied + "\" " + kMore + " says she.", 8,
          MatchMode::Anywhere);
  ASSERT_EQ(List()->model()->rowCount(), 2);
  EXPECT_FALSE(Row(0).contains("not counted")) << Row(0).toStdString();
  EXPECT_TRUE(Row(1).startsWith("[not counted: quotation] the river")) << Row(1).toStdString();
  // 13 of Article 2's 30 reading words are counted.
  EXPECT_NEAR(Duplicate()->Value(), 43.33, 0.01);
  const std::vector<std::int32_t> colours = Backgrounds(window->Pane2());
  EXPECT_NE(std::find(colours.begin(), colours.end(), LeftOutColor), colours.end());

  // Switched off, the quotation counts as copied text.
  Control<QCheckBox>("chkExcludeQuotes")->setChecked(false);
  Click("btnCompareEx");
  ASSERT_EQ(List()->model()->rowCount(), 1);
  EXPECT_NEAR(Duplicate()->Value(), 90.0, 0.01);
  const std::vector<std::int32_t> plain = Backgrounds(window->Pane2());
  EXPECT_EQ(std::find(plain.begin(), plain.end(), LeftOutColor), plain.end());
}

TEST_F(ExclusionWindow, InOrderGreysTheBarAndCountsEverything) {
  Compare(kCopied, "\"" + kCopied + "\"", 3, MatchMode::InOrder);
  EXPECT_FALSE(Control<ExclusionBar>("panExclusions")->isEnabled());
  // In order compares the words with their marks: 12 of 14 words, quoted or not.
  EXPECT_NEAR(Duplicate()->Value(), 1200.0 / 14.0, 0.01);
  // Beyond In order the whole quoted passage is left out, so nothing is counted and the share is
  // 0.
  Compare(kCopied, "\"" + kCopied + "\"", 3, MatchMode::Anywhere);
  EXPECT_TRUE(Control<ExclusionBar>("panExclusions")->isEnabled());
  EXPECT_NEAR(Duplicate()->Value(), 0.0, 0.01);
}

TEST_F(ExclusionWindow, TemplateIsChosenShownUsedRememberedAndCleared) {
  const QString assignment = QStringLiteral(
      "Describe in your own words how a water mill turns the force of a river into work");
  const QString path = WriteFile("assignment.txt", assignment.toUtf8());
  // The lambda holds path by reference, and path lives until the test ends.
  window->SetFileChooser([&](QFileDialog&) { return path; });
  // The row is greyed with In order, the first choice.
  EXPECT_FALSE(Control<QPushButton>("btnTemplate")->isEnabled());
  // Leaving In order makes the template button usable.
  Control<QComboBox>("cbxMatch")->setCurrentIndex(MatchModeRow(MatchMode::Anywhere));
  Click("btnTemplate");
  EXPECT_EQ(Control<QLabel>("lblTemplate")->text(), "assignment.txt");
  EXPECT_TRUE(Control<QToolButton>("btnClearTemplate")->isEnabled());

  // Both articles begin with the assignment text. With the template chosen, that passage is listed
  // second as not counted.
  Compare(assignment + "\n\nA mill uses a wheel. " + kCopied + ".",
          assignment + "\n\nMy answer is short. " + kCopied + ".", 8, MatchMode::Anywhere);
  ASSERT_EQ(List()->model()->rowCount(), 2);
  EXPECT_TRUE(Row(1).startsWith("[not counted: template] Describe")) << Row(1).toStdString();

  // A new window shows the remembered choice.
  Control<QCheckBox>("chkExcludeReferences")->setChecked(false);
  {
    // A new window reads the remembered choices. The block destroys it before the first window is
    // used again.
    const std::unique_ptr<TfrmMain> again = NewWindow();
    EXPECT_EQ(again->findChild<QLabel*>("lblTemplate")->text(), "assignment.txt");
    EXPECT_FALSE(again->findChild<QCheckBox*>("chkExcludeReferences")->isChecked());
    EXPECT_TRUE(again->findChild<QCheckBox*>("chkExcludeQuotes")->isChecked());
  }

  // Clearing the template forgets the file both here and for later windows, and the assignment
  // passage then counts like any other.
  Click("btnClearTemplate");
  EXPECT_EQ(Control<QLabel>("lblTemplate")->text(), "no template");
  Click("btnCompareEx");
  ASSERT_EQ(List()->model()->rowCount(), 2);
  EXPECT_FALSE(Row(1).contains("not counted")) << Row(1).toStdString();
  const std::unique_ptr<TfrmMain> cleared = NewWindow();
  EXPECT_EQ(cleared->findChild<QLabel*>("lblTemplate")->text(), "no template");
}

// The blockquote of the imported web page marks a quotation that the plain pane text cannot show.
TEST_F(ExclusionWindow, ImportedWebPageKeepsItsBlockquoteUntilEdited) {
  const QString page =
      WriteFile("essay.html", ("<html><body><p>My own words come first here.</p><blockquote>" +
                               kCopied + "</blockquote><p>" + kMore + "</p></body></html>")
                                  .toUtf8());
  Type(window->Pane1(), kCopied + " " + kMore);
  window->SetFileChooser([&](QFileDialog&) { return page; });
  Click("btnImport2");
  ASSERT_TRUE(window->Pane2().Text().find(u"the river carried") != std::u16string::npos);
  Control<QComboBox>("cbxMatch")->setCurrentIndex(MatchModeRow(MatchMode::Anywhere));
  Control<QSpinBox>("minNumWords")->setValue(8);
  Click("btnCompareEx");
  ASSERT_EQ(List()->model()->rowCount(), 2);
  EXPECT_TRUE(Row(1).startsWith("[not counted: quotation] the river")) << Row(1).toStdString();

  // Typed over, the text has no document behind it any more: nothing is quoted.
  KeyIn(window->Pane2(), " x");
  Click("btnCompareEx");
  ASSERT_EQ(List()->model()->rowCount(), 1);
  EXPECT_FALSE(Row(0).contains("not counted")) << Row(0).toStdString();
}

TEST_F(ExclusionWindow, UnreadableTemplateIsToldAndNothingCompared) {
  // The template is a file of binary bytes that the template reader cannot read.
  const QString path = WriteFile("binary.bin", QByteArray("\x7F"
                                                          "ELF\x00\x01\x02\xFF\xFE",
                                                          9));
  window->SetFileChooser([&](QFileDialog&) { return path; });
  Control<QComboBox>("cbxMatch")->setCurrentIndex(MatchModeRow(MatchMode::Anywhere));
  Click("btnTemplate");
  ModalCatcher catcher;
  // Compare stops at the unreadable template: one message naming the file, no passages listed and
  // no report to make.
  Compare(kCopied, kCopied, 8, MatchMode::Anywhere);
  ASSERT_EQ(catcher.Texts().size(), 1);
  EXPECT_TRUE(catcher.Texts()[0].contains("binary.bin")) << catcher.Texts()[0].toStdString();
  EXPECT_EQ(List()->model()->rowCount(), 0);
  EXPECT_FALSE(Control<QPushButton>("btnReport")->isEnabled());
}

}  // namespace
}  // namespace vellora::test
