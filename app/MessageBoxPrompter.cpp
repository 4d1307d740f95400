/*
 * Shows the prompter's messages as modal boxes titled with the application's display name. Each
 * box appears over the given parent or, when there is none, over the window active at that moment.
 * Question offers Ok and Cancel.
 */
#include "MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

#include "AddressOpening.h"
#include "ShownMessage.h"

namespace vellora {

QWidget* MessageBoxPrompter::Parent() const {
  return parent_ != nullptr ? parent_ : QApplication::activeWindow();
}

void MessageBoxPrompter::Warning(std::string_view text) {
  QMessageBox::warning(Parent(), QApplication::applicationDisplayName(), ShownMessage(text),
                       QMessageBox::Ok);
}

void MessageBoxPrompter::Information(std::string_view text) {
  QMessageBox::information(Parent(), QApplication::applicationDisplayName(), ShownMessage(text),
                           QMessageBox::Ok);
}

Prompter::Answer MessageBoxPrompter::Question(std::string_view text) {
  const auto button =
      QMessageBox::information(Parent(), QApplication::applicationDisplayName(), ShownMessage(text),
                               QMessageBox::Ok | QMessageBox::Cancel);
  // Any result other than Ok, such as closing the box, counts as Cancel.
  return button == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void MessageBoxPrompter::UnopenedAddress(const std::string& address) {
  TellUnopenedAddress(Parent(), address);
}

void TellUnopenedAddress(QWidget* parent, const std::string& address) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                  UnopenedAddressText(address), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("msgUnopenedAddress"));
  // Plain text shows the address literally, even if it contains markup characters.
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

}  // namespace vellora
