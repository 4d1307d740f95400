// vellora-compare reads documents through Import's readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CompareTool.h"
#include "ImportedArticle.h"

namespace {

// Samples live under $VELLORA_TEST_DATA/import, or tests/data/import relative to the working
// directory when the variable is unset.
std::filesystem::path Sample(const char* name) {
  const char* root = std::getenv("VELLORA_TEST_DATA");
  return std::filesystem::path(root ? root : "tests/data") / "import" / name;
}

// Runs the tool in this process and hands back the text of both streams, so a failed assertion can
// print them.
int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int code = vellora::RunCompareTool(args, o, e);
  out = o.str();
  err = e.str();
  return code;
}

// The three formats must decode to identical article text; the tool must then find the Word and
// OpenDocument files wholly duplicate, across three paragraphs.
TEST(CompareDocuments, WordOpenDocumentAndRtfGiveTheSameText) {
  const auto docx = vellora::ReadImportedArticle(Sample("three.docx"));
  ASSERT_TRUE(docx.Ok()) << docx.Message;
  for (const char* other : {"three.odt", "three.rtf"}) {
    const auto text = vellora::ReadImportedArticle(Sample(other));
    ASSERT_TRUE(text.Ok()) << text.Message;
    EXPECT_EQ(text.Value, docx.Value) << other;
  }
  std::string out, err;
  ASSERT_EQ(
      RunTool({"--json", Sample("three.docx").string(), Sample("three.odt").string()}, out, err), 0)
      << err;
  EXPECT_NE(out.find("\"duplicate_shown\": 100"), std::string::npos) << out;
  EXPECT_NE(out.find("\"paragraphs\": 3"), std::string::npos) << out;
}

TEST(CompareDocuments, BrokenDocumentIsNamedWithExitOne) {
  // A fixed folder under the system temporary directory; create_directories also succeeds when it
  // is left over from an earlier run.
  const auto dir = std::filesystem::temp_directory_path() / "vellora-compare-broken";
  std::filesystem::create_directories(dir);
  const auto broken = dir / "broken.docx";
  // The file begins with the zip local-file signature but holds no valid archive after it.
  std::ofstream(broken, std::ios::binary) << "PK\x03\x04 not really a zip";
  std::string out, err;
  EXPECT_EQ(RunTool({broken.string(), Sample("three.docx").string()}, out, err), 1);
  EXPECT_NE(err.find(broken.string()), std::string::npos) << err;
  EXPECT_EQ(out, "");
  std::filesystem::remove_all(dir);
}

}  // namespace
