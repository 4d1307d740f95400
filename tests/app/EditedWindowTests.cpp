// The Edited match mode in the window: the third match choice with the gap field off and the
// choice remembered, the changed words in a lighter tint in the panes, the similarity in the
// passage list and the word-level comparison of the chosen passage below it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>

#include "MatchChoice.h"
#include "PassageListModel.h"
#include "UEdited.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

const QString kSource = QStringLiteral(
    "The old lighthouse keeper climbed the narrow stairs every evening before sunset. He carried "
    "a lamp, a notebook and a flask of strong tea.");
const QString kCopy = QStringLiteral(
    "Kitchens rely on storage. The old lighthouse keeper climbs the narrow stairs every evening "
    "before sunset. He carried a lamp, a small notebook and a flask of tea. Budgets follow.");

class EditedWindow : public WindowTest {
 protected:
  QTableView* List() { return Control<QTableView>("lstPassages"); }
  QString Cell(int row, int column) {
    return List()->model()->index(row, column).data().toString();
  }
  int At(ArticlePane& pane, const QString& piece) {
    return static_cast<int>(QString::fromStdU16String(pane.Text()).indexOf(piece));
  }
};

TEST_F(EditedWindow, ThirdChoiceTurnsTheGapOffAndIsRemembered) {
  auto* match = Control<QComboBox>("cbxMatch");
  ASSERT_EQ(match->count(), 3);
  EXPECT_EQ(match->itemText(2), QStringLiteral("Edited"));
  EXPECT_EQ(MatchModeAtRow(2), MatchMode::Edited);
  EXPECT_EQ(MatchModeRow(MatchMode::Edited), 2);
  match->setCurrentIndex(1);
  EXPECT_TRUE(Control<QSpinBox>("spnGap")->isEnabled());
  match->setCurrentIndex(2);
  EXPECT_FALSE(Control<QSpinBox>("spnGap")->isEnabled());
  EXPECT_EQ(SettingsFromChoices(0, 2, 8, 0).Mode, MatchMode::Edited);
  window.reset();
  window = NewWindow();
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 2);
  EXPECT_FALSE(Control<QSpinBox>("spnGap")->isEnabled());
}

TEST_F(EditedWindow, ChangedWordsShowInALighterTintAndTheListGivesTheSimilarity) {
  Control<QToolButton>("btnPassages")->setChecked(true);
  Compare(kSource, kCopy, 8, MatchMode::Edited);
  ASSERT_EQ(List()->model()->rowCount(), 1);
  const MatchBlock& block = window->Blocks().Block(0);
  // 24 words from "The" to "tea": "small" inserted, the other 23 paired ("climbs" by its stem).
  EXPECT_EQ(Cell(0, PassageListModel::ColumnSimilarity), QStringLiteral("95.83 %"));
  EXPECT_EQ(List()->model()->headerData(PassageListModel::ColumnSimilarity, Qt::Horizontal),
            QStringLiteral("Similarity"));
  ArticlePane& pane2 = window->Pane2();
  EXPECT_EQ(BackgroundAt(pane2, At(pane2, QStringLiteral("small"))), UnpairedTint(block.Color));
  EXPECT_EQ(BackgroundAt(pane2, At(pane2, QStringLiteral("climbs"))), block.Color);
  EXPECT_EQ(BackgroundAt(pane2, At(pane2, QStringLiteral("Kitchens"))), NoHighlight);
  ArticlePane& pane1 = window->Pane1();
  // "strong" was dropped from the copy: unpaired in Article 1's range.
  EXPECT_EQ(BackgroundAt(pane1, At(pane1, QStringLiteral("strong"))), UnpairedTint(block.Color));
  EXPECT_EQ(BackgroundAt(pane1, At(pane1, QStringLiteral("lamp"))), block.Color);
}

TEST_F(EditedWindow, ChoosingAPassageShowsItsWordsSideBySide) {
  Control<QToolButton>("btnPassages")->setChecked(true);
  Compare(kSource, kCopy, 8, MatchMode::Edited);
  auto* words = window->findChild<QTextBrowser*>(QStringLiteral("txtPassageWords"));
  ASSERT_NE(words, nullptr);
  EXPECT_FALSE(words->isVisibleTo(window.get()));
  List()->setCurrentIndex(List()->model()->index(0, 0));
  EXPECT_TRUE(words->isVisibleTo(window.get()));
  const QString html = words->toHtml();
  const QString plain = words->toPlainText();
  EXPECT_TRUE(plain.startsWith(QStringLiteral("The old lighthouse keeper climbs")))
      << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("a small notebook"))) << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("flask of strong tea"))) << plain.toStdString();
  // The inserted word underlined, the dropped one struck through, paired words plain.
  EXPECT_TRUE(html.contains(QStringLiteral("underline"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("line-through"))) << html.toStdString();

  // In the other modes there are no word pairs and no view.
  Compare(kSource, kCopy, 3, MatchMode::Anywhere);
  List()->setCurrentIndex(List()->model()->index(0, 0));
  EXPECT_FALSE(words->isVisibleTo(window.get()));
  EXPECT_EQ(Cell(0, PassageListModel::ColumnSimilarity), QString());
}

}  // namespace
}  // namespace vellora::test
