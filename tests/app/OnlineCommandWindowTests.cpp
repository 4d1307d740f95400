// The window's online commands as a new user meets them: the links (Help, Make Money, the banner,
// the link labels) tell when no browser can be started, and Check Updates tells a failed check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <string>

#include "AddressOpening.h"
#include "BrowserOpening.h"
#include "LiveUpdate.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class OnlineCommandTest : public WindowTest {};

// ---- Item: links tell when no browser can be started -------------------------------------------

// Answers the modal message box that appears with OK, keeping its text and whether the user can
// select that text.
class BoxReader {
 public:
  BoxReader() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.append(box->text());
        selectable.append(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        box->accept();
      }
    });
    timer_.start(10);
  }
  QStringList texts;
  QList<bool> selectable;

 private:
  QTimer timer_;
};

// No browser to be found: an empty search path and no browser named in the environment.
class NoBrowser {
 public:
  NoBrowser() {
    for (const char* name : {"PATH", "BROWSER", "DEFAULT_BROWSER"}) {
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    qputenv("PATH", QFile::encodeName(empty_.path()));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
  }
  ~NoBrowser() {
    for (const Saved& s : saved_) {
      if (s.set) {
        qputenv(s.name, s.value);
      } else {
        qunsetenv(s.name);
      }
    }
  }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QTemporaryDir empty_;
  std::vector<Saved> saved_;
};

TEST_F(OnlineCommandTest, LinksWithoutABrowserSayWhichAddressCouldNotBeOpened) {
  NoBrowser noBrowser;
  window->Online().openURL = OpenURLInBrowser;  // the real desktop opener
  BrandSettings.AppHelpURL = "https://help.example.com/vellora";
  BrandSettings.AffiliateURL = "https://money.example.com/?id=7";
  BrandSettings.BannerClickURL = "https://banner.example.com/";
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  Click("btnMakeMoney");
  window->imgBannerClick();
  auto* link = Control<QLabel>("lblLink1URL");
  ASSERT_FALSE(link->openExternalLinks());
  emit link->linkActivated(QStringLiteral("https://www.example.com/"));
  const QStringList expected = {
      UnopenedAddressText("https://help.example.com/vellora"),
      UnopenedAddressText("https://money.example.com/?id=7"),
      UnopenedAddressText("https://banner.example.com/"),
      UnopenedAddressText("https://www.example.com/"),
  };
  EXPECT_EQ(boxes.texts, expected);
  EXPECT_TRUE(boxes.texts.value(0).startsWith(QString::fromLatin1(kNoBrowserMessage)));
  EXPECT_TRUE(boxes.texts.value(0).endsWith(QStringLiteral("\nhttps://help.example.com/vellora")));
  EXPECT_EQ(boxes.selectable, QList<bool>(4, true));
}

TEST_F(OnlineCommandTest, HelpWithoutAnAddressSaysThereIsNone) {
  window->Online().openURL = OpenURLInBrowser;
  BrandSettings.AppHelpURL.clear();
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(kNoAddressMessage)});
}

TEST_F(OnlineCommandTest, AnOpenedAddressShowsNoMessage) {
  std::vector<std::string> opened;
  window->Online().openURL = [&opened](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  BrandSettings.AppHelpURL = "https://help.example.com/";
  BoxReader boxes;
  Click("bsSkinSpeedButton2");
  EXPECT_EQ(opened, std::vector<std::string>{"https://help.example.com/"});
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// ---- Item: Check Updates tells a failed check --------------------------------------------------

TEST_F(OnlineCommandTest, CheckUpdatesWithTheServerUnreachableSaysTheCheckFailed) {
  BoxReader boxes;
  Click("bsSkinSpeedButton1");
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString expectedStart = QString::fromLatin1(kUpdateCheckFailedStart) +
                                QString::fromStdString(ClosedUpdateBaseURL()) +
                                QString::fromLatin1(kUpdateInfoFileName) + QStringLiteral(": ");
  EXPECT_TRUE(boxes.texts[0].startsWith(expectedStart)) << boxes.texts[0].toStdString();
  EXPECT_NE(boxes.texts[0], QString::fromLatin1(kNoUpdatesMessage));
}

}  // namespace
}  // namespace vellora::test
