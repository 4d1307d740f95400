// What the main window keeps of its own shape between runs: its size and place on the screen and
// the shares its splitters give their parts.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QSettings;

namespace vellora {

// The window's saved geometry (as QWidget::saveGeometry gives it); empty when none is kept.
QByteArray LoadWindowGeometry(QSettings& settings);
void SaveWindowGeometry(QSettings& settings, const QByteArray& geometry);

// A splitter's first-part share by the splitter's name; nothing when none is kept or the kept
// value is not a share between 0 and 1.
std::optional<double> LoadSplitterShare(QSettings& settings, const QString& splitter);
void SaveSplitterShare(QSettings& settings, const QString& splitter, double share);

}  // namespace vellora
