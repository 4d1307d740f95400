// The messages of the online services as the user meets them: real message boxes shown by the
// window's prompter, with their icons, buttons, titles and texts, in the order the commands meet
// them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "AddressOpening.h"
#include "BrandSettings.h"
#include "LiveUpdate.h"
#include "MessageBoxPrompter.h"
#include "NewsCommands.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// What BoxScript records of one box before pressing a button on it; selectable says whether its
// text can be selected with the mouse.
struct SeenBox {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QString title;
  QString text;
  QString name;
  bool selectable;
};

// Reads every modal message box that appears while it lives and presses the next of the given
// buttons (OK once they run out).
class BoxScript {
 public:
  // With no presses given, every box is answered with OK.
  explicit BoxScript(std::deque<QMessageBox::StandardButton> presses = {})
      : presses_(std::move(presses)) {
    // A box shown modally runs its own event loop, so this 10 ms timer still fires while the test
    // waits inside the call that opened the box.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Between boxes there is no modal widget and the tick does nothing.
      if (box == nullptr) return;
      seen.push_back({box->icon(), box->standardButtons(), box->windowTitle(), box->text(),
                      box->objectName(),
                      box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse)});
      QMessageBox::StandardButton press = QMessageBox::Ok;
      // Presses are used front first, one per box, in the order the boxes appear.
      if (!presses_.empty()) {
        press = presses_.front();
        presses_.pop_front();
      }
      // Clicking the button closes the box and lets the waiting call return with that button.
      box->button(press)->click();
    });
    timer_.start(10);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const SeenBox& box : seen) texts << box.text;
    return texts;
  }
  std::vector<SeenBox> seen;

 private:
  std::deque<QMessageBox::StandardButton> presses_;
  QTimer timer_;
};

class OnlineMessageTest : public WindowTest {};

// Each click returns only after its box is closed, so the boxes are seen in the order of the
// clicks: news, update check, Help.
TEST_F(OnlineMessageTest, TheWindowShowsTheOnlineMessagesAsBoxesInTheOrderTheyCome) {
  // With no help address, Help ends in the no-address message instead of opening anything.
  BrandSettings.AppHelpURL.clear();
  BoxScript boxes;
  Control<QAbstractButton>("btnNews")->click();
  Control<QAbstractButton>("bsSkinSpeedButton1")->click();  // Check Updates, server unreachable
  Control<QAbstractButton>("bsSkinSpeedButton2")->click();  // Help without an address

  // On failure the texts seen so far are printed, joined by " | ".
  ASSERT_EQ(boxes.seen.size(), 3u) << boxes.Texts().join(" | ").toStdString();
  EXPECT_EQ(boxes.seen[0].text, QString::fromLatin1(kNoNewsMessage));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
  EXPECT_TRUE(boxes.seen[1].text.startsWith(QString::fromLatin1(kUpdateCheckFailedStart)))
      << boxes.seen[1].text.toStdString();
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes.seen[2].text, QString::fromLatin1(kNoAddressMessage));
  EXPECT_EQ(boxes.seen[2].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes.seen[2].name, QStringLiteral("msgUnopenedAddress"));
  EXPECT_TRUE(boxes.seen[2].selectable);
  for (const SeenBox& box : boxes.seen) {
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.title, QApplication::applicationDisplayName());
  }
}

TEST_F(OnlineMessageTest, AnAddressNoBrowserTakesIsShownWithTheAddressOnItsOwnLine) {
  // The opener is replaced by one that always fails, so no real browser is tried.
  window->Online().openURL = [](const std::string&) { return false; };
  BrandSettings.AffiliateURL = "https://money.example.com/?id=\xC3\xA9t\xC3\xA9";
  BoxScript boxes;
  Control<QAbstractButton>("btnMakeMoney")->click();
  ASSERT_EQ(boxes.seen.size(), 1u);
  // The no-browser text, a blank line, then the address, its non-ASCII bytes shown as the
  // characters of the expected text.
  EXPECT_EQ(boxes.seen[0].text,
            QString::fromLatin1(kNoBrowserMessage) +
                QStringLiteral("\n\nhttps://money.example.com/?id=\u00e9t\u00e9"));
  EXPECT_TRUE(boxes.seen[0].selectable);
}

TEST(MessageBoxPrompterTest, QuestionsOfferOkAndCancelAndReturnThePressedOne) {
  MessageBoxPrompter prompter;
  // The first question is answered with Cancel and the second with OK; Question returns the
  // matching Answer each time.
  BoxScript boxes({QMessageBox::Cancel, QMessageBox::Ok});
  EXPECT_EQ(prompter.Question("Close for the update?"), Prompter::Answer::Cancel);
  EXPECT_EQ(prompter.Question("Close for the update?"), Prompter::Answer::Ok);
  ASSERT_EQ(boxes.seen.size(), 2u);
  for (const SeenBox& box : boxes.seen) {
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
}

TEST(MessageBoxPrompterTest, TextsAreReadAsWindows1252) {
  MessageBoxPrompter prompter;
  BoxScript boxes;
  // The bytes are read as Windows-1252: 0xE9 gives é, 0x80 the euro sign, 0x93 and 0x94 the curly
  // double quotes.
  prompter.Warning("Caf\xE9 \x80 5");
  prompter.Information("\x93quoted\x94");
  EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Caf\u00e9 \u20ac 5"),
                                        QStringLiteral("\u201cquoted\u201d")}));
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Information);
}

}  // namespace
}  // namespace vellora::test
