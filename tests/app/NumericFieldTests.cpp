// The numeric display field: exact value kept, whole-number display rounded half to even,
// two-decimal display in the locale's notation, typed whole numbers.
#include <gtest/gtest.h>

#include <ostream>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWidget>
#include <limits>

#include "NumericField.h"

namespace vellora {
namespace {

// One table row: the value handed to SetValue and the text the field must then show in
// whole-number display.
struct RoundingCase {
  double value;
  const char* shown;
};

// GoogleTest finds this overload by argument lookup and uses it to name a failing row, for example
// "12.5 shows 12", instead of printing raw bytes.
void PrintTo(const RoundingCase& c, std::ostream* out) {
  *out << c.value << " shows " << c.shown;
}

class NumericFieldRounding : public ::testing::TestWithParam<RoundingCase> {};

// The shown text and the kept value are both checked, so rounding may only change what is shown;
// EXPECT_EQ on the value demands the very same double back.
TEST_P(NumericFieldRounding, ShowsNearestWholeNumberHalfToEvenAndKeepsExactValue) {
  NumericField field;
  field.SetValue(GetParam().value);
  EXPECT_EQ(field.text(), QString::fromLatin1(GetParam().shown));
  EXPECT_EQ(field.Value(), GetParam().value);
}

// Exact halves go to the even neighbour: 12.5 shows 12, 13.5 shows 14, 50.5 shows 50, -2.5 and
// -1.5 both show -2; other values go to the nearest, so 77.777 shows 78 and 2.4999 shows 2.
INSTANTIATE_TEST_SUITE_P(Table, NumericFieldRounding,
                         ::testing::Values(RoundingCase{12.5, "12"}, RoundingCase{37.5, "38"},
                                           RoundingCase{13.5, "14"}, RoundingCase{50.5, "50"},
                                           RoundingCase{51.5, "52"}, RoundingCase{77.777, "78"},
                                           RoundingCase{0.5, "0"}, RoundingCase{1.5, "2"},
                                           RoundingCase{2.4999, "2"}, RoundingCase{-1.5, "-2"},
                                           RoundingCase{-2.5, "-2"}, RoundingCase{0.0, "0"},
                                           RoundingCase{100.0, "100"}));

TEST(NumericField, StartsShowingZero) {
  NumericField field;
  EXPECT_EQ(field.text(), QStringLiteral("0"));
  EXPECT_EQ(field.Value(), 0.0);
  EXPECT_FALSE(field.DecimalDisplay());
}

TEST(NumericField, DecimalDisplayShowsTwoDecimalsInTheLocalesNotation) {
  NumericField field;
  field.SetDecimalDisplay(true);
  // 300.0 * 1 / 7 is about 42.857, so the second decimal rounds up to 86; zero afterwards keeps
  // both trailing zeros.
  field.SetValue(300.0 * 1 / 7);  // 42.857...
  EXPECT_EQ(field.text(), QStringLiteral("42.86"));
  EXPECT_DOUBLE_EQ(field.Value(), 300.0 / 7);
  field.SetValue(0);
  EXPECT_EQ(field.text(), QStringLiteral("0.00"));
}

TEST(NumericField, DecimalDisplayFollowsAGermanLocale) {
  // QLocale::setDefault changes the default for the whole process, so the earlier default is kept
  // here and put back right after the text is read, before the check runs.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  NumericField field;
  field.SetDecimalDisplay(true);
  field.SetValue(42.857);
  const QString shown = field.text();
  QLocale::setDefault(saved);
  EXPECT_EQ(shown, QStringLiteral("42,86"));
}

TEST(NumericField, SwitchingDisplayKeepsTheValue) {
  NumericField field;
  // 12.5 shows "12.50" with decimals and "12" again without, the tie going to even; that second
  // text can only come from the kept 12.5, not from "12.50".
  field.SetValue(12.5);
  field.SetDecimalDisplay(true);
  EXPECT_EQ(field.text(), QStringLiteral("12.50"));
  field.SetDecimalDisplay(false);
  EXPECT_EQ(field.text(), QStringLiteral("12"));
  EXPECT_EQ(field.Value(), 12.5);
}

TEST(NumericField, TypedWholeNumberBecomesTheValue) {
  NumericField field;
  field.SetValue(7.25);
  // Selecting all first makes the typed digits replace the shown "7" instead of adding to it.
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("143"));
  EXPECT_EQ(field.text(), QStringLiteral("143"));
  EXPECT_EQ(field.Value(), 143.0);
}

TEST(NumericField, TypingAMinusSignIsAccepted) {
  NumericField field;
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("-12"));
  EXPECT_EQ(field.Value(), -12.0);
}

TEST(NumericField, LettersAndFractionsCannotBeTyped) {
  NumericField field;
  field.selectAll();
  // Each unwanted key is refused as it comes, so of "4a.5x" only the 4 and the 5 reach the text.
  QTest::keyClicks(&field, QStringLiteral("4a.5x"));
  EXPECT_EQ(field.text(), QStringLiteral("45"));
  EXPECT_EQ(field.Value(), 45.0);
}

TEST(NumericField, ClearingTheTextReadsAsZero) {
  NumericField field;
  field.SetValue(9);
  field.selectAll();
  // Deleting the selection leaves an empty field, which reads as 0.
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.Value(), 0.0);
}

TEST(NumericField, UpAndDownKeysDoNotStep) {
  NumericField field;
  field.SetValue(5);
  QTest::keyClick(&field, Qt::Key_Up);
  QTest::keyClick(&field, Qt::Key_Down);
  EXPECT_EQ(field.Value(), 5.0);
  EXPECT_EQ(field.text(), QStringLiteral("5"));
}

TEST(NumericField, NonFiniteValuesShowZero) {
  // Format needs no field; a NaN or infinite value gives zero in the asked display, "0" whole or
  // "0.00" with decimals.
  EXPECT_EQ(NumericField::Format(std::numeric_limits<double>::quiet_NaN(), false),
            QStringLiteral("0"));
  EXPECT_EQ(NumericField::Format(std::numeric_limits<double>::infinity(), true),
            QStringLiteral("0.00"));
}

TEST(NumericField, HugeValuesShowWithoutOverflow) {
  // 1e20 is above the largest 64-bit signed integer, about 9.2e18, yet the full 21-digit number is
  // expected.
  EXPECT_EQ(NumericField::Format(1e20, false), QStringLiteral("100000000000000000000"));
}

}  // namespace
}  // namespace vellora

namespace vellora {
namespace {

// A count of millions shows whole in a field of the design width (49 pixels) with the window's
// skin: all seven digits, first digit first, none cut off.
TEST(NumericFieldWidth, SevenDigitsShowWholeAtTheDesignWidth) {
  QWidget window;
  // The skin the design width is measured against: 11-pixel Arial, a 1-pixel border and 2 pixels
  // of padding left and right.
  window.setStyleSheet(
      QStringLiteral("QWidget { font-family: Arial; font-size: 11px; }"
                     "QLineEdit { border: 1px solid gray; padding: 0 2px; }"));
  auto* field = new NumericField(&window);
  field->setGeometry(0, 0, 49, 18);
  window.show();
  for (const double value : {3501382.0, 9999999.0, 12.0}) {
    field->SetValue(value);
    QStyleOptionFrame option;
    option.initFrom(field);
    const QString shown = field->text();
    // Measured in the field's current font, which the final check shows must be back at the skin's
    // 11 pixels once a short number is shown.
    const int needed = QFontMetrics(field->font()).horizontalAdvance(shown);
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // The text must fit the contents rectangle with 4 pixels to spare.
    EXPECT_LE(needed, contents.width() - 4) << shown.toStdString();
    // Cursor position 0 means the line edit shows the text from its first digit.
    EXPECT_EQ(field->cursorPosition(), 0) << shown.toStdString();
  }
  // A short number after a long one is shown in the skin's full size again.
  EXPECT_EQ(QFontInfo(field->font()).pixelSize(), 11);
}

}  // namespace
}  // namespace vellora
