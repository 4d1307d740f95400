#include "MatchChoice.h"

#include <QCoreApplication>
#include <QSettings>

namespace vellora {

namespace {

const QString kModeKey = QStringLiteral("Compare/Match");
const QString kGapKey = QStringLiteral("Compare/Gap");
const QString kAnywhere = QStringLiteral("anywhere");
const QString kInOrder = QStringLiteral("in-order");
const QString kEdited = QStringLiteral("edited");
const QString kPassagesKey = QStringLiteral("Compare/PassagesShown");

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
  if (mode == kAnywhere) choice.Mode = MatchMode::Anywhere;
  if (mode == kEdited) choice.Mode = MatchMode::Edited;
  bool ok = false;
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
  return settings.value(kPassagesKey).toString() == QLatin1String("true");
}

void SavePassagesShown(QSettings& settings, bool shown) {
  settings.setValue(kPassagesKey, shown);
}

// The unit choice lists words, sentences and paragraphs in the order of the unit's values.
Unit UnitAtRow(int row) {
  return static_cast<Unit>(row);
}

// The match choice lists "In order", "Anywhere" and "Edited", in the order of the mode's values.
MatchMode MatchModeAtRow(int row) {
  return row == 1 ? MatchMode::Anywhere : row == 2 ? MatchMode::Edited : MatchMode::InOrder;
}

int MatchModeRow(MatchMode mode) {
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

QString GapUnitText(Unit unit) {
  switch (unit) {
    case Unit::Sentences:
      return QCoreApplication::translate("TfrmMain", "sentence(s)");
    case Unit::Paragraphs:
      return QCoreApplication::translate("TfrmMain", "paragraph(s)");
    default:
      return QCoreApplication::translate("TfrmMain", "word(s)");
  }
}

}  // namespace vellora
