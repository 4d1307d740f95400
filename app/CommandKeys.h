// Keyboard ways to the main page's commands: a shortcut per command, named in the command's tool
// tip, and an access key (Alt and a letter of the caption) on every button.
#pragma once

#include <QKeySequence>
#include <vector>

class QAbstractButton;
class QWidget;

namespace vellora {

struct CommandKey {
  QAbstractButton* button = nullptr;
  QKeySequence key;
};

// Gives each command its shortcut anywhere in the window: the key clicks the button, and does
// nothing while the button is disabled or hidden. The button's tool tip (its caption where it has
// none) names the key.
void InstallCommandKeys(QWidget& window, const std::vector<CommandKey>& commands);

// Marks an access key in each button's caption: the first letter of one of its words not taken
// yet, else any letter not taken yet. Buttons with the same caption (one per article) share their
// key, which then moves the focus between them. A caption that has a key keeps it, and a button
// with a shortcut of its own keeps that instead.
void AddAccessKeys(const std::vector<QAbstractButton*>& buttons);

// The caption as the user reads it, without the access key's mark.
QString CaptionWithoutAccessKey(QString caption);

}  // namespace vellora
