// Import from address in the real window, against the loopback server: a page arrives in the pane
// as its readable text; a failed, refused or cancelled download leaves the pane as it was and the
// window says why.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "FImportAddress.h"
#include "LoopbackServer.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class ImportAddressTest : public WindowTest {
 protected:
  // Types the address into the window, presses its Import and waits for the download to end.
  // Returns the window's result; status holds what the window last said.
  int ImportFrom(const std::string& address, int article = 1,
                 const std::function<void(TfrmImportAddress&)>& whileDownloading = {}) {
    // Installs the runner before the Import click below opens the dialog. The lambda captures
    // address, whileDownloading and status by reference, so these stay valid only while ImportFrom
    // is still running.
    window->SetAddressDialogRunner([&](TfrmImportAddress& dialog) {
      dialog.show();
      dialog.findChild<QLineEdit*>(QStringLiteral("edtAddress"))
          ->setText(QString::fromStdString(address));
      // Fetch is pressed as a user would press it, so the dialog takes the address from its edit
      // field and not from any other path.
      dialog.findChild<QPushButton*>(QStringLiteral("btnFetch"))->click();
      // The hook runs after Fetch and before the wait. A test can look at the dialog while the
      // download is still going, or cancel it.
      if (whileDownloading) whileDownloading(dialog);
      // Events are processed until the dialog reports no download in progress. If
      // ProcessEventsUntil gives up first, this expectation fails and the test goes on to read the
      // status.
      EXPECT_TRUE(ProcessEventsUntil([&] { return !dialog.Downloading(); }));
      // The status is read only after the download has ended, so it holds the dialog's last
      // message, for example the failure text that a test looks for.
      status = dialog.findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
      return dialog.result();
    });
    // An article value of 1 picks the first pane's button. Any other value picks the second pane's
    // button.
    Control<QPushButton>(article == 1 ? "btnImportAddress1" : "btnImportAddress2")->click();
    return 0;
  }

  QString Words(int article) {
    return Control<NumericField>(article == 1 ? "edtWords1" : "edtWords2")->text();
  }

  // Wraps the body in an OK reply with an HTML content type and UTF-8 charset. The page is then
  // handled as HTML, and the accented bytes in a body decode to the characters the tests expect.
  static ScriptedReply Page(QByteArray body) {
    ScriptedReply reply = ScriptedReply::Ok(std::move(body));
    reply.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return reply;
  }

  LoopbackServer server;
  QString status;
};

TEST_F(ImportAddressTest, PageArrivesInThePaneAsItsReadableTextAndIsCounted) {
  // The nav and aside text are missing from the expected text, so only the heading and the two
  // paragraphs count as readable. The em tag splits no word, so "gar" and "den" join into
  // "gardeners".
  server.Route("/post", Page("<html><head><title>Post</title></head><body>"
                             "<nav>Home | About</nav><article><h1>Post</h1>"
                             "<p>Caf\xC3\xA9 gar<em>den</em>ers share tips.</p>"
                             "<p>Second paragraph here.</p></article>"
                             "<aside>We use cookies</aside></body></html>"));
  Type(window->Pane1(), QStringLiteral("old text"));
  // Imports into pane 2 while pane 1 holds typed text, so the last check shows the other pane is
  // untouched.
  ImportFrom(server.BaseUrl() + "/post", 2);
  EXPECT_EQ(window->Pane2().Text(),
            u"Post\nCaf\u00e9 gardeners share tips.\nSecond paragraph here.");
  EXPECT_EQ(window->ArticleText2(), window->Pane2().Text());
  // Eight words: Post, Café, gardeners, share, tips, Second, paragraph, here. The heading and two
  // paragraphs give three paragraphs.
  EXPECT_EQ(Words(2), QStringLiteral("8"));
  EXPECT_EQ(Control<NumericField>("edtParag2")->text(), QStringLiteral("3"));
  EXPECT_EQ(window->Pane1().Text(), u"old text");
}

TEST_F(ImportAddressTest, FailedDownloadKeepsThePaneAndNamesAddressAndCause) {
  Type(window->Pane1(), QStringLiteral("My precious article."));
  const std::string missing = server.BaseUrl() + "/missing";
  ImportFrom(missing);
  // The status names the address inside double quotes as well as the HTTP status.
  EXPECT_TRUE(status.contains(QString::fromStdString("\"" + missing + "\"")))
      << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("HTTP 404"))) << status.toStdString();
  EXPECT_EQ(window->Pane1().Text(), u"My precious article.");
  EXPECT_EQ(window->ArticleText1(), u"My precious article.");
  EXPECT_EQ(Words(1), QStringLiteral("3"));
}

TEST_F(ImportAddressTest, FileAddressIsRefusedWithoutARequest) {
  Type(window->Pane1(), QStringLiteral("Kept."));
  ImportFrom("file:///etc/passwd");
  EXPECT_TRUE(status.contains(QStringLiteral("only http:// and https://"))) << status.toStdString();
  // No route is set for this address. A request count of zero shows that the scheme was refused
  // before anything reached the server.
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(window->Pane1().Text(), u"Kept.");
}

TEST_F(ImportAddressTest, ProgressShowsAndCancelStopsTheDownloadKeepingThePane) {
  ScriptedReply held = Page("<p>first part");
  // The reply stalls before sending its rest. The download is therefore still running when the
  // hook checks progress and presses Cancel.
  held.ending = ScriptedReply::Ending::Stall;
  held.rest = QByteArray(1000, 'x') + "</p>";
  server.Route("/held", held);
  Type(window->Pane2(), QStringLiteral("Keep me."));
  bool sawProgress = false;
  ImportFrom(server.BaseUrl() + "/held", 2, [&](TfrmImportAddress& dialog) {
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("prgDownload"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblStatus"));
    // An ASSERT inside the lambda returns only from the lambda. If the status never says
    // Downloading, Cancel is skipped and the wait in ImportFrom decides the outcome.
    ASSERT_TRUE(ProcessEventsUntil([&] { return label->text().startsWith("Downloading"); }));
    // A QProgressBar with maximum 0 shows a busy indicator. Requiring a positive maximum asks for
    // a real byte range.
    sawProgress = bar->isVisible() && bar->maximum() > 0 && dialog.Downloading();
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btnFetch"))->isEnabled());
    dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    // Checked straight after the click, with no events processed, so Cancel has to stop the
    // download and close the dialog at once.
    EXPECT_FALSE(dialog.Downloading());
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(window->Pane2().Text(), u"Keep me.");
  // "Keep me." still counts two words, so the counts were not touched either.
  EXPECT_EQ(Words(2), QStringLiteral("2"));
}

}  // namespace
}  // namespace vellora::test
