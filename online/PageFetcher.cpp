/*
 * Downloads a web page asynchronously so it can be imported as an article. Start checks the
 * address, issues one GET through the fetcher's own network manager and wires the reply's signals
 * to handlers that restart the idle timer, enforce the size limit and collect the body. Every
 * ending (cancel, time-out, too large, HTTP or network error, success) passes through Conclude,
 * which turns the flags set earlier into a ReadOutcome and emits Finished. FetchPageNow wraps this
 * in a local event loop, and ArticleFromDownload turns the bytes into text, naming the address on
 * failure.
 */
#include "PageFetcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "FileBytes.h"
#include "WebPage.h"

namespace vellora {
namespace {

// The page fetcher's messages, in the user's language when the program has a translation.
std::string Text(const char* text) {
  return QCoreApplication::translate("PageFetcher", text).toStdString();
}

// Every failure after the address is known uses this frame, so the message names the address as
// trimmed.
std::string CannotImport(const QString& address, const std::string& cause) {
  return QCoreApplication::translate("PageFetcher", "Cannot import \"%1\": %2.")
      .arg(address, QString::fromStdString(cause))
      .toStdString();
}

// Whole seconds read as "30 seconds", or as the singular for 1000 ms; anything else, such as 1500,
// stays "1500 ms".
std::string DescribeSeconds(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  if (ms % 1000 == 0) {
    const auto s = ms / 1000;
    if (s == 1) return Text(QT_TRANSLATE_NOOP("PageFetcher", "1 second"));
    return QCoreApplication::translate("PageFetcher", "%1 seconds").arg(s).toStdString();
  }
  return std::to_string(ms) + " ms";
}

// Maps the common transport errors to sentences; the redirect-loop case quotes MaxRedirects as the
// count, and any other error falls back to Qt's own error text.
std::string DescribeNetworkError(QNetworkReply& reply, const FetchSettings& settings) {
  switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
      return Text(QT_TRANSLATE_NOOP("PageFetcher",
                                    "the server's name could not be found (DNS lookup failed)"));
    case QNetworkReply::ConnectionRefusedError:
      return Text(QT_TRANSLATE_NOOP("PageFetcher", "the server refused the connection"));
    case QNetworkReply::RemoteHostClosedError:
      return Text(QT_TRANSLATE_NOOP("PageFetcher",
                                    "the server closed the connection before the page arrived"));
    case QNetworkReply::TimeoutError:
      return Text(QT_TRANSLATE_NOOP("PageFetcher", "the connection timed out"));
    case QNetworkReply::SslHandshakeFailedError:
      return QCoreApplication::translate("PageFetcher", "the secure connection (TLS) failed: %1")
          .arg(reply.errorString())
          .toStdString();
    case QNetworkReply::TooManyRedirectsError:
      return QCoreApplication::translate(
                 "PageFetcher", "the address redirects more than %1 times (a redirect loop?)")
          .arg(settings.MaxRedirects)
          .toStdString();
    case QNetworkReply::InsecureRedirectError:
      return Text(
          QT_TRANSLATE_NOOP("PageFetcher", "a redirect leads from https to an insecure address"));
    case QNetworkReply::ProtocolUnknownError:
      return Text(QT_TRANSLATE_NOOP("PageFetcher",
                                    "a redirect leads to an address that is not http or https"));
    default:
      return reply.errorString().toStdString();
  }
}

}  // namespace

ReadOutcome<QUrl> ParsePageAddress(const QString& text) {
  const QString trimmed = text.trimmed();
  // An empty entry gets a bare prompt without the frame, since there is no address to name.
  if (trimmed.isEmpty())
    return ReadOutcome<QUrl>::Failure(
        ReadError::BadAddress,
        Text(QT_TRANSLATE_NOOP("PageFetcher", "Type the address of a web page.")));
  const QUrl url(trimmed, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    return ReadOutcome<QUrl>::Failure(
        ReadError::BadAddress,
        CannotImport(trimmed,
                     Text(QT_TRANSLATE_NOOP(
                         "PageFetcher", "only http:// and https:// addresses can be imported"))));
  }
  if (!url.isValid() || url.host().isEmpty())
    return ReadOutcome<QUrl>::Failure(
        ReadError::BadAddress,
        CannotImport(trimmed,
                     Text(QT_TRANSLATE_NOOP("PageFetcher", "it is not a valid web address"))));
  return ReadOutcome<QUrl>::Success(url);
}

PageFetcher::PageFetcher(FetchSettings settings, QObject* parent)
    : QObject(parent), settings_(settings) {
  // Redirects are followed only when they are no less secure; a hop from https to http ends as
  // InsecureRedirectError.
  manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  idle_.setSingleShot(true);
  // The timer's handler aborts the reply and sets the flag so that Conclude reports a time-out
  // instead of the abort's error.
  connect(&idle_, &QTimer::timeout, this, [this] {
    if (!reply_) return;
    timedOut_ = true;
    reply_->abort();
  });
}

PageFetcher::~PageFetcher() {
  if (reply_) {
    // Disconnecting first keeps the finished signal that abort emits from reaching Conclude while
    // the fetcher is being destroyed; the reply itself is deleted later from the event loop.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void PageFetcher::Start(const QString& address) {
  // A running download is cancelled first, which makes it conclude as cancelled before the flags
  // below are reset for the new one.
  if (Running()) Cancel();
  address_ = address.trimmed();
  bytes_.clear();
  cancelled_ = timedOut_ = tooLarge_ = false;
  const ReadOutcome<QUrl> url = ParsePageAddress(address_);
  if (!url.Ok()) {
    outcome_ = ReadOutcome<FetchedPage>::Failure(url);
    // Announced from the event loop, as every other end, so that callers connect first.
    QTimer::singleShot(0, this, &PageFetcher::Finished);
    return;
  }
  QNetworkRequest request(url.Value);
  request.setRawHeader("Accept", "text/html,application/xhtml+xml,text/plain;q=0.9,*/*;q=0.5");
  request.setRawHeader("User-Agent", "Mozilla/5.0 (X11; Linux x86_64) Vellora/2.0");
  request.setMaximumRedirectsAllowed(settings_.MaxRedirects);
  request.setTransferTimeout(0);  // the idle timer below decides
  reply_ = manager_.get(request);
  // Every sign of activity (headers, a redirect, data) restarts the single-shot idle timer, so
  // IdleTimeout limits silence rather than total time.
  const auto restart = [this] { idle_.start(settings_.IdleTimeout); };
  restart();
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this, restart] {
    restart();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A declared Content-Length above MaxBytes on a 2xx answer aborts before any body arrives;
    // error answers are not checked because their body is discarded.
    if (status >= 200 && status < 300 && length.isValid() &&
        length.toULongLong() > settings_.MaxBytes) {
      tooLarge_ = true;
      reply_->abort();
    }
  });
  connect(reply_, &QNetworkReply::redirected, this, restart);
  connect(reply_, &QNetworkReply::readyRead, this, [this, restart] {
    restart();
    const QByteArray chunk = reply_->readAll();
    // The body of an error answer is not the page and does not count against the limit.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) return;
    // bytes_ never grows past MaxBytes, so the subtraction cannot wrap, and comparing against the
    // remaining room avoids an overflowing sum. For example, with MaxBytes 100 and 90 bytes held,
    // a 20-byte chunk aborts.
    if (static_cast<std::uint64_t>(chunk.size()) > settings_.MaxBytes - bytes_.size()) {
      tooLarge_ = true;
      reply_->abort();
      return;
    }
    bytes_.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // The total is -1 when no Content-Length arrived.
    emit Progress(static_cast<qint64>(bytes_.size()), length.isValid() ? length.toLongLong() : -1);
  });
  connect(reply_, &QNetworkReply::finished, this, &PageFetcher::Conclude);
}

void PageFetcher::Cancel() {
  // With no running reply, Cancel does nothing.
  if (!reply_) return;
  cancelled_ = true;
  reply_->abort();
}

void PageFetcher::Fail(ReadError kind, const std::string& cause) {
  // The partial body is dropped, so a failure keeps no downloaded bytes.
  outcome_ = ReadOutcome<FetchedPage>::Failure(kind, CannotImport(address_, cause));
  bytes_.clear();
}

void PageFetcher::Conclude() {
  idle_.stop();
  // reply_ is cleared first, so Running() is false inside any Finished handler and a second call
  // returns at once.
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  if (reply == nullptr) return;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The flags come first because each was set just before an abort whose own error would say less;
  // a cancel outranks a time-out, and a time-out outranks the size limit.
  if (cancelled_) {
    Fail(ReadError::Cancelled,
         Text(QT_TRANSLATE_NOOP("PageFetcher", "the download was cancelled")));
  } else if (timedOut_) {
    Fail(ReadError::Unreadable,
         QCoreApplication::translate("PageFetcher", "no data arrived for %1")
             .arg(QString::fromStdString(DescribeSeconds(settings_.IdleTimeout)))
             .toStdString());
  } else if (tooLarge_) {
    Fail(ReadError::TooLarge,
         QCoreApplication::translate("PageFetcher",
                                     "the page is larger than the %1 that can be imported")
             .arg(QString::fromStdString(DescribeByteCount(settings_.MaxBytes)))
             .toStdString());
  } else if (reply->error() == QNetworkReply::TooManyRedirectsError ||
             reply->error() == QNetworkReply::InsecureRedirectError ||
             reply->error() == QNetworkReply::ProtocolUnknownError) {
    // Redirect failures are checked before the status, because the last answer is a 3xx and would
    // otherwise be reported as an HTTP status.
    Fail(ReadError::Unreadable, DescribeNetworkError(*reply, settings_));
  } else if (status >= 300) {
    // Checked before the network error, so a 404 is reported by its status and reason, such as
    // "HTTP 404 Not Found", rather than by Qt's text.
    const QString reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    Fail(ReadError::Unreadable,
         QCoreApplication::translate("PageFetcher", "the server answered HTTP %1")
             .arg(reason.isEmpty() ? QString::number(status)
                                   : QString::number(status) + QLatin1Char(' ') + reason)
             .toStdString());
  } else if (reply->error() != QNetworkReply::NoError) {
    Fail(ReadError::Unreadable, DescribeNetworkError(*reply, settings_));
  } else {
    // A success keeps both the address as typed and the address reached after redirects.
    FetchedPage page;
    page.Address = address_.toStdString();
    page.FinalAddress = reply->url().toString().toStdString();
    page.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
    page.Bytes = std::move(bytes_);
    outcome_ = ReadOutcome<FetchedPage>::Success(std::move(page));
  }
  // bytes_ is cleared on every path; after the move on success its contents are unspecified, and
  // this makes it empty.
  bytes_.clear();
  // The reply is detached and deleted later because Conclude runs from inside the reply's own
  // finished signal.
  reply->disconnect(this);
  reply->deleteLater();
  emit Finished();
}

ReadOutcome<FetchedPage> FetchPageNow(const QString& address, const FetchSettings& settings) {
  // The fetcher lives on the stack. Connecting before Start is enough, because even a refused
  // address announces Finished from the event loop.
  PageFetcher fetcher(settings);
  QEventLoop loop;
  QObject::connect(&fetcher, &PageFetcher::Finished, &loop, &QEventLoop::quit);
  fetcher.Start(address);
  loop.exec();
  // The outcome is copied out before the fetcher is destroyed.
  return fetcher.Outcome();
}

ReadOutcome<std::u16string> ArticleFromDownload(const ReadOutcome<FetchedPage>& download) {
  // Download failures pass through unchanged, since they already name the address.
  if (!download.Ok()) return ReadOutcome<std::u16string>::Failure(download);
  const FetchedPage& page = download.Value;
  ReadOutcome<std::u16string> text = ReadDownloadedArticle(page.Bytes, page.ContentType);
  // A reading failure keeps its kind but gains the "Cannot import" frame with the address as
  // given.
  if (!text.Ok())
    return ReadOutcome<std::u16string>::Failure(
        text.Kind, CannotImport(QString::fromStdString(page.Address), text.Message));
  return text;
}

}  // namespace vellora
