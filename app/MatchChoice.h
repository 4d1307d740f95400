// The window's comparison choices: the one mapping between the rows of its unit and match
// choices and the typed settings of a comparison, and what is kept between runs in the
// program's settings (the match mode, the allowed gap, the minimum length and its unit, whether
// the passage list shows).
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "UMatchBlocks.h"

class QSettings;

namespace vellora {

struct MatchChoice {
  MatchMode Mode = MatchMode::InOrder;
  std::int32_t Gap = 0;
  bool operator==(const MatchChoice&) const = default;
};

// The largest gap the window offers.
inline constexpr std::int32_t kMaxGap = 1000;

// The program's own settings of the user (the organisation and the program are both "Vellora").
std::unique_ptr<QSettings> OpenProgramSettings();

// The stored choice; anything missing or out of range gives the default for that part.
MatchChoice LoadMatchChoice(QSettings& settings);
void SaveMatchChoice(QSettings& settings, const MatchChoice& choice);

// Whether the shared-passage list is shown; hidden unless stored otherwise.
bool LoadPassagesShown(QSettings& settings);
void SavePassagesShown(QSettings& settings, bool shown);

// The minimum length of the matching parts and the row of its unit, as the compare bar shows
// them.
struct LengthChoice {
  std::int32_t Minimum = 1;
  int UnitRow = 0;
  bool operator==(const LengthChoice&) const = default;
};

// The stored length choice; nothing when none is kept, a minimum below 1 or a row outside the
// three units.
std::optional<LengthChoice> LoadLengthChoice(QSettings& settings);
void SaveLengthChoice(QSettings& settings, const LengthChoice& choice);

// The unit and the match mode that a row of the window's unit choice (cbxType) and match choice
// (cbxMatch) stand for, and back.
Unit UnitAtRow(int row);
MatchMode MatchModeAtRow(int row);
int MatchModeRow(MatchMode mode);

// The settings of a comparison as the compare bar shows them.
ComparisonSettings SettingsFromChoices(int unitRow, int matchRow, std::int32_t minimum,
                                       std::int32_t gap);

// One line saying what the mode finds, for the match choice's tool tip.
QString MatchModeHint(MatchMode mode);

// "word(s)", "sentence(s)" or "paragraph(s)".
QString GapUnitText(Unit unit);

}  // namespace vellora
