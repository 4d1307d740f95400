// Old binary .doc files through converter programs, and other content the Word route meets.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <cstdlib>

#include "BinaryDocReader.h"
#include "DocumentImport.h"
#include "ImportTestFiles.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// The length is given as 8 explicitly; FakeOleFile pads these bytes with zeros to 4096, and the
// first test expects import to report such a file as an old binary Word document.
const std::string kOleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string FakeOleFile() {
  return kOleMagic + std::string(4096 - 8, '\0');
}

// Runs a test with PATH pointing at an empty folder, so that no converter can be found.
class EmptyPath {
 public:
  // Saves PATH, taking an unset PATH as the empty string, and points it at folder; the destructor
  // writes the saved value back, so an unset PATH comes back set but empty.
  explicit EmptyPath(const std::filesystem::path& folder) {
    const char* old = std::getenv("PATH");
    saved_ = old != nullptr ? old : "";
    setenv("PATH", folder.c_str(), 1);
  }
  ~EmptyPath() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

TEST(BinaryDoc, WithoutAConverterTheErrorSaysHowToReadIt) {
  test::TempFolder folder;
  const auto path = folder.Write("old.doc", FakeOleFile());
  std::filesystem::create_directories(folder.Path() / "bin");
  ImportResult result;
  {
    // The inner scope restores PATH before the assertions run, so a failing check cannot leave the
    // process with the empty PATH.
    EmptyPath noPrograms(folder.Path() / "bin");
    result = ImportDocument(path);
  }
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find("Cannot read \"" + path.string() + "\": it is an old binary Word"),
            std::string::npos)
      << result.Message;
  EXPECT_NE(result.Message.find("install antiword"), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find("save the document as .docx"), std::string::npos) << result.Message;
}

TEST(BinaryDoc, ConvertersThatAreNotInstalledArePassedOver) {
  test::TempFolder folder;
  const auto path = folder.Write("old.doc", FakeOleFile());
  BinaryDocReaderOptions options;
  // A bare name not on PATH and an absolute path that does not exist are both passed over, and the
  // message then says neither is installed.
  options.Converters = {{"vellora-no-such-converter", {}}, {"/nonexistent/antiword", {}}};
  const auto outcome = ReadBinaryDoc(path, options);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.Message.find("neither is installed"), std::string::npos) << outcome.Message;
}

TEST(BinaryDoc, ConverterOutputIsUtf8WithLineBreaksNormalised) {
  test::TempFolder folder;
  // cat stands in for a converter whose output is the file itself.
  const auto path = folder.Write("old.doc", "First\r\nSecond caf\xc3\xa9\rThird\n\n");
  BinaryDocReaderOptions options;
  options.Converters = {{"cat", {}}};
  const auto outcome = ReadBinaryDoc(path, options);
  ASSERT_TRUE(outcome.Ok()) << outcome.Message;
  EXPECT_EQ(ToUtf8(outcome.Value), "First\nSecond caf\u00e9\nThird");
}

TEST(BinaryDoc, FailingConverterIsReportedAndTheNextOneTried) {
  test::TempFolder folder;
  const auto path = folder.Write("old.doc", "text");
  BinaryDocReaderOptions options;
  // sh -c takes the next argument as $0; the script writes to stderr and exits 3, and the message
  // quotes that stderr after the program name.
  options.Converters = {{"sh", {"-c", "echo 'text stream too small' >&2; exit 3", "sh"}}};
  auto outcome = ReadBinaryDoc(path, options);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.Message.find("sh: \"text stream too small\""), std::string::npos)
      << outcome.Message;
  EXPECT_NE(outcome.Message.find("save it as .docx"), std::string::npos) << outcome.Message;

  // Converters are tried in order: sh fails again, then cat succeeds, so one failing converter
  // does not end the read.
  options.Converters.push_back({"cat", {}});
  outcome = ReadBinaryDoc(path, options);
  ASSERT_TRUE(outcome.Ok()) << outcome.Message;
  EXPECT_EQ(ToUtf8(outcome.Value), "text");
}

TEST(BinaryDoc, ConverterThatHangsIsStopped) {
  test::TempFolder folder;
  const auto path = folder.Write("old.doc", "x");
  BinaryDocReaderOptions options;
  options.Converters = {{"sh", {"-c", "sleep 600", "sh"}}};
  // The 600-second sleep must be stopped by the 200 ms limit, which the message names.
  options.TimeoutMs = 200;
  const auto outcome = ReadBinaryDoc(path, options);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.Message.find("did not finish within 200 milliseconds"), std::string::npos)
      << outcome.Message;
}

TEST(BinaryDoc, ConverterWithEndlessOutputIsStopped) {
  test::TempFolder folder;
  const auto path = folder.Write("old.doc", "x");
  BinaryDocReaderOptions options;
  // yes never exits and writes without end, so only a limit on output size can stop the read.
  options.Converters = {{"yes", {}}};
  const auto outcome = ReadBinaryDoc(path, options);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.Message.find("output was larger"), std::string::npos) << outcome.Message;
}

// findExecutable searches PATH and returns an empty string when nothing is found.
bool Installed(const char* program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

// Returns the default options' entry for program so a real document is read with the defaults' own
// arguments; if it is absent, a non-fatal failure is recorded and an empty converter returned.
DocConverter DefaultConverter(const std::string& program) {
  for (const DocConverter& converter : DefaultBinaryDocReaderOptions().Converters)
    if (converter.Program == program) return converter;
  ADD_FAILURE() << program << " is not a default converter";
  return {};
}

// Expected text of long.doc: twelve paragraphs joined by single newlines, none at the end.
std::string LongSampleText() {
  std::string text;
  for (int i = 1; i <= 12; ++i) {
    if (i > 1) text += "\n";
    text += "Paragraph " + std::to_string(i) +
            " of the long sample, with enough words to make a real text stream.";
  }
  return text;
}

// The real .doc samples are made by LibreOffice (tests/data/import/make-samples.sh).
TEST(BinaryDoc, CatdocReadsARealDocumentAsOneLinePerParagraph) {
  // Converter tests on real samples skip rather than fail where the program is not installed.
  if (!Installed("catdoc")) GTEST_SKIP() << "catdoc is not installed";
  BinaryDocReaderOptions options;
  options.Converters = {DefaultConverter("catdoc")};
  const auto outcome = ReadBinaryDoc(test::SamplePath("three.doc"), options);
  ASSERT_TRUE(outcome.Ok()) << outcome.Message;
  EXPECT_EQ(ToUtf8(outcome.Value), "First paragraph.\nSecond paragraph.\nThird paragraph.");
}

TEST(BinaryDoc, AntiwordReadsARealDocumentAsOneLinePerParagraph) {
  if (!Installed("antiword")) GTEST_SKIP() << "antiword is not installed";
  BinaryDocReaderOptions options;
  options.Converters = {DefaultConverter("antiword")};
  const auto outcome = ReadBinaryDoc(test::SamplePath("long.doc"), options);
  ASSERT_TRUE(outcome.Ok()) << outcome.Message;
  EXPECT_EQ(ToUtf8(outcome.Value), LongSampleText());
}

// antiword refuses the three-paragraph sample; its own message is quoted in the error.
TEST(BinaryDoc, AntiwordRefusingATinyDocumentIsReportedWithItsWords) {
  if (!Installed("antiword")) GTEST_SKIP() << "antiword is not installed";
  BinaryDocReaderOptions options;
  options.Converters = {DefaultConverter("antiword")};
  const auto outcome = ReadBinaryDoc(test::SamplePath("three.doc"), options);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_NE(
      outcome.Message.find("antiword: \"I'm afraid the text stream of this file is too small"),
      std::string::npos)
      << outcome.Message;
}

// Through ImportDocument a .doc path takes the Word route and yields plain text with no Runs,
// whichever of antiword or catdoc is installed.
TEST(BinaryDoc, RealDocumentArrivesThroughImportWhenAConverterIsInstalled) {
  if (!Installed("antiword") && !Installed("catdoc"))
    GTEST_SKIP() << "neither antiword nor catdoc is installed";
  const auto path = test::SamplePath("long.doc");
  ASSERT_EQ(RouteForPath(path), ImportRoute::Word);
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), LongSampleText());
  EXPECT_TRUE(result.Value.Runs.empty());
}

// 4096 pseudo-random bytes from a fixed linear congruential step, keeping the top byte of each
// state, with the first byte then set to zero; import must refuse them despite the .docx name.
TEST(WordRouteContent, RandomBytesWithADocxNameAreRefused) {
  test::TempFolder folder;
  std::string bytes;
  unsigned state = 7;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(state >> 24));
  }
  bytes[0] = '\0';
  const auto path = folder.Write("random.docx", bytes);
  const ImportResult result = ImportDocument(path);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find("is neither a Word document"), std::string::npos) << result.Message;
}

TEST(WordRouteContent, Utf16TextWithAByteOrderMarkIsRead) {
  test::TempFolder folder;
  // Ten bytes given with an explicit length so the embedded zeros are kept: a BOM, then "a", CR,
  // LF and U+20AC as little-endian pairs; CRLF becomes one line break.
  const std::string le(
      "\xFF\xFE"
      "a\0\r\0\n\0\xAC\x20",
      10);
  // Eight bytes: a big-endian BOM, then "a", CR and "b"; the lone CR becomes a line break.
  const std::string be(
      "\xFE\xFF"
      "\0a\0\r\0b",
      8);
  const ImportResult little = ImportDocument(folder.Write("le.doc", le));
  const ImportResult big = ImportDocument(folder.Write("be.doc", be));
  ASSERT_TRUE(little.Ok()) << little.Message;
  ASSERT_TRUE(big.Ok()) << big.Message;
  EXPECT_EQ(ToUtf8(little.Value.Text), "a\n\u20ac");
  EXPECT_EQ(ToUtf8(big.Value.Text), "a\nb");
}

}  // namespace
}  // namespace vellora
