/*
 * Turns the address into a URL read in tolerant mode and hands it to the desktop's URL opener,
 * refusing empty addresses and invalid URLs.
 */
#include "BrowserOpening.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

namespace vellora {

bool OpenURLInBrowser(const std::string& address) {
  // Desktop services need the GUI application's platform integration.
  if (QGuiApplication::instance() == nullptr || address.empty()) return false;
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                 QUrl::TolerantMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace vellora
