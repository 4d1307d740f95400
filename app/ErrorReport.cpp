/*
 * Builds the texts for error messages and shows them in a modal warning box titled with the
 * application's display name, or a fixed name when that is empty.
 */
#include "ErrorReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <new>

namespace vellora {

QString ErrorBoxTitle() {
  const QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Vellora") : name;
}

void ShowErrorReport(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Warning, ErrorBoxTitle(), message, QMessageBox::Ok, parent);
  box.exec();
}

QString DescribeUnhandledError(const std::exception* error) {
  if (error == nullptr)
    return QCoreApplication::translate("ErrorReport", "An unknown error ended the last command.");
  // A UserError's message is shown as it stands, without the failure prefix; running out of memory
  // gets its own text, and any other error is wrapped.
  if (dynamic_cast<const UserError*>(error) != nullptr) return QString::fromUtf8(error->what());
  if (dynamic_cast<const std::bad_alloc*>(error) != nullptr) {
    return QCoreApplication::translate("ErrorReport",
                                       "There was not enough memory to finish the last command.");
  }
  return QCoreApplication::translate("ErrorReport", "The last command failed: %1")
      .arg(QString::fromUtf8(error->what()));
}

}  // namespace vellora
