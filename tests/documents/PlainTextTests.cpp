// Plain text on both routes, and the file-level limits every import goes through.
#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentImport.h"
#include "ImportLimits.h"
#include "ImportTestFiles.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// One row of the plain-text table. The byte count is kept apart from the bytes, so the input
// length does not stop at the first NUL. The expected field holds the decoded text as UTF-8.
struct PlainCase {
  const char* name;
  const char* bytes;
  std::size_t size;
  const char* expected;
};

// Makes gtest name a failing case by its label instead of printing the struct's raw bytes.
void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << c.name;
}

class PlainText : public ::testing::TestWithParam<PlainCase> {};

// Each case is written twice, as .txt and as .doc. The plain route and the Word route must then
// agree on the decoded text, and both must report no formatting runs.
TEST_P(PlainText, DecodesAndNormalisesLineBreaksOnBothRoutes) {
  test::TempFolder folder;
  // The explicit length keeps any NUL byte that sits inside the literal.
  const std::string bytes(GetParam().bytes, GetParam().size);
  for (const char* name : {"article.txt", "article.doc"}) {
    const auto path = folder.Write(name, bytes);
    const ImportResult result = ImportDocument(path);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_EQ(ToUtf8(result.Value.Text), GetParam().expected) << name;
    EXPECT_TRUE(result.Value.Runs.empty());
  }
}

// sizeof on a string literal counts its closing NUL, hence the minus one. For example,
// "caf\xc3\xa9 \xe2\x82\xac" has sizeof 10, so size is 9. The macro only gives the right size for
// literals; a pointer argument would give the pointer's size.
#define PLAIN(name, bytes, expected)         \
  PlainCase {                                \
    name, bytes, sizeof(bytes) - 1, expected \
  }

// Each case shows one decoding rule. Bytes that are not valid UTF-8 are read as Windows-1252, as
// the expected curly quotes show. A CR LF pair becomes one LF, not two. A lone CR becomes an LF
// too, so "a\r\nb\rc\nd\r\n" gives four LFs. The UTF-8 byte order mark is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    ::testing::Values(PLAIN("Empty", "", ""),
                      PLAIN("Utf8", "caf\xc3\xa9 \xe2\x82\xac", "caf\u00e9 \u20ac"),
                      PLAIN("Utf8BomDropped", "\xef\xbb\xbfhi", "hi"),
                      PLAIN("Windows1252WhenNotUtf8", "caf\xe9 \x80 \x93q\x94",
                            "caf\u00e9 \u20ac \u201cq\u201d"),
                      PLAIN("CrLfAndLoneCrBecomeLf", "a\r\nb\rc\nd\r\n", "a\nb\nc\nd\n"),
                      PLAIN("TabsKept", "a\tb", "a\tb")),
    [](const auto& info) { return std::string(info.param.name); });

// The .bin name takes the plain route. The NUL byte marks the content as binary, so import fails
// with Unsupported instead of decoding the bytes.
TEST(PlainText, BinaryBytesOnThePlainRouteAreRefusedAsNotText) {
  test::TempFolder folder;
  const auto path = folder.Write("data.bin", std::string("A\0B\xff", 4));
  const ImportResult result = ImportDocument(path);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Kind, ReadError::Unsupported);
  EXPECT_EQ(result.Message, "Cannot read \"" + path.string() + "\": it is not a text document.");
}

TEST(FileLimits, MissingFileNamesTheFile) {
  test::TempFolder folder;
  // Nothing is written at this path, so it does not exist. The message must quote the full path.
  const auto path = folder.Path() / "gone.docx";
  const ImportResult result = ImportDocument(path);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Message, "Cannot read \"" + path.string() + "\": the file does not exist.");
}

TEST(FileLimits, FolderIsRefused) {
  test::TempFolder folder;
  // A directory with a text-file name, so the refusal must come from the kind of entry and not
  // from its extension.
  std::filesystem::create_directories(folder.Path() / "sub.txt");
  const ImportResult result = ImportDocument(folder.Path() / "sub.txt");
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find("it is a folder, not a file"), std::string::npos) << result.Message;
}

// Both a plain-route name and a Word-route name are refused on size alone. The expected message
// spells the limit as 256 MiB, so this text has to change along with kMaxImportFileBytes.
TEST(FileLimits, FileOverTheLimitIsRefusedWithoutReadingIt) {
  test::TempFolder folder;
  for (const char* name : {"huge.txt", "huge.docx"}) {
    const auto path = folder.Write(name, "");
    // Sparse: no disk space is used.
    std::filesystem::resize_file(path, kMaxImportFileBytes + 1);
    const ImportResult result = ImportDocument(path);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Message, "Cannot read \"" + path.string() +
                                  "\": the file is larger than the 256 MiB that can be imported.");
  }
}

// A zero-byte file succeeds as an empty document, with no text and no runs, on every route and
// under every extension. Upper-case .DOC is included. A zero-byte .docx or .odt is not reported as
// a damaged zip.
TEST(FileLimits, EmptyFileGivesAnEmptyDocumentWhateverItsName) {
  test::TempFolder folder;
  for (const char* name : {"empty.txt", "empty.docx", "empty.rtf", "empty.odt", "empty.DOC"}) {
    const ImportResult result = ImportDocument(folder.Write(name, ""));
    EXPECT_TRUE(result.Ok()) << name << ": " << result.Message;
    EXPECT_TRUE(result.Value.Text.empty()) << name;
    EXPECT_TRUE(result.Value.Runs.empty()) << name;
  }
}

}  // namespace
}  // namespace vellora
