// The match choice says in one line what each mode finds, on each row and on the closed choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSet>

#include "MatchChoice.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class CompareBarHint : public WindowTest {};

TEST_F(CompareBarHint, EveryMatchRowHasItsOwnOneLineHint) {
  auto* match = Control<QComboBox>("cbxMatch");
  QSet<QString> hints;
  for (int row = 0; row < match->count(); ++row) {
    const QString hint = match->itemData(row, Qt::ToolTipRole).toString();
    EXPECT_FALSE(hint.isEmpty()) << row;
    EXPECT_FALSE(hint.contains(QLatin1Char('\n'))) << row;
    // The hint begins with the mode's own name as the row shows it.
    EXPECT_TRUE(hint.startsWith(match->itemText(row))) << hint.toStdString();
    hints.insert(hint);
  }
  EXPECT_EQ(hints.size(), match->count());
}

TEST_F(CompareBarHint, TheClosedChoiceSaysWhatTheChosenModeFinds) {
  auto* match = Control<QComboBox>("cbxMatch");
  for (int row : {1, 0}) {
    match->setCurrentIndex(row);
    EXPECT_EQ(match->toolTip(), match->itemData(row, Qt::ToolTipRole).toString());
  }
}

TEST_F(CompareBarHint, TheTwoShareLabelsReadAlike) {
  // Article 2's share keeps its caption; Article 1's says where it was found, and both tool tips
  // say it the same way.
  auto* share2 = Control<QLabel>("lblDuplicate");
  auto* share1 = Control<QLabel>("lblDuplicate1");
  EXPECT_EQ(share2->text(), QStringLiteral("Duplicate Content"));
  EXPECT_EQ(share1->text(), QStringLiteral("Article 1 found in 2"));
  EXPECT_EQ(share2->toolTip(), QStringLiteral("The share of Article 2 found in Article 1"));
  EXPECT_EQ(share1->toolTip(), QStringLiteral("The share of Article 1 found in Article 2"));
  // Each label stands whole before its field.
  EXPECT_LE(share1->sizeHint().width(), share1->width());
  EXPECT_LT(share1->geometry().right(), Control<QWidget>("edtDuplicate1")->x());
}

}  // namespace
}  // namespace vellora::test
