// The brand as the main window shows it, from a real encrypted dbsettings.dat: caption, news
// button, Make Money caption, still and animated banners with their panel and centring, banner
// clicks, the link labels, the skin and the icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "BrandView.h"
#include "CommandKeys.h"
#include "SkinData.h"
#include "SkinFile.h"
#include "StartupFixture.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// ---- Centring ----

struct CentreCase {
  // Width of the banner panel in pixels.
  int panel;
  // Width of the banner in pixels.
  int banner;
  // Expected offset of the banner within the panel, which is negative when the banner is wider
  // than the panel.
  int offset;
};

// Parameterised over CentreCase so that each size pair is reported as a test of its own.
class Centring : public ::testing::TestWithParam<CentreCase> {};

// Halving each size before subtracting differs from halving the difference: for a panel of 6 and a
// banner of 3, 6/2 - 3/2 = 3 - 1 = 2, but (6 - 3)/2 = 1. The case {6, 3, 2} therefore pins the
// order of operations, and {5, 11, -3} checks that truncation goes toward zero (2 - 5).
TEST_P(Centring, EachSizeIsHalvedOnItsOwn) {
  EXPECT_EQ(CentredOffset(GetParam().panel, GetParam().banner), GetParam().offset)
      << GetParam().panel << " " << GetParam().banner;
}

// The cases cover an odd panel (7, 3), an even split (6, 4), empty sizes (0, 0) and banners wider
// than their panel (5, 11 and 10, 21).
INSTANTIATE_TEST_SUITE_P(Sizes, Centring,
                         ::testing::Values(CentreCase{6, 3, 2}, CentreCase{7, 3, 2},
                                           CentreCase{6, 4, 1}, CentreCase{0, 0, 0},
                                           CentreCase{65, 55, 5}, CentreCase{5, 11, -3},
                                           CentreCase{10, 21, -5}),
                         [](const auto& info) {
                           // Test names must be unique within the suite, and no two cases share a
                           // panel and banner pair. A case such as {65, 55} is named
                           // Panel65Banner55.
                           return "Panel" + std::to_string(info.param.panel) + "Banner" +
                                  std::to_string(info.param.banner);
                         });

// ---- Brand applied to the window ----

const char kNames[] = "<%%ApplicationName%%>Name<%%/ApplicationName%%>\r\n";

// Each test writes dbsettings.dat and any banner, skin or icon files into the fixture's folder
// before Start, because the window reads them when it starts.
class BrandWindow : public StartupTest {
 protected:
  // Gives the pixel size of a demo image, so that expectations follow the shipped art rather than
  // fixed numbers. A picture that fails to load is reported, but the test goes on.
  QSize DemoSize(const char* image) {
    const QImage picture(QStringLiteral(VELLORA_DEMO_BRAND_DIR "/") + QString::fromLatin1(image));
    EXPECT_FALSE(picture.isNull()) << image;
    return picture.size();
  }
  // Uses the same half-minus-half rule as CentredOffset on both axes, measured against the panel's
  // current size.
  void ExpectCentred(const char* bannerName) {
    auto* panel = Control<QWidget>("panBanner");
    auto* banner = Control<QWidget>(bannerName);
    EXPECT_EQ(banner->x(), panel->width() / 2 - banner->width() / 2) << bannerName;
    EXPECT_EQ(banner->y(), panel->height() / 2 - banner->height() / 2) << bannerName;
  }
};

// The Make Money caption is written as single bytes (\xE9) and must come out as é, so the settings
// text is not read as UTF-8. The title is the application name followed by " v2.0".
TEST_F(BrandWindow, CaptionNewsButtonAndMakeMoneyCaption) {
  WriteSettings(std::string(kNames) +
                "<%%BranderType%%>Gold<%%/BranderType%%>\r\n"
                "<%%GoldNewsBaseURL%%>https://news.test/<%%/GoldNewsBaseURL%%>\r\n"
                "<%%GoldPublID%%>g1<%%/GoldPublID%%>\r\n"
                "<%%MakeMoneyButton%%>Earn \xE9t\xE9<%%/MakeMoneyButton%%>\r\n");
  Start();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Name v2.0"));
  EXPECT_FALSE(Control<QWidget>("btnNews")->isHidden());
  EXPECT_EQ(CaptionWithoutAccessKey(Control<QPushButton>("btnMakeMoney")->text()),
            QString::fromUtf8("Earn été"));
  // The parsed settings are also kept in the global BrandSettings, not only shown on the window.
  EXPECT_EQ(BrandSettings.ApplicationName, "Name");
  // No banner and no link entry: both panels go.
  EXPECT_TRUE(Control<QWidget>("panBanner")->isHidden());
  EXPECT_TRUE(Control<QWidget>("panLinks")->isHidden());
}

// A master brand that has both a news address and a publisher ID still gets no news button.
// Without a MakeMoneyButton entry, the caption falls back to "Make Money".
TEST_F(BrandWindow, NewsButtonHiddenForALevelInOtherCaseAndDefaultMakeMoney) {
  WriteSettings(std::string(kNames) +
                "<%%BranderType%%>master<%%/BranderType%%>\r\n"
                "<%%MasterNewsBaseURL%%>https://news.test/<%%/MasterNewsBaseURL%%>\r\n"
                "<%%MasterPublID%%>m1<%%/MasterPublID%%>\r\n");
  Start();
  EXPECT_TRUE(Control<QWidget>("btnNews")->isHidden());
  EXPECT_EQ(CaptionWithoutAccessKey(Control<QPushButton>("btnMakeMoney")->text()),
            QStringLiteral("Make Money"));
}

// Three hundred bytes of 0x5A do not decrypt, so every field stays empty and the title is just "
// v2.0". The skin is a separate file, so it is still applied.
TEST_F(BrandWindow, FileThatDoesNotDecryptLeavesEmptyFieldsAndTheSkinStillApplies) {
  WriteFile(kSettingsFileName, QByteArray(300, '\x5A'));
  const std::string skin = "QPushButton { color: rgb(1, 2, 3); }";
  WriteFile(kSkinFileName, QByteArray::fromStdString(DeflateSkin(skin)));
  Start();
  EXPECT_EQ(window->windowTitle(), QStringLiteral(" v2.0"));
  EXPECT_TRUE(Control<QWidget>("btnNews")->isHidden());
  EXPECT_TRUE(Control<QWidget>("panBanner")->isHidden());
  EXPECT_TRUE(Control<QWidget>("panLinks")->isHidden());
  EXPECT_EQ(window->styleSheet(), QString::fromStdString(skin));
}

// A Banner1 entry holds a picture name and a click address separated by '^'. The picture itself is
// read from banner1.dat, whatever name the entry gives.
TEST_F(BrandWindow, StillBannerSizesItsControlAndPanelAndOpensItsAddress) {
  WriteSettings(std::string(kNames) +
                "<%%Banner1%%>C:\\art\\write.png^https://b.test/<%%/Banner1%%>\r\n");
  CopyDemoImage("banner-write.png", "banner1.dat");
  Start();
  const QSize size = DemoSize("banner-write.png");
  auto* still = Control<QLabel>("imgBanner");
  EXPECT_TRUE(still->isVisible());
  EXPECT_TRUE(Control<QWidget>("gifBanner")->isHidden());
  EXPECT_EQ(still->size(), size);
  // The panel is ten pixels taller than the banner.
  EXPECT_EQ(Control<QWidget>("panBanner")->height(), size.height() + 10);
  EXPECT_EQ(still->cursor().shape(), Qt::PointingHandCursor);
  // The hidden animated control also gets the pointing cursor once an address exists.
  EXPECT_EQ(Control<QWidget>("gifBanner")->cursor().shape(), Qt::PointingHandCursor);
  ExpectCentred("imgBanner");
  ExpectCentred("gifBanner");

  // A resize must centre the banner again. processEvents lets the resize and layout events run
  // before the positions are checked.
  window->resize(1100, 700);
  QApplication::processEvents();
  ExpectCentred("imgBanner");

  QTest::mouseClick(still, Qt::LeftButton);
  // The click goes through the fixture's browser routine, which records the address in opened_.
  EXPECT_EQ(opened_, std::vector<std::string>{"https://b.test/"});
  // The banner file keeps its own name; nothing else appears in the folder.
  EXPECT_TRUE(std::filesystem::exists(Dir() / "banner1.dat"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "write.png"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "dbsettings.sim"));
}

// The entry ends in '^' with nothing after it, so there is no address, and the banner neither
// shows a pointing cursor nor opens anything when clicked.
TEST_F(BrandWindow, AnimatedBannerPlaysInTheGifControlAndWithoutAddressIgnoresClicks) {
  WriteSettings(std::string(kNames) + "<%%Banner1%%>FRESH.GIF^<%%/Banner1%%>\r\n");
  CopyDemoImage("banner-fresh.gif", "banner1.dat");
  Start();
  const QSize size = DemoSize("banner-fresh.gif");
  auto* animated = Control<QLabel>("gifBanner");
  EXPECT_TRUE(animated->isVisible());
  EXPECT_TRUE(Control<QWidget>("imgBanner")->isHidden());
  ASSERT_NE(animated->movie(), nullptr);
  EXPECT_EQ(animated->movie()->state(), QMovie::Running);
  EXPECT_EQ(animated->size(), size);
  EXPECT_EQ(Control<QWidget>("panBanner")->height(), size.height() + 10);
  EXPECT_NE(animated->cursor().shape(), Qt::PointingHandCursor);
  ExpectCentred("gifBanner");
  QTest::mouseClick(animated, Qt::LeftButton);
  EXPECT_TRUE(opened_.empty());
}

// A file that is not a picture hides the panel, and it is left in the folder untouched.
TEST_F(BrandWindow, BannerThatDoesNotDecodeHidesThePanel) {
  WriteSettings(std::string(kNames) + "<%%Banner1%%>broken.png^https://b.test/<%%/Banner1%%>\r\n");
  WriteFile("banner1.dat", QByteArray("not a picture at all"));
  Start();
  EXPECT_TRUE(Control<QWidget>("panBanner")->isHidden());
  EXPECT_TRUE(std::filesystem::exists(Dir() / "banner1.dat"));
}

TEST_F(BrandWindow, MissingBannerFileHidesThePanel) {
  WriteSettings(std::string(kNames) + "<%%Banner1%%>gone.png^https://b.test/<%%/Banner1%%>\r\n");
  Start();
  EXPECT_TRUE(Control<QWidget>("panBanner")->isHidden());
}

// The entry becomes a rich-text anchor, with '&' escaped as &amp; both in the href and in the
// caption. With no Link2 entry, both the second label and Link2URL are empty.
TEST_F(BrandWindow, OneLinkShowsThePanelWithTheSecondLabelEmpty) {
  WriteSettings(std::string(kNames) +
                "<%%Link1%%>Guide & more^https://l.test/?a=1&b=2<%%/Link1%%>\r\n");
  Start();
  EXPECT_TRUE(Control<QWidget>("panLinks")->isVisible());
  EXPECT_EQ(Control<QLabel>("lblLink1URL")->text(),
            QStringLiteral("<a href=\"https://l.test/?a=1&amp;b=2\">Guide &amp; more</a>"));
  EXPECT_TRUE(Control<QLabel>("lblLink2URL")->text().isEmpty());
  EXPECT_EQ(BrandSettings.Link2URL, "");
}

// The test does not fix which label gets which link. It only requires that the two differ and that
// each one is one of the two anchors.
TEST_F(BrandWindow, TwoLinksAreTwoDifferentEntries) {
  WriteSettings(std::string(kNames) +
                "<%%Link1%%>One^https://one.test/<%%/Link1%%>\r\n"
                "<%%Link2%%>Two^https://two.test/<%%/Link2%%>\r\n");
  Start();
  const QString first = Control<QLabel>("lblLink1URL")->text();
  const QString second = Control<QLabel>("lblLink2URL")->text();
  EXPECT_NE(first, second);
  for (const QString& text : {first, second}) {
    EXPECT_TRUE(text == QStringLiteral("<a href=\"https://one.test/\">One</a>") ||
                text == QStringLiteral("<a href=\"https://two.test/\">Two</a>"))
        << text.toStdString();
  }
}

// Records the addresses the desktop is asked to open for one scheme.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Addresses in the order the desktop passed them.
  QList<QUrl> urls;
 public slots:
  // setUrlHandler calls this method by name, so it has to be a slot; this is why the class has
  // Q_OBJECT and the file includes its moc output.
  void Open(const QUrl& url) { urls.append(url); }
};

// The click lands four pixels in, on the link text. The handler is removed before the ASSERT so
// that an early return cannot leave it registered. opened_ stays empty because the label opens the
// link through the desktop, not through the browser routine.
TEST_F(BrandWindow, ClickingALinkLabelAsksTheDesktopToOpenItsAddress) {
  WriteSettings(std::string(kNames) + "<%%Link1%%>Go there^vellora-test://go/here<%%/Link1%%>\r\n");
  Start();
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("vellora-test"), &recorder, "Open");
  auto* label = Control<QLabel>("lblLink1URL");
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
  QDesktopServices::unsetUrlHandler(QStringLiteral("vellora-test"));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("vellora-test://go/here")));
  EXPECT_TRUE(opened_.empty());  // not through the browser routine
}

// The skin is stored deflated and has to reach both the window's style sheet and a button's
// palette. The icon is saved as ICO under kIconFileName.
TEST_F(BrandWindow, SkinAndIconOfTheBrandApply) {
  WriteSettings(kNames);
  const std::string skin = "QPushButton { color: rgb(200, 10, 10); }";
  WriteFile(kSkinFileName, QByteArray::fromStdString(DeflateSkin(skin)));
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::darkGreen);
  ASSERT_TRUE(icon.save(dir_.filePath(QString::fromLatin1(kIconFileName)), "ICO"));
  Start();
  EXPECT_EQ(window->styleSheet(), QString::fromStdString(skin));
  auto* button = Control<QPushButton>("btnCompareEx");
  // Polishing applies the style sheet to the button, so its palette shows the skin's colour.
  button->ensurePolished();
  EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(200, 10, 10));
  ASSERT_FALSE(window->windowIcon().isNull());
  EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16),
            QColor(Qt::darkGreen));
  // All tests share one application object, so the icon set here would otherwise carry over into
  // later tests.
  QApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace vellora::test

#include "BrandWindowTests.moc"
