// Import tells text from binary data: programs, images and random bytes are refused with a message
// naming the file, while text in any encoding and every document kind with a reader still reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "DocumentImport.h"
#include "ImportTestFiles.h"
#include "PlainImport.h"
#include "TempFolder.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// A seeded std::mt19937 gives the same bytes on every run. Each byte is the low 8 bits of one
// 32-bit draw.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// A binary refusal must fail, leave the text empty, quote the path and say that the file is not a
// text document.
void ExpectRefusedAsBinary(const std::filesystem::path& path) {
  const ImportResult result = ImportDocument(path);
  EXPECT_FALSE(result.Ok()) << path;
  EXPECT_TRUE(result.Value.Text.empty()) << path;
  EXPECT_NE(result.Message.find("\"" + path.string() + "\""), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find("is not a text document"), std::string::npos) << result.Message;
}

// Copies the running test program from /proc/self/exe. The size check makes sure the copy is
// bigger than 8192 bytes, so the whole inspected head is program bytes. The .txt copy shows that
// an extension does not rescue binary content.
TEST(TextOrBinary, AProgramFileIsRefusedNamingTheFile) {
  test::TempFolder folder;
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::ostringstream program;
  program << in.rdbuf();
  ASSERT_GT(program.str().size(), 8192u);
  ExpectRefusedAsBinary(folder.Write("a copy of a program", program.str()));
  ExpectRefusedAsBinary(folder.Write("program.txt", program.str()));
}

// The .bin name takes the plain route and the .doc name the Word route. Both routes must refuse
// the same noise.
TEST(TextOrBinary, RandomBytesAreRefusedOnBothRoutes) {
  test::TempFolder folder;
  const std::string bytes = RandomBytes(5000, 11);
  ExpectRefusedAsBinary(folder.Write("noise.bin", bytes));
  ExpectRefusedAsBinary(folder.Write("noise.doc", bytes));
  // A Word-route refusal still says what the route reads.
  const ImportResult word = ImportDocument(folder / "noise.doc");
  EXPECT_NE(word.Message.find("Word document"), std::string::npos) << word.Message;
}

TEST(TextOrBinary, OneNulByteInTheHeadIsEnough) {
  test::TempFolder folder;
  std::string text(4000, 'a');
  // Offset 2500 is inside the inspected head, so this one NUL decides.
  text[2500] = '\0';
  ExpectRefusedAsBinary(folder.Write("nul.txt", text));
}

TEST(TextOrBinary, ControlCharactersUpToOneInTenAreText) {
  // 1000 bytes: 100 control characters pass, 101 do not.
  std::string text(1000, 'w');
  // Positions 0, 10, ... 990 give exactly 100 control bytes, one in ten, and that still counts as
  // text.
  for (int i = 0; i < 100; ++i) text[static_cast<std::size_t>(i) * 10] = '\x01';
  EXPECT_FALSE(LooksLikeBinaryData(text));
  // Index 5 is not a multiple of ten, so this escape byte is the 101st control byte and tips the
  // file over.
  text[5] = '\x1B';
  EXPECT_TRUE(LooksLikeBinaryData(text));
}

// 2000 bytes of tab, CR, LF and form feed come before the words. If these counted as control
// bytes, the file would be far over one in ten.
TEST(TextOrBinary, TabsLineBreaksAndFormFeedsAreNotControlNoise) {
  test::TempFolder folder;
  std::string text;
  for (int i = 0; i < 500; ++i) text += "\t\r\n\f";
  text += "words at the end";
  const auto path = folder.Write("layout.txt", text);
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_NE(result.Value.Text.find(u"words at the end"), std::u16string::npos);
}

// The NUL and control bytes start at offset 8192, just past the head. The decoded text then holds
// 8192 + 4 + 4 = 8200 units, so those bytes are kept as text.
TEST(TextOrBinary, OnlyTheFirstEightKilobytesDecide) {
  test::TempFolder folder;
  std::string text(8 * 1024, 'x');
  text += std::string("\0\0\x01\x02", 4);
  text += "tail";
  const ImportResult result = ImportDocument(folder.Write("late.txt", text));
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(result.Value.Text.size(), 8 * 1024 + 8u);
}

// UTF-16 has a NUL in every other byte, yet a BOM marks it as text. The BOM is dropped, and CR LF
// still becomes one LF, so "hi\r\n!" gives "hi\n!".
TEST(TextOrBinary, Utf16TextWithAByteOrderMarkIsTextOnThePlainRoute) {
  test::TempFolder folder;
  const ImportResult little =
      ImportDocument(folder.Write("le.txt", std::string("\xFF\xFEh\0i\0\r\0\n\0!\0", 12)));
  ASSERT_TRUE(little.Ok()) << little.Message;
  EXPECT_EQ(little.Value.Text, u"hi\n!");
  const ImportResult big = ImportDocument(folder.Write("be.txt", std::string("\xFE\xFF\0o\0k", 6)));
  ASSERT_TRUE(big.Ok()) << big.Message;
  EXPECT_EQ(big.Value.Text, u"ok");
}

TEST(TextOrBinary, TextInEightBitCodePagesAndUtf8Passes) {
  test::TempFolder folder;
  const ImportResult utf8 = ImportDocument(folder.Write("u.txt", "caf\xc3\xa9 \xe2\x82\xac"));
  ASSERT_TRUE(utf8.Ok()) << utf8.Message;
  EXPECT_EQ(utf8.Value.Text, u"caf\u00e9 \u20ac");
  const ImportResult latin = ImportDocument(folder.Write("w.txt", "caf\xe9 \x93q\x94"));
  ASSERT_TRUE(latin.Ok()) << latin.Message;
  EXPECT_EQ(latin.Value.Text, u"caf\u00e9 \u201cq\u201d");
  const ImportResult empty = ImportDocument(folder.Write("empty.txt", ""));
  ASSERT_TRUE(empty.Ok()) << empty.Message;
  EXPECT_TRUE(empty.Value.Text.empty());
}

// The .docx and .odt samples are zip files. Their readers must be tried before the binary check
// refuses their bytes.
TEST(TextOrBinary, DocumentsWithReadersAreNotTakenForBinary) {
  for (const char* name : {"three.docx", "three.odt", "three.rtf"}) {
    const ImportResult result = ImportDocument(test::SamplePath(name));
    ASSERT_TRUE(result.Ok()) << name << ": " << result.Message;
    EXPECT_NE(result.Value.Text.find(u'\n'), std::u16string::npos) << name;
  }
}

TEST(TextOrBinary, TruncatedAndHugeInputsAnswerWithoutFailingOnText) {
  // Empty input is text. A single NUL or a single 0x01 byte is binary, since one control byte in
  // one byte is more than one in ten.
  EXPECT_FALSE(LooksLikeBinaryData(""));
  EXPECT_TRUE(LooksLikeBinaryData(std::string(1, '\0')));
  EXPECT_TRUE(LooksLikeBinaryData("\x01"));
  // 20 MB of text with binary past the head: text, and decided from the head alone.
  std::string huge(20u * 1024 * 1024, 'a');
  huge[huge.size() - 1] = '\0';
  // 20 MiB of 'a' with a NUL in the last byte is still text, because only the head is inspected.
  EXPECT_FALSE(LooksLikeBinaryData(huge));
}

}  // namespace
}  // namespace vellora
