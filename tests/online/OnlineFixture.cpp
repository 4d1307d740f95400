/*
 * Implements the shared helpers that the online tests use. The recording prompter flattens what it
 * showed into plain texts, and the multipart parser checks each boundary and part of a request
 * body, adding a test failure at the first break in the format. The file helpers write the brand
 * settings as an encrypted container. OnlineTest::SetUp connects the client, brand, prompter and
 * loopback addresses into one online context and starts a watchdog, which ends any wait that is
 * still running after twenty seconds.
 */
#include "OnlineFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <fstream>

#include "AesLib.h"
#include "ContainerFiles.h"

namespace vellora::test {

// Keeps the order in which things were shown, so tests can compare the whole sequence of messages
// at once.
std::vector<std::string> RecordingPrompter::Texts() const {
  std::vector<std::string> texts;
  for (const Shown& item : shown) texts.push_back(item.text);
  return texts;
}

// Walks the body part by part. For example, with the content type "multipart/form-data;
// boundary=X" the delimiter is "--X", and the body "--X\r\nheaders\r\n\r\nvalue\r\n--X--\r\n"
// yields one part whose value is "value".
std::vector<FormPart> ParseMultipart(const std::string& contentType, const std::string& body) {
  std::vector<FormPart> parts;
  const std::string marker = "multipart/form-data; boundary=";
  if (contentType.rfind(marker, 0) != 0) {
    ADD_FAILURE() << "content type " << contentType;
    return parts;
  }
  const std::string delimiter = "--" + contentType.substr(marker.size());
  std::size_t pos = 0;
  if (body.compare(0, delimiter.size() + 2, delimiter + "\r\n") != 0) {
    ADD_FAILURE() << "body does not start with the boundary";
    return parts;
  }
  pos = delimiter.size() + 2;
  for (;;) {
    // A part ends at the CRLF in front of the next delimiter, so that CRLF is not part of the
    // value.
    const std::size_t next = body.find("\r\n" + delimiter, pos);
    if (next == std::string::npos) {
      ADD_FAILURE() << "part without closing boundary";
      return parts;
    }
    const std::string part = body.substr(pos, next - pos);
    const std::size_t headerEnd = part.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
      ADD_FAILURE() << "part without header end";
      return parts;
    }
    FormPart parsed;
    std::size_t lineStart = 0;
    const std::string headers = part.substr(0, headerEnd);
    // The loop uses <= so that a header block ending in an empty line still records that line; a
    // missing CRLF is clamped to the end of the headers.
    while (lineStart <= headers.size()) {
      const std::size_t lineEnd = std::min(headers.find("\r\n", lineStart), headers.size());
      parsed.headerLines.push_back(headers.substr(lineStart, lineEnd - lineStart));
      lineStart = lineEnd + 2;
    }
    const std::string namePrefix = "Content-Disposition: form-data; name=\"";
    // The name is taken only when the first header line starts with the exact prefix and ends in a
    // quote. Any other first line leaves the name empty.
    if (!parsed.headerLines.empty() && parsed.headerLines[0].rfind(namePrefix, 0) == 0 &&
        parsed.headerLines[0].back() == '"')
      parsed.name = parsed.headerLines[0].substr(
          namePrefix.size(), parsed.headerLines[0].size() - namePrefix.size() - 1);
    parsed.value = part.substr(headerEnd + 4);
    parts.push_back(std::move(parsed));
    // Steps past the CRLF and the delimiter. A following "--\r\n" closes the body and must be its
    // last bytes; a following CRLF starts the next part.
    pos = next + 2 + delimiter.size();
    if (body.compare(pos, 4, "--\r\n") == 0) {
      if (pos + 4 != body.size()) ADD_FAILURE() << "bytes after the closing boundary";
      return parts;
    }
    if (body.compare(pos, 2, "\r\n") != 0) {
      ADD_FAILURE() << "boundary not followed by a line break";
      return parts;
    }
    pos += 2;
  }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Writes the plain text next to the target, encrypts it into the settings file name and then
// deletes the plain copy.
void WriteEncryptedSettings(const std::filesystem::path& folder, const std::string& plainText) {
  const std::filesystem::path plain = folder / "dbsettings.sim";
  WriteWholeFile(plain, plainText);
  const CryptResult result = EncryptFileToFile(plain, folder / kSettingsFileName);
  ASSERT_TRUE(result.Ok()) << result.Message;
  std::filesystem::remove(plain);
}

// Runs events in slices of at most 50 ms until the deadline. The last call to done() catches a
// condition that became true during the final slice.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

void OnlineTest::SetUp() {
  ASSERT_TRUE(tempDir_.isValid());
  // Gives the client the address of isClosing_, so a test that sets the flag to true is seen by
  // requests that are already running.
  client_.SetClosingFlag(&isClosing_);
  online_.client = &client_;
  online_.programDir = ProgramDir();
  online_.brand = &brand_;
  online_.prompter = &prompter_;
  online_.updateBaseURL = server_.BaseUrl() + "/liveupdate/vellora/";
  online_.closeMainWindow = [this] { ++closeRequests_; };
  // Records every address instead of opening it, and reports success.
  online_.openURL = [this](const std::string& address) {
    openedAddresses_.push_back(address);
    return true;
  };
  watchdog_.setSingleShot(true);
  // Set to twenty seconds, which is longer than the ten-second bound of ProcessEventsUntil, so
  // that helper times out on its own before the watchdog fires.
  watchdog_.setInterval(20000);
  QObject::connect(&watchdog_, &QTimer::timeout, [this] {
    ADD_FAILURE() << "watchdog: a wait did not end";
    client_.Disconnect();
    server_.CloseAll();
    // Closes at most ten modal windows, one at a time, so that nested modal loops return and the
    // test can finish with its failure.
    for (int i = 0; i < 10 && QApplication::activeModalWidget() != nullptr; ++i)
      QApplication::activeModalWidget()->close();
  });
  watchdog_.start();
}

void OnlineTest::TearDown() {
  // Stopped first so that a test that has ended cannot still trigger the watchdog's failure.
  watchdog_.stop();
  client_.Disconnect();
}

std::filesystem::path OnlineTest::ProgramDir() const {
  return std::filesystem::path(tempDir_.path().toStdString());
}

void OnlineTest::UseMasterBrand(const std::string& newsBase) {
  brand_.BranderType = "Master";
  brand_.BranderCode = "VELL-01";
  brand_.MasterPublID = "pub77";
  brand_.MasterNewsBaseURL = newsBase;
}

}  // namespace vellora::test
