// Every reader's failure carries its kind beside the message, so that callers act on the kind and
// show the message: one case per kind, each through the reader that meets it.
#include <gtest/gtest.h>

#include <string>

#include "FileBytes.h"
#include "ImportLimits.h"
#include "ImportTestFiles.h"
#include "PlainImport.h"
#include "ReadOutcome.h"
#include "RtfReader.h"
#include "WebPage.h"
#include "WordDocumentReader.h"
#include "ZipPart.h"

namespace vellora {
namespace {

// Gives an empty string when times is zero or less.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The message only has to contain words, not equal it. It is printed with each failed check.
template <typename T>
void ExpectFailure(const ReadOutcome<T>& outcome, ReadError kind, const std::string& words) {
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Kind, kind) << outcome.Message;
  EXPECT_NE(outcome.Message.find(words), std::string::npos) << outcome.Message;
}

TEST(FailureKinds, FilesThatCannotBeReachedAreUnreadable) {
  test::TempFolder folder;
  // A missing file and a folder are both Unreadable; the 100-byte limit plays no part.
  ExpectFailure(ReadFileBytes(folder / "absent.txt", 100), ReadError::Unreadable, "does not exist");
  ExpectFailure(ReadFileBytes(folder.Path(), 100), ReadError::Unreadable, "folder");
}

TEST(FailureKinds, LimitsPassedAreTooLarge) {
  test::TempFolder folder;
  // 101 bytes against a limit of 100 is TooLarge, and the message quotes the limit.
  ExpectFailure(ReadFileBytes(folder.Write("big.txt", std::string(101, 'x')), 100),
                ReadError::TooLarge, "100");
  // 5000 nested groups in RTF, or 5000 nested divs in a page, pass the nesting limit.
  ExpectFailure(ReadRtf("{\\rtf1 " + Repeat("{", 5000) + "x" + Repeat("}", 5000) + "}"),
                ReadError::TooLarge, "nested more than");
  ExpectFailure(ReadWebPage("<html><body>" + Repeat("<div>", 5000)), ReadError::TooLarge,
                "nested more than");
}

TEST(FailureKinds, MalformedPackagesAreDamaged) {
  ExpectFailure(ZipPackage::Open("PK\x03\x04 not really a zip archive"), ReadError::Damaged,
                "zip archive");
  const std::string noBody = test::BuildZip({{"[Content_Types].xml", "<Types/>"}});
  ExpectFailure(ReadWordDocument("x.docx", noBody), ReadError::Damaged, "is missing");
}

TEST(FailureKinds, ReadableFilesOfAnotherKindAreUnsupported) {
  // The explicit length keeps the embedded NUL and the text after it.
  ExpectFailure(ReadWordRouteText(std::string("text\0with a NUL", 15)), ReadError::Unsupported,
                "neither");
  ExpectFailure(ReadDownloadedArticle("%PDF-1.4", "application/pdf"), ReadError::Unsupported,
                "application/pdf");
}

TEST(FailureKinds, AFailureOfOneStepIsPassedOnWithItsKindAndMessage) {
  const auto damaged = ZipPackage::Open("PK\x03\x04 not really a zip archive");
  ASSERT_FALSE(damaged.Ok());
  // Failure copies the kind and message of another outcome and leaves the value empty.
  const auto passed = ReadOutcome<std::u16string>::Failure(damaged);
  EXPECT_EQ(passed.Kind, ReadError::Damaged);
  EXPECT_EQ(passed.Message, damaged.Message);
  EXPECT_TRUE(passed.Value.empty());
}

TEST(FailureKinds, SuccessHasNoKindAndNoMessage) {
  const auto text = ReadWebPage("<html><body><p>Hello</p></body></html>");
  ASSERT_TRUE(text.Ok()) << text.Message;
  EXPECT_EQ(text.Kind, ReadError::None);
  EXPECT_TRUE(text.Message.empty());
  EXPECT_NE(text.Value.find(u"Hello"), std::u16string::npos);
}

}  // namespace
}  // namespace vellora
