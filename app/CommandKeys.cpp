#include "CommandKeys.h"

#include <QAbstractButton>
#include <QMap>
#include <QSet>
#include <QShortcut>

namespace vellora {

namespace {

// A shortcut for the whole window that clicks the button when the button could be clicked.
void ClickOnKey(QWidget& window, QAbstractButton* button, const QKeySequence& key) {
  auto* shortcut = new QShortcut(key, &window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, [button] {
    if (button->isEnabled() && button->isVisible()) button->click();
  });
}

bool HasAccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) != QLatin1Char('&')) return true;
    ++i;  // "&&" is a shown ampersand
  }
  return false;
}

// The position of the letter to mark: a word's first letter not taken, else any letter not taken;
// -1 when every letter is taken.
qsizetype ChooseAccessLetter(const QString& caption, const QSet<QChar>& taken) {
  bool wordStart = true;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption.at(i);
    if (wordStart && c.isLetterOrNumber() && !taken.contains(c.toLower())) return i;
    wordStart = !c.isLetterOrNumber();
  }
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption.at(i);
    if (c.isLetterOrNumber() && !taken.contains(c.toLower())) return i;
  }
  return -1;
}

}  // namespace

void InstallCommandKeys(QWidget& window, const std::vector<CommandKey>& commands) {
  for (const CommandKey& command : commands) {
    if (command.button == nullptr || command.key.isEmpty()) continue;
    ClickOnKey(window, command.button, command.key);
    const QString base = command.button->toolTip().isEmpty()
                             ? CaptionWithoutAccessKey(command.button->text())
                             : command.button->toolTip();
    command.button->setToolTip(
        QStringLiteral("%1 (%2)").arg(base, command.key.toString(QKeySequence::NativeText)));
  }
}

void AddAccessKeys(const std::vector<QAbstractButton*>& buttons) {
  QSet<QChar> taken;
  for (QAbstractButton* button : buttons) {
    if (button != nullptr && HasAccessKey(button->text())) {
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (!mnemonic.isEmpty()) taken.insert(QChar(mnemonic[0].key()).toLower());
    }
  }
  QMap<QString, QString> marked;  // caption -> caption with its key, for the twin buttons
  for (QAbstractButton* button : buttons) {
    if (button == nullptr) continue;
    const QString caption = button->text();
    // A button with a shortcut of its own (Ctrl+S on Report) keeps it: its caption would replace
    // it with the access key.
    if (caption.isEmpty() || HasAccessKey(caption) || !button->shortcut().isEmpty()) continue;
    QString withKey = marked.value(caption);
    if (withKey.isEmpty()) {
      const qsizetype at = ChooseAccessLetter(caption, taken);
      if (at < 0) continue;
      taken.insert(caption.at(at).toLower());
      withKey = caption;
      withKey.insert(at, QLatin1Char('&'));
      marked.insert(caption, withKey);
    }
    button->setText(withKey);
  }
}

QString CaptionWithoutAccessKey(QString caption) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == QLatin1Char('&')) caption.remove(i, 1);  // "&&" leaves one
  }
  return caption;
}

}  // namespace vellora
