// Opening an address through the desktop, with a handler registered for a scheme of the test's
// own so that no browser starts.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "BrowserOpening.h"

namespace vellora {
namespace {

// Receives the addresses the desktop hands to the registered scheme.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Seen;
 public slots:
  void Open(const QUrl& url) { Seen.append(url); }
};

TEST(OpenURLInBrowserTest, HandsTheAddressToTheDesktopUnchanged) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("vellora-test", &catcher, "Open");
  const std::string address = "vellora-test://example.org/path?a=1&b=two#frag";
  EXPECT_TRUE(OpenURLInBrowser(address));
  QDesktopServices::unsetUrlHandler("vellora-test");
  ASSERT_EQ(catcher.Seen.size(), 1);
  EXPECT_EQ(catcher.Seen[0].toString().toStdString(), address);
}

TEST(OpenURLInBrowserTest, EmptyAddressOpensNothing) {
  EXPECT_FALSE(OpenURLInBrowser(""));
}

}  // namespace
}  // namespace vellora

#include "BrowserOpeningTests.moc"
