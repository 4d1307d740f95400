// The match choice says in one line what each mode finds, on each row and on the closed choice.
#include <gtest/gtest.h>

#include <QComboBox>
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

}  // namespace
}  // namespace vellora::test
