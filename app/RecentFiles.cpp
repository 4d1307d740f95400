/*
 * Keeps the recent imports as one string list under a single settings key. Each read tidies it,
 * AddRecentFile rewrites it newest first, and FillRecentMenu turns a list into menu actions.
 */
#include "RecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace vellora {

namespace {

const QString kRecentKey = QStringLiteral("Import/Recent");

}  // namespace

QStringList LoadRecentFiles(QSettings& settings) {
  QStringList files = settings.value(kRecentKey).toStringList();
  files.removeAll(QString());
  // removeDuplicates keeps the first occurrence, so a repeated path stays at its newest place.
  files.removeDuplicates();
  while (files.size() > kMaxRecentFiles) files.removeLast();
  return files;
}

void AddRecentFile(QSettings& settings, const QString& path) {
  // Storing absolute paths makes a relative path and its absolute form one entry.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = LoadRecentFiles(settings);
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  settings.setValue(kRecentKey, files);
}

void FillRecentMenu(QMenu& menu, const QStringList& files,
                    const std::function<void(const QString&)>& open) {
  menu.clear();
  menu.setToolTipsVisible(true);
  if (files.isEmpty()) {
    menu.addAction(QCoreApplication::translate("TfrmMain", "No recent files"))->setEnabled(false);
    return;
  }
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files.at(i);
    // The first nine items are chosen by their number too.
    const QString name = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = menu.addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name);
    item->setToolTip(QDir::toNativeSeparators(path));
    item->setStatusTip(QDir::toNativeSeparators(path));
    QObject::connect(item, &QAction::triggered, &menu, [open, path] { open(path); });
  }
}

}  // namespace vellora
