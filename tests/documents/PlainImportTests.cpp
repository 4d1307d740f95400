// Import's first step: reading a file's bytes, choosing its reader from its name and first bytes,
// and decoding plain text, with the same outcome as the whole of ImportDocument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "DocumentImport.h"
#include "FileBytes.h"
#include "ImportLimits.h"
#include "ImportTestFiles.h"
#include "PlainImport.h"

namespace vellora {
namespace {

// One row of the reader table: the file name, the route it came by, its first bytes and the reader
// expected.
struct ReaderCase {
  const char* name;
  const char* path;
  ImportRoute route;
  std::string bytes;
  ImportReader reader;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

// Explicit lengths keep these byte signatures exact. They are named by the cases that use them.
const std::string kZip("PK\x03\x04rest", 8);
const std::string kEmptyZip("PK\x05\x06", 4);
const std::string kOle("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12);

class ChooseReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ChooseReaderTable, NameAndFirstBytesPickTheReader) {
  const ReaderCase& c = GetParam();
  EXPECT_EQ(ChooseImportReader(c.path, c.route, c.bytes), c.reader);
}

// Signatures win over a .txt name. A .htm or .xhtml name picks the page reader whatever the
// content and in any letter case, and a dot in a folder name does not count. A BOM, spaces and a
// comment may come before <html, but "<htmlish>" is text. "PK" alone is too short for a zip. The
// RTF signature is case-sensitive. On the Word route, RTF and zip go to WordDocument, while markup
// and plain text go to WordText.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseReaderTable,
    ::testing::Values(
        ReaderCase{"PlainText", "a.txt", ImportRoute::Plain, "hello", ImportReader::Text},
        ReaderCase{"EmptyFile", "a.txt", ImportRoute::Plain, "", ImportReader::Text},
        // clang-format off
        ReaderCase{"DoctypeInATxt", "a.txt", ImportRoute::Plain, "<!DOCTYPE html><p>x",
            ImportReader::WebPage},
        ReaderCase{"HtmlAfterCommentAndBom", "a.txt", ImportRoute::Plain,
            "\xEF\xBB\xBF <!-- c --> <HTML lang=en>", ImportReader::WebPage},
        ReaderCase{"HtmlPrefixOfAnotherWord", "a.txt", ImportRoute::Plain, "<htmlish>",
            ImportReader::Text},
        ReaderCase{"PageByNameWhateverItHolds", "a.HTM", ImportRoute::Plain, "plain words",
            ImportReader::WebPage},
        ReaderCase{"PageByNameOnTheWordRoute", "my.docs/a.xhtml", ImportRoute::Word, "x",
            ImportReader::WebPage},
        ReaderCase{"MarkupOnTheWordRouteIsText", "a.doc", ImportRoute::Word, "<html>",
            ImportReader::WordText},
        // clang-format on
        ReaderCase{"ZipInATxt", "a.txt", ImportRoute::Plain, kZip, ImportReader::WordDocument},
        // clang-format off
        ReaderCase{"EmptyZipInATxt", "a.txt", ImportRoute::Plain, kEmptyZip,
            ImportReader::WordDocument},
        ReaderCase{"CompoundFileInATxt", "a.txt", ImportRoute::Plain, kOle,
            ImportReader::WordDocument},
        // clang-format on
        ReaderCase{"TooShortForAZip", "a.txt", ImportRoute::Plain, "PK", ImportReader::Text},
        ReaderCase{"RtfInATxt", "a.txt", ImportRoute::Plain, "{\\rtf1 x}", ImportReader::Rtf},
        // clang-format off
        ReaderCase{"RtfSignatureIsCaseSensitive", "a.txt", ImportRoute::Plain, "{\\RTF1 x}",
            ImportReader::Text},
        ReaderCase{"RtfOnTheWordRoute", "a.doc", ImportRoute::Word, "{\\rtf1 x}",
            ImportReader::WordDocument},
        ReaderCase{"ZipOnTheWordRoute", "a.docx", ImportRoute::Word, kZip,
            ImportReader::WordDocument},
        ReaderCase{"TextOnTheWordRoute", "a.doc", ImportRoute::Word, "hello",
            ImportReader::WordText}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

// Every kind of file: the first step either finishes the import itself, with exactly
// ImportDocument's result, or hands over bytes from which ImportDocumentBytes gives that result.
TEST(PlainImport, FirstStepThenReadersGiveImportDocumentsResult) {
  test::TempFolder folder;
  const std::string docx = test::ReadBytes(test::SamplePath("three.docx"));
  const std::string odt = test::ReadBytes(test::SamplePath("three.odt"));
  const std::string rtf = test::ReadBytes(test::SamplePath("three.rtf"));
  // plain marks files that the first step finishes without a reader.
  struct File {
    std::filesystem::path path;
    bool plain;  // finished by the first step
  };
  // A folder with a text file's name, which the first step must fail on just as ImportDocument
  // does.
  std::filesystem::create_directories(folder / "folder.txt");
  const std::vector<File> files = {
      {folder.Write("a.txt", "caf\xc3\xa9\r\nline"), true},
      {folder.Write("w.txt", "caf\xe9 \x93q\x94"), true},
      {folder.Write("my.docs/a.txt", "plain in a Word folder"), true},
      {folder.Write("u.doc", std::string("\xFF\xFEh\0i\0", 6)), true},
      {folder.Write("nul.doc", std::string("a\0b", 3)), true},
      {folder.Write("nul.txt", std::string("a\0b", 3)), true},
      {folder / "missing.txt", true},
      {folder / "folder.txt", true},
      {folder.Write("page.txt", "<!doctype html><title>T</title><p>Body"), false},
      {folder.Write("page.html", "just words"), false},
      {folder.Write("docx.txt", docx), false},
      {folder.Write("odt.odt", odt), false},
      {folder.Write("three.docx", docx), false},
      {folder.Write("rtf.txt", rtf), false},
      {folder.Write("rtf.doc", rtf), false},
      {folder.Write("broken.docx", "PK\x03\x04 not really a zip"), false},
  };
  for (const File& file : files) {
    const ImportResult whole = ImportDocument(file.path);
    PlainImport first = ImportPlainText(file.path);
    EXPECT_EQ(first.NeedsReader, !file.plain) << file.path;
    EXPECT_EQ(first.Route, RouteForPath(file.path)) << file.path;
    // Bytes the first step hands over go to ImportDocumentBytes with the route it chose. The
    // broken docx needs a reader and fails there.
    const ImportResult result =
        first.NeedsReader ? ImportDocumentBytes(file.path, first.Route, first.Bytes.View())
                          : first.Result;
    // Success, message, text and run count must all match the one-call import.
    EXPECT_EQ(result.Ok(), whole.Ok()) << file.path;
    EXPECT_EQ(result.Message, whole.Message) << file.path;
    EXPECT_EQ(result.Value.Text, whole.Value.Text) << file.path;
    EXPECT_EQ(result.Value.Runs.size(), whole.Value.Runs.size()) << file.path;
  }
}

TEST(FileBytes, WholeFileIsReadByteForByte) {
  test::TempFolder folder;
  std::mt19937 random(7);
  // A length that is not a multiple of 1024, filled with random bytes, so a short or altered read
  // shows.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const auto read = ReadFileBytes(folder.Write("random.bin", bytes), kMaxImportFileBytes);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Value.View(), bytes);
}

TEST(FileBytes, FileOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
  test::TempFolder folder;
  // The limit is inclusive: exactly 10 bytes pass and 11 are refused, with the limit in the
  // message.
  const auto atLimit = ReadFileBytes(folder.Write("ten.txt", "0123456789"), 10);
  ASSERT_TRUE(atLimit.Ok()) << atLimit.Message;
  EXPECT_EQ(atLimit.Value.View(), "0123456789");
  const auto over = ReadFileBytes(folder.Write("eleven.txt", "0123456789A"), 10);
  EXPECT_FALSE(over.Ok());
  EXPECT_EQ(over.Message, "the file is larger than the 10 bytes that can be imported");
}

// Such files say they are empty and still have content: it is read to its end, within the limit.
TEST(FileBytes, FileLongerThanItsStatedSizeIsReadToItsEndWithinTheLimit) {
  // This file states a size of zero yet has content. The limit applies to the bytes actually read,
  // so 16 bytes is refused.
  const std::filesystem::path status = "/proc/self/status";
  ASSERT_EQ(std::filesystem::file_size(status), 0u);
  const auto read = ReadFileBytes(status, kMaxImportFileBytes);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Value.View().substr(0, 5), "Name:");
  const auto limited = ReadFileBytes(status, 16);
  EXPECT_FALSE(limited.Ok());
  EXPECT_EQ(limited.Message, "the file is larger than the 16 bytes that can be imported");
}

// A stated size of zero and megabytes of content: the buffer grows many times on the way.
TEST(FileBytes, FileFarLongerThanItsStatedSizeIsReadIntact) {
  const std::filesystem::path symbols = "/proc/kallsyms";
  std::ifstream in(symbols, std::ios::binary);
  // The test is skipped where the file cannot be opened. Its content must pass 1 MiB for the test
  // to mean anything.
  if (!in) GTEST_SKIP() << "no " << symbols << " here";
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(expected.size(), 1024u * 1024u);
  const auto read = ReadFileBytes(symbols, kMaxImportFileBytes);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Value.View(), expected);
}

TEST(FileBytes, PipeIsRefusedWithoutWaitingForAWriter) {
  test::TempFolder folder;
  const auto pipe = folder / "pipe.txt";
  // A FIFO: an ordinary blocking open for reading would wait for a writer, and the expected
  // message shows it is refused as not an ordinary file.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto read = ReadFileBytes(pipe, kMaxImportFileBytes);
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(read.Message, "it is not an ordinary file");
}

TEST(FileBytes, PathThroughAFileCannotBeExamined) {
  test::TempFolder folder;
  const auto file = folder.Write("file.txt", "x");
  // The system's error text, "Not a directory", is appended in parentheses.
  const auto read = ReadFileBytes(file / "inside.txt", kMaxImportFileBytes);
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(read.Message, "the file cannot be examined (Not a directory)");
}

TEST(FileBytes, SavedPageHasTheLowerLimit) {
  test::TempFolder folder;
  const auto page = folder.Write("big.html", "");
  // Extends the file to one byte over the page limit without writing content. The message names
  // that limit, 32 MiB, and ImportByteLimit picks a limit from the extension in any letter case.
  std::filesystem::resize_file(page, kMaxPageBytes + 1);
  const ImportResult result = ImportDocument(page);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Message, "Cannot read \"" + page.string() +
                                "\": the file is larger than the 32 MiB that can be imported.");
  EXPECT_EQ(ImportByteLimit("a.TXT"), kMaxImportFileBytes);
  EXPECT_EQ(ImportByteLimit("a.XHTML"), kMaxPageBytes);
}

}  // namespace
}  // namespace vellora
