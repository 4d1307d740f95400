// Downloading a page to import it, against the loopback server: charsets from the header,
// redirects and loops, error statuses, a stalled body, oversized bodies, Cancel and refused
// addresses.
#include <QSignalSpy>
#include <QTcpServer>
#include <string>

#include "OnlineFixture.h"
#include "PageFetcher.h"
#include "UPlainText.h"

namespace vellora::test {
namespace {

using Ending = ScriptedReply::Ending;
using namespace std::chrono_literals;

// Serves pages from the loopback server and runs the fetches synchronously through FetchPageNow.
class PageFetcherTest : public OnlineTest {
 protected:
  QString Address(const std::string& path) const {
    return QString::fromStdString(server_.BaseUrl() + path);
  }
  // Adds the Content-Type header to a 200 reply, which is how each test sets the charset or the
  // type.
  static ScriptedReply Page(QByteArray body, QByteArray contentType) {
    ScriptedReply reply = ScriptedReply::Ok(std::move(body));
    reply.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    return reply;
  }
  // Fetches the page and turns the download into article text, failing when either step fails.
  ReadOutcome<std::u16string> Import(const std::string& path, const FetchSettings& settings = {}) {
    return ArticleFromDownload(FetchPageNow(Address(path), settings));
  }
};

// The windows-1251 header overrides the utf-8 meta tag, so the two high bytes are expected as
// U+0410 U+0411. The nav text is dropped and the title comes first on a line of its own.
TEST_F(PageFetcherTest, HeaderCharsetDecodesThePageOverItsMeta) {
  server_.Route("/page", Page("<html><head><meta charset=utf-8><title>T</title></head>"
                              "<body><nav>menu</nav><p>\xC0\xC1 text</p></body></html>",
                              "text/html; charset=windows-1251"));
  const auto text = Import("/page");
  ASSERT_TRUE(text.Ok()) << text.Message;
  EXPECT_EQ(ToUtf8(text.Value), "T\n\u0410\u0411 text");
  ASSERT_GE(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.Requests()[0].method, "GET");
  EXPECT_TRUE(server_.Requests()[0].Header("Accept").contains("text/html"));
}

TEST_F(PageFetcherTest, PlainTextAnswerIsReadAsTextAndOtherTypesAreRefused) {
  // Plain text keeps its tags as literal text, and CRLF becomes LF.
  server_.Route("/notes.txt", Page("line <b>one</b>\r\nline two", "text/plain; charset=utf-8"));
  server_.Route("/picture", Page("\x89PNG\r\n", "image/png"));
  const auto text = Import("/notes.txt");
  ASSERT_TRUE(text.Ok()) << text.Message;
  EXPECT_EQ(ToUtf8(text.Value), "line <b>one</b>\nline two");
  const auto picture = Import("/picture");
  ASSERT_FALSE(picture.Ok());
  // The refusal names both the address and the type that was refused.
  EXPECT_NE(picture.Message.find(Address("/picture").toStdString()), std::string::npos);
  EXPECT_NE(picture.Message.find("image/png"), std::string::npos) << picture.Message;
}

TEST_F(PageFetcherTest, TenRedirectsAreFollowedButNotEleven) {
  server_.SetScript([](const RecordedRequest& request) {
    const std::string path =
        request.Path();  // "/hop/N" redirects to "/hop/N-1"; "/hop/0" is the page
    // The path "/hop/N" loses its five-character prefix, which leaves N. /hop/10 needs ten
    // redirects to reach /hop/0, while /hop/11 needs eleven and fails.
    const int n = std::stoi(path.substr(5));
    if (n == 0) return Page("<p>arrived</p>", "text/html");
    return ScriptedReply::Redirect(302, QByteArray("/hop/") + QByteArray::number(n - 1));
  });
  const auto ten = FetchPageNow(Address("/hop/10"));
  ASSERT_TRUE(ten.Ok()) << ten.Message;
  EXPECT_EQ(ten.Value.FinalAddress, server_.BaseUrl() + "/hop/0");
  EXPECT_EQ(ToUtf8(ArticleFromDownload(ten).Value), "arrived");
  const auto eleven = FetchPageNow(Address("/hop/11"));
  ASSERT_FALSE(eleven.Ok());
  EXPECT_NE(eleven.Message.find("/hop/11"), std::string::npos) << eleven.Message;
  EXPECT_NE(eleven.Message.find("more than 10 times"), std::string::npos) << eleven.Message;
}

TEST_F(PageFetcherTest, RedirectLoopFailsNamingTheAddress) {
  server_.Route("/a", ScriptedReply::Redirect(301, "/b"));
  server_.Route("/b", ScriptedReply::Redirect(301, "/a"));
  const auto loop = FetchPageNow(Address("/a"));
  ASSERT_FALSE(loop.Ok());
  // The failure quotes the starting address, not the one where the loop was found.
  EXPECT_NE(loop.Message.find("\"" + server_.BaseUrl() + "/a\""), std::string::npos)
      << loop.Message;
  EXPECT_NE(loop.Message.find("redirect loop"), std::string::npos) << loop.Message;
  // Bounds how many requests the loop may cost before it is detected.
  EXPECT_LE(server_.RequestCount(), 2u * 12u);
}

TEST_F(PageFetcherTest, RedirectToAFileAddressIsRefused) {
  server_.Route("/sneaky", ScriptedReply::Redirect(302, "file:///etc/passwd"));
  const auto result = FetchPageNow(Address("/sneaky"));
  ASSERT_FALSE(result.Ok());
  // The failure must not contain text from the local file.
  EXPECT_EQ(result.Message.find("root:"), std::string::npos);
  EXPECT_NE(result.Message.find("/sneaky"), std::string::npos) << result.Message;
}

TEST_F(PageFetcherTest, ErrorStatusFailsWithTheStatus) {
  server_.Route("/missing", ScriptedReply::Status(404, "<p>custom not found page</p>"));
  server_.Route("/broken", ScriptedReply::Status(500, "<p>oops</p>"));
  const auto missing = Import("/missing");
  ASSERT_FALSE(missing.Ok());
  // Checks the full message, so the custom error page body does not appear in it.
  EXPECT_EQ(missing.Message, "Cannot import \"" + server_.BaseUrl() +
                                 "/missing\": the server answered HTTP 404 Error.");
  const auto broken = Import("/broken");
  ASSERT_FALSE(broken.Ok());
  EXPECT_NE(broken.Message.find("HTTP 500"), std::string::npos) << broken.Message;
}

TEST_F(PageFetcherTest, StalledBodyTimesOutAfterTheIdleTime) {
  ScriptedReply stalled = Page("<p>first half", "text/html");
  stalled.ending = Ending::Stall;
  stalled.rest = " second half</p>";
  server_.Route("/slow", stalled);
  FetchSettings settings;
  // No data arrives after the first part, so the fetch fails once 300 ms pass without new data.
  settings.IdleTimeout = 300ms;
  const auto result = FetchPageNow(Address("/slow"), settings);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find("/slow\": no data arrived for 300 ms"), std::string::npos)
      << result.Message;
}

TEST_F(PageFetcherTest, BodyArrivingSlowlyButSteadilyDoesNotTimeOut) {
  ScriptedReply stalled = Page("<p>first half", "text/html");
  stalled.ending = Ending::Stall;
  stalled.rest = " second half</p>";
  server_.Route("/steady", stalled);
  FetchSettings settings;
  settings.IdleTimeout = 2s;
  // The rest arrives after 300 ms, well inside the two-second idle time, so the fetch completes.
  QTimer::singleShot(300, &server_, [this] { server_.Release(); });
  const auto text = Import("/steady", settings);
  ASSERT_TRUE(text.Ok()) << text.Message;
  EXPECT_EQ(ToUtf8(text.Value), "first half second half");
}

TEST_F(PageFetcherTest, OversizedBodyIsRefusedWithOrWithoutALength) {
  FetchSettings settings;
  settings.MaxBytes = 64 * 1024;
  // Bodies of 100 KiB are sent both with a declared length and streamed until the connection
  // closes; both go over the 64 KiB limit.
  server_.Route("/declared", Page(QByteArray(100 * 1024, 'a'), "text/html"));
  ScriptedReply streamed = Page(QByteArray(100 * 1024, 'b'), "text/html");
  streamed.ending = Ending::NoLengthClose;
  server_.Route("/streamed", streamed);
  server_.Route("/fits", Page(QByteArray(64 * 1024, 'c'), "text/plain"));
  for (const char* path : {"/declared", "/streamed"}) {
    const auto result = FetchPageNow(Address(path), settings);
    ASSERT_FALSE(result.Ok()) << path;
    EXPECT_NE(result.Message.find(std::string(path) + "\": the page is larger than the 64 KiB"),
              std::string::npos)
        << result.Message;
  }
  const auto fits = FetchPageNow(Address("/fits"), settings);
  ASSERT_TRUE(fits.Ok()) << fits.Message;
  // A body of exactly 64 KiB is accepted, so the limit includes its own size.
  EXPECT_EQ(fits.Value.Bytes.size(), 64u * 1024u);
}

TEST_F(PageFetcherTest, CancelStopsTheDownloadAndReportsIt) {
  ScriptedReply stalled = Page("<p>partial", "text/html");
  stalled.ending = Ending::Stall;
  stalled.rest = "</p>";
  server_.Route("/held", stalled);
  PageFetcher fetcher;
  QSignalSpy finished(&fetcher, &PageFetcher::Finished);
  QSignalSpy progress(&fetcher, &PageFetcher::Progress);
  fetcher.Start(Address("/held"));
  EXPECT_TRUE(fetcher.Running());
  // Waits for a Progress signal with a positive byte count before cancelling, so the cancel
  // happens in the middle of a download.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !progress.isEmpty(); }));
  EXPECT_GT(progress.last().at(0).toLongLong(), 0);
  fetcher.Cancel();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !finished.isEmpty(); }));
  EXPECT_FALSE(fetcher.Running());
  ASSERT_FALSE(fetcher.Outcome().Ok());
  EXPECT_NE(fetcher.Outcome().Message.find("the download was cancelled"), std::string::npos);
  // Cancelling sends Finished exactly once.
  EXPECT_EQ(finished.size(), 1);
}

TEST_F(PageFetcherTest, RefusedConnectionNamesTheCause) {
  QTcpServer closed;
  // Takes a free port and closes it, so connecting to it is refused.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const QString address = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
  closed.close();
  const auto result = FetchPageNow(address);
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.Message,
            "Cannot import \"" + address.toStdString() + "\": the server refused the connection.");
}

// An address and a part of the expected refusal message.
struct RefusedAddress {
  const char* address;
  const char* cause;
};

class RefusedAddresses : public PageFetcherTest,
                         public ::testing::WithParamInterface<RefusedAddress> {};

TEST_P(RefusedAddresses, AreRefusedBeforeAnyRequest) {
  PageFetcher fetcher;
  QSignalSpy finished(&fetcher, &PageFetcher::Finished);
  fetcher.Start(QString::fromUtf8(GetParam().address));
  // Even refusals finish through the Finished signal, not inside Start.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !finished.isEmpty(); }));
  ASSERT_FALSE(fetcher.Outcome().Ok());
  EXPECT_NE(fetcher.Outcome().Message.find(GetParam().cause), std::string::npos)
      << fetcher.Outcome().Message;
  EXPECT_EQ(server_.RequestCount(), 0u);
}

// Schemes other than http and https, a bare host, an address without a host and blank input each
// fail before any request is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAddresses,
    ::testing::Values(
        RefusedAddress{
            "file:///etc/passwd",
            "\"file:///etc/passwd\": only http:// and https:// addresses can be imported"},
        RefusedAddress{"ftp://example.com/page", "only http:// and https://"},
        RefusedAddress{"javascript:alert(1)", "only http:// and https://"},
        RefusedAddress{"example.com/page", "only http:// and https://"},
        RefusedAddress{"http://", "not a valid web address"},
        RefusedAddress{"   ", "Type the address of a web page."}));

// Only a scheme followed by "://" counts as an address, in any case and for any scheme. Paths,
// drive letters and a "://" without a scheme do not.
TEST(PageAddressArguments, SchemeAndSlashesMakeAnAddress) {
  EXPECT_TRUE(LooksLikeAddress("https://a.example/page"));
  EXPECT_TRUE(LooksLikeAddress("HTTP://a.example"));
  EXPECT_TRUE(LooksLikeAddress("ftp://a.example"));
  EXPECT_FALSE(LooksLikeAddress("article.txt"));
  EXPECT_FALSE(LooksLikeAddress("/tmp/a://b"));
  EXPECT_FALSE(LooksLikeAddress("://x"));
  EXPECT_FALSE(LooksLikeAddress("C:\\text.txt"));
}

}  // namespace
}  // namespace vellora::test
