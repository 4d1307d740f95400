/*
 * Keeps the compare choices under the user's Compare settings and maps the rows of the unit and
 * match choices to typed values. Each stored value is read back as a string and parsed, so a
 * missing or malformed entry gives the default instead of an error. SettingsFromChoices combines
 * the two row mappings with the minimum and the gap into one ComparisonSettings.
 */
#include "MatchChoice.h"

#include <QCoreApplication>
#include <QSettings>

namespace vellora {

namespace {

const QString kModeKey = QStringLiteral("Compare/Match");
const QString kGapKey = QStringLiteral("Compare/Gap");
// The stored words for the three modes. Any other stored word, or none, loads as InOrder.
const QString kAnywhere = QStringLiteral("anywhere");
const QString kInOrder = QStringLiteral("in-order");
const QString kEdited = QStringLiteral("edited");
const QString kPassagesKey = QStringLiteral("Compare/PassagesShown");
const QString kMinimumKey = QStringLiteral("Compare/Minimum");
const QString kUnitKey = QStringLiteral("Compare/Unit");
// The unit choice has rows 0 to 2. A stored unit row outside them is rejected.
constexpr int kUnitRows = 3;

}  // namespace

std::unique_ptr<QSettings> OpenProgramSettings() {
  // Named here rather than through the application object: an organisation name set there
  // would also move the program's standard data folders.
  return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Vellora"),
                                     QStringLiteral("Vellora"));
}

MatchChoice LoadMatchChoice(QSettings& settings) {
  MatchChoice choice;
  const QString mode = settings.value(kModeKey).toString();
  // Any other stored word, including "in-order" or an empty value, leaves the default InOrder.
  if (mode == kAnywhere) choice.Mode = MatchMode::Anywhere;
  if (mode == kEdited) choice.Mode = MatchMode::Edited;
  bool ok = false;
  // The value is parsed from a string, so non-numeric text sets ok to false. For example, "1500"
  // parses but is above kMaxGap, so the gap stays at its default of 0.
  const int gap = settings.value(kGapKey).toString().toInt(&ok);
  if (ok && gap >= 0 && gap <= kMaxGap) choice.Gap = gap;
  return choice;
}

void SaveMatchChoice(QSettings& settings, const MatchChoice& choice) {
  settings.setValue(kModeKey, choice.Mode == MatchMode::Anywhere ? kAnywhere
                              : choice.Mode == MatchMode::Edited ? kEdited
                                                                 : kInOrder);
  settings.setValue(kGapKey, choice.Gap);
}

bool LoadPassagesShown(QSettings& settings) {
  // Only the exact string "true" counts. A missing key gives false, so the list starts hidden.
  return settings.value(kPassagesKey).toString() == QLatin1String("true");
}

void SavePassagesShown(QSettings& settings, bool shown) {
  settings.setValue(kPassagesKey, shown);
}

std::optional<LengthChoice> LoadLengthChoice(QSettings& settings) {
  bool minimumOk = false;
  bool unitOk = false;
  const int minimum = settings.value(kMinimumKey).toString().toInt(&minimumOk);
  const int unit = settings.value(kUnitKey).toString().toInt(&unitOk);
  // Both values must parse and be in range. For example, a minimum of 0 or a unit row of 3
  // discards the whole choice, and the caller keeps its own default.
  if (!minimumOk || !unitOk || minimum < 1 || unit < 0 || unit >= kUnitRows) return std::nullopt;
  return LengthChoice{minimum, unit};
}

void SaveLengthChoice(QSettings& settings, const LengthChoice& choice) {
  settings.setValue(kMinimumKey, choice.Minimum);
  settings.setValue(kUnitKey, choice.UnitRow);
}

// The unit choice lists words, sentences and paragraphs in the order of the unit's values.
Unit UnitAtRow(int row) {
  // The row is cast without a check, so it must be one of the three rows, listed in the same order
  // as the unit's values.
  return static_cast<Unit>(row);
}

// The match choice lists "In order", "Anywhere" and "Edited", in the order of the mode's values.
MatchMode MatchModeAtRow(int row) {
  // Row 1 is Anywhere and row 2 is Edited. Any other row, including -1 when nothing is selected,
  // falls back to InOrder.
  return row == 1 ? MatchMode::Anywhere : row == 2 ? MatchMode::Edited : MatchMode::InOrder;
}

int MatchModeRow(MatchMode mode) {
  // The inverse of MatchModeAtRow. It relies on the mode's values following the order of the rows.
  return static_cast<int>(mode);
}

ComparisonSettings SettingsFromChoices(int unitRow, int matchRow, std::int32_t minimum,
                                       std::int32_t gap) {
  ComparisonSettings settings;
  settings.Mode = MatchModeAtRow(matchRow);
  settings.MinLength = minimum;
  settings.UnitType = UnitAtRow(unitRow);
  settings.Gap = gap;
  return settings;
}

QString MatchModeHint(MatchMode mode) {
  switch (mode) {
    case MatchMode::InOrder:
      return QCoreApplication::translate(
          "TfrmMain",
          "In order: passages that follow each other in the same order in both articles");
    case MatchMode::Anywhere:
      return QCoreApplication::translate("TfrmMain",
                                         "Anywhere: passages wherever they stand, also moved or "
                                         "repeated ones, across the gaps allowed");
    case MatchMode::Edited:
      return QCoreApplication::translate(
          "TfrmMain",
          "Edited: passages copied and then reworded, the changed words in a lighter tint");
  }
  // Reached only for a value outside the three modes. It gives an empty hint.
  return {};
}

QString GapUnitText(Unit unit) {
  switch (unit) {
    case Unit::Sentences:
      return QCoreApplication::translate("TfrmMain", "sentence(s)");
    case Unit::Paragraphs:
      return QCoreApplication::translate("TfrmMain", "paragraph(s)");
    default:
      // Words, and any other unit value, take this text.
      return QCoreApplication::translate("TfrmMain", "word(s)");
  }
}

}  // namespace vellora
