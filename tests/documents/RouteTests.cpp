// Which route a chosen path takes, and that ImportDocument follows it.
#include <gtest/gtest.h>

#include "DocumentImport.h"
#include "ImportTestFiles.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// One row: a path, and the route that RouteForPath must choose for it.
struct RouteCase {
  const char* path;
  ImportRoute route;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << '"' << c.path << '"';
}

class RouteForPathTable : public ::testing::TestWithParam<RouteCase> {};

// The cases pin down one rule: ".doc" is searched for anywhere in the lower-cased path, folder
// names included. So ".docx", ".DocM" and "my.docs/" go to Word. ".dot", ".do" and "mydoc" (with
// no dot before it) stay plain, and so does an empty path.
TEST_P(RouteForPathTable, DotDocAnywhereInTheLowerCasedPathTakesTheWordRoute) {
  EXPECT_EQ(RouteForPath(GetParam().path), GetParam().route) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, RouteForPathTable,
                         ::testing::Values(RouteCase{"/home/ann/article.txt", ImportRoute::Plain},
                                           RouteCase{"/home/ann/article.rtf", ImportRoute::Plain},
                                           RouteCase{"/home/ann/ARTICLE.DOC", ImportRoute::Word},
                                           RouteCase{"/home/ann/article.docx", ImportRoute::Word},
                                           // clang-format off
                                           RouteCase{"/home/ann/my.docs/article.txt",
                                               ImportRoute::Word},
                                           // clang-format on
                                           RouteCase{"/home/ann/Report.DocM", ImportRoute::Word},
                                           RouteCase{"/home/ann/article.odt", ImportRoute::Plain},
                                           RouteCase{"/home/ann/article.dot", ImportRoute::Plain},
                                           RouteCase{"/home/ann/mydoc.txt", ImportRoute::Plain},
                                           RouteCase{"/home/ann/article.do", ImportRoute::Plain},
                                           RouteCase{"", ImportRoute::Plain}));

// On the plain route, RTF content is still recognised and read with its formatting. This gives
// exactly two runs: "Bold", which is bold, then the plain rest.
TEST(ImportRouting, RtfFileLoadsWithItsFormattingOnThePlainRoute) {
  test::TempFolder folder;
  const auto path = folder.Write("note.rtf", "{\\rtf1\\ansi {\\b Bold} plain\\par}");
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "Bold plain");
  ASSERT_EQ(result.Value.Runs.size(), 2u);
  EXPECT_TRUE(result.Value.Runs[0].Bold);
  EXPECT_FALSE(result.Value.Runs[1].Bold);
}

// The same RTF bytes under a .DOC name take the Word route. That route yields the same text but no
// runs, unlike the .rtf case above.
TEST(ImportRouting, RtfContentInADocFileArrivesAsTextWithoutFormatting) {
  test::TempFolder folder;
  const auto path = folder.Write("note.DOC", "{\\rtf1\\ansi {\\b Bold} plain\\par}");
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "Bold plain");
  EXPECT_TRUE(result.Value.Runs.empty());
}

// The bytes are a .docx stored under a .txt name. Only the "my.docs" folder sends the file to the
// Word reader, so the route is chosen from the whole path and not from the extension.
TEST(ImportRouting, TextFileInAFolderNamedMyDocsIsReadAsAWordDocument) {
  test::TempFolder folder;
  const std::string docx = test::ReadBytes(test::SamplePath("three.docx"));
  const auto path = folder.Write("my.docs/article.txt", docx);
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "First paragraph.\nSecond paragraph.\nThird paragraph.");
}

// "docs/" has no dot before "doc", so the route stays plain. The ASSERT also guards against the
// temporary folder's own path holding ".doc". CR LF becomes LF and no runs are made.
TEST(ImportRouting, TxtFileOutsideSuchFoldersIsReadAsPlainText) {
  test::TempFolder folder;
  const auto path = folder.Write("docs/article.txt", "line one\r\nline two");
  ASSERT_EQ(RouteForPath(path), ImportRoute::Plain);
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "line one\nline two");
  EXPECT_TRUE(result.Value.Runs.empty());
}

// The plain route would show the raw bytes of a zip or compound file; word-processor documents
// found by their content are read for their text instead.
TEST(ImportRouting, DocumentsWithoutDocInTheirPathAreStillReadAsDocuments) {
  test::TempFolder folder;
  // The counter gives each sample copy its own "renamed-N.zip" name.
  int n = 0;
  for (const char* sample : {"three.odt", "three.docx"}) {
    const auto path = folder.Write("renamed-" + std::to_string(++n) + ".zip",
                                   test::ReadBytes(test::SamplePath(sample)));
    // The route is asserted to be plain, so the readable text below shows that these documents are
    // found by their content.
    ASSERT_EQ(RouteForPath(path), ImportRoute::Plain);
    const ImportResult result = ImportDocument(path);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_EQ(ToUtf8(result.Value.Text), "First paragraph.\nSecond paragraph.\nThird paragraph.")
        << sample;
  }
  // An .odt name also has no ".doc", so it takes the plain route too and is recognised by content
  // in the same way.
  const auto odt = folder.Write("plain.odt", test::ReadBytes(test::SamplePath("three.odt")));
  const ImportResult result = ImportDocument(odt);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "First paragraph.\nSecond paragraph.\nThird paragraph.");
}

// A zip signature followed by 200 zero bytes looks like a zip at the start but holds no document.
// It is refused on the plain route, and the message still quotes the path.
TEST(ImportRouting, ZipThatIsNoDocumentIsRefusedOnThePlainRoute) {
  test::TempFolder folder;
  const auto path =
      folder.Write("archive.zip", std::string("PK\x03\x04", 4) + std::string(200, '\0'));
  const ImportResult result = ImportDocument(path);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find(path.string()), std::string::npos) << result.Message;
}

}  // namespace
}  // namespace vellora
