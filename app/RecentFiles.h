// The files imported last, newest first, kept in the program's settings; each Import button
// offers them in a menu.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QSettings;

namespace vellora {

inline constexpr int kMaxRecentFiles = 8;

QStringList LoadRecentFiles(QSettings& settings);
// Puts the path first, once, and keeps at most kMaxRecentFiles.
void AddRecentFile(QSettings& settings, const QString& path);

// Fills the menu with one item per file (its name, the whole path as tool tip and status tip);
// choosing an item calls open with the path. With no files the menu says so.
void FillRecentMenu(QMenu& menu, const QStringList& files,
                    const std::function<void(const QString&)>& open);

}  // namespace vellora
