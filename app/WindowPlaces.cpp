/*
 * Stores the geometry as raw bytes and each splitter share as text under a key built from the
 * splitter's name.
 */
#include "WindowPlaces.h"

#include <QSettings>

namespace vellora {

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

QString ShareKey(const QString& splitter) {
  return QStringLiteral("Window/Share_") + splitter;
}

}  // namespace

QByteArray LoadWindowGeometry(QSettings& settings) {
  return settings.value(kGeometryKey).toByteArray();
}

void SaveWindowGeometry(QSettings& settings, const QByteArray& geometry) {
  settings.setValue(kGeometryKey, geometry);
}

std::optional<double> LoadSplitterShare(QSettings& settings, const QString& splitter) {
  bool ok = false;
  const double share = settings.value(ShareKey(splitter)).toString().toDouble(&ok);
  if (!ok || !(share > 0.0 && share < 1.0)) return std::nullopt;
  return share;
}

void SaveSplitterShare(QSettings& settings, const QString& splitter, double share) {
  // Six significant digits keep the text short; reading it back applies the same (0, 1) check as
  // SetFirstShare.
  settings.setValue(ShareKey(splitter), QString::number(share, 'g', 6));
}

}  // namespace vellora
