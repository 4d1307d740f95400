// The structure readers give with the text: the block quotations and headings of web pages, Word
// and OpenDocument documents, as ranges of the imported text; none for plain text; damaged,
// truncated and binary documents fail clearly or give ranges inside their text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DocumentImport.h"
#include "ImportTestFiles.h"
#include "UPlainText.h"
#include "WebPage.h"

namespace vellora {
namespace {

// Turns each range back into UTF-8 by slicing the document's UTF-16 Text. Start and End are
// code-unit offsets with End exclusive, so the ranges must already lie inside the text;
// ExpectInside checks this where the input is random.
std::vector<std::string> Pieces(const ImportedDocument& document,
                                const std::vector<TextRange>& ranges) {
  std::vector<std::string> pieces;
  for (const TextRange& r : ranges) {
    pieces.push_back(ToUtf8(
        std::u16string_view(document.Text)
            .substr(static_cast<std::size_t>(r.Start), static_cast<std::size_t>(r.End - r.Start))));
  }
  return pieces;
}

// Checks quotations and headings alike: each range is nonempty, starts at zero or later and ends
// no later than the text. An ASSERT failure returns only from this helper, and the calling test
// carries on.
void ExpectInside(const ImportedDocument& document) {
  for (const auto* ranges : {&document.Quotations, &document.Headings}) {
    for (const TextRange& r : *ranges) {
      ASSERT_GE(r.Start, 0);
      ASSERT_LT(r.Start, r.End);
      // The text size is cast to std::int32_t so that it compares with End in the same type.
      ASSERT_LE(r.End, static_cast<std::int32_t>(document.Text.size()));
    }
  }
}

// The title comes first in the text and also counts as a heading. Block elements are separated by
// single newlines, while inline <b> does not split a line. The two quoted paragraphs give one
// range that spans the newline between them, and the list item is text but not a heading.
TEST(DocumentStructure, WebPageGivesBlockquotesAndHeadings) {
  test::TempFolder folder;
  const auto path = folder.Write(
      "essay.html",
      "<!DOCTYPE html><html><head><title>My essay</title></head><body>"
      "<h1>Water mills</h1><p>Body text here.</p>"
      "<blockquote><p>Quoted one.</p><p>Quoted <b>two</b>.</p></blockquote>"
      "<p>After the quote.</p><h2>References</h2><ul><li>Smith, A.</li></ul></body></html>");
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  const ImportedDocument& document = result.Value;
  EXPECT_EQ(ToUtf8(document.Text),
            "My essay\nWater mills\nBody text here.\nQuoted one.\nQuoted two.\nAfter the quote.\n"
            "References\nSmith, A.");
  EXPECT_EQ(Pieces(document, document.Quotations),
            (std::vector<std::string>{"Quoted one.\nQuoted two."}));
  EXPECT_EQ(Pieces(document, document.Headings),
            (std::vector<std::string>{"My essay", "Water mills", "References"}));
}

// A title equal to the first h1 appears only once in the text. Nested blockquotes give two ranges,
// the outer one first with the inner one inside it. The spaces around the inner block are trimmed,
// so "Outer " becomes "Outer".
TEST(DocumentStructure, WebPageNestedQuotesAndTitleAlreadyFirst) {
  const std::string page =
      "<html><head><title>Intro</title></head><body><h1>Intro</h1>"
      "<blockquote>Outer <blockquote>inner</blockquote> end</blockquote></body></html>";
  const auto read = ReadWebPageDocument(page);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(ToUtf8(read.Value.Text), "Intro\nOuter\ninner\nend");
  EXPECT_EQ(Pieces(read.Value, read.Value.Headings), (std::vector<std::string>{"Intro"}));
  EXPECT_EQ(Pieces(read.Value, read.Value.Quotations),
            (std::vector<std::string>{"Outer\ninner\nend", "inner"}));
}

TEST(DocumentStructure, DocxQuotationStylesIndentsAndHeadings) {
  test::TempFolder folder;
  // Builds one w:p from its paragraph properties and a single run of text.
  const auto paragraph = [](const std::string& properties, const std::string& text) {
    return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  // Quotes come from the Quote, IntenseQuote and Zitat styles and from indents on both sides. An
  // indent on one side is not a quote. The properties inside pPrChange are ignored, so that
  // paragraph stays body text. Headings come from the Heading1 style and from outlineLvl 0.
  const std::string body =
      paragraph("<w:pStyle w:val=\"Heading1\"/>", "Introduction") +
      paragraph("", "Plain body text.") +
      paragraph("<w:pStyle w:val=\"Quote\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs>",
                "A quoted sentence.") +
      paragraph("<w:pStyle w:val=\"IntenseQuote\"/>", "An intense quotation.") +
      paragraph("<w:ind w:left=\"720\" w:right=\"720\"/>", "Indented on both sides.") +
      paragraph("<w:ind w:left=\"720\"/>", "Indented on one side.") +
      paragraph("<w:outlineLvl w:val=\"0\"/>", "Bibliography") +
      paragraph("<w:pPrChange w:id=\"1\"><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr></w:pPrChange>",
                "Once a quote, now body.") +
      paragraph("<w:pStyle w:val=\"Zitat\"/>", "Ein Zitat.");
  // The package holds only the document part, wrapped by DocxXml.
  const auto path =
      folder.Write("doc.docx", test::BuildZip({{"word/document.xml", test::DocxXml(body)}}));
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  const ImportedDocument& document = result.Value;
  EXPECT_EQ(Pieces(document, document.Quotations),
            (std::vector<std::string>{"A quoted sentence.", "An intense quotation.",
                                      "Indented on both sides.", "Ein Zitat."}));
  EXPECT_EQ(Pieces(document, document.Headings),
            (std::vector<std::string>{"Introduction", "Bibliography"}));
}

// P1 is a quote only through its parent-style-name Quotations. P2 has both margins set and counts
// as a quote. P3 has a right margin of 0cm and does not. Heading_20_2 is a text:p style, yet it
// gives a heading, as text:h does.
TEST(DocumentStructure, OdtQuotationStylesAutomaticStylesAndHeadings) {
  test::TempFolder folder;
  const std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
      "<office:automatic-styles>"
      "<style:style style:name=\"P1\" style:family=\"paragraph\" "
      "style:parent-style-name=\"Quotations\"/>"
      "<style:style style:name=\"P2\" style:family=\"paragraph\" "
      "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:margin-left=\"1cm\" "
      "fo:margin-right=\"1.5cm\"/></style:style>"
      "<style:style style:name=\"P3\" style:family=\"paragraph\" "
      "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:margin-left=\"1cm\" "
      "fo:margin-right=\"0cm\"/></style:style>"
      "</office:automatic-styles>"
      "<office:body><office:text>"
      "<text:h text:outline-level=\"1\">Introduction</text:h>"
      "<text:p text:style-name=\"Standard\">Plain body.</text:p>"
      "<text:p text:style-name=\"Quotations\">Quoted by style.</text:p>"
      "<text:p text:style-name=\"P1\">Quoted by automatic style.</text:p>"
      "<text:p text:style-name=\"P2\">Indented both sides.</text:p>"
      "<text:p text:style-name=\"P3\">Indented one side.</text:p>"
      "<text:p text:style-name=\"Heading_20_2\">Works Cited</text:p>"
      "</office:text></office:body></office:document-content>";
  const auto path = folder.Write(
      "doc.odt", test::BuildZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                 {"content.xml", content}}));
  const ImportResult result = ImportDocument(path);
  ASSERT_TRUE(result.Ok()) << result.Message;
  const ImportedDocument& document = result.Value;
  EXPECT_EQ(ToUtf8(document.Text),
            "Introduction\nPlain body.\nQuoted by style.\nQuoted by automatic style.\nIndented "
            "both sides.\nIndented one side.\nWorks Cited");
  EXPECT_EQ(Pieces(document, document.Quotations),
            (std::vector<std::string>{"Quoted by style.", "Quoted by automatic style.",
                                      "Indented both sides."}));
  EXPECT_EQ(Pieces(document, document.Headings),
            (std::vector<std::string>{"Introduction", "Works Cited"}));
}

// Lines that look like a heading or a quote still give no ranges in plain text.
TEST(DocumentStructure, PlainTextHasNone) {
  test::TempFolder folder;
  const ImportResult result = ImportDocument(folder.Write("a.txt", "References\n> quoted\n"));
  ASSERT_TRUE(result.Ok());
  EXPECT_TRUE(result.Value.Quotations.empty());
  EXPECT_TRUE(result.Value.Headings.empty());
}

// Cutting document.xml to half its length plus 20 characters leaves the XML unclosed. The failure
// must name that part of the package.
TEST(DocumentStructure, TruncatedDocxWithStylesFailsNamingThePart) {
  test::TempFolder folder;
  const std::string xml = test::DocxXml(
      "<w:p><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr><w:r><w:t>Quoted</w:t></w:r></w:p>");
  const auto path = folder.Write(
      "cut.docx", test::BuildZip({{"word/document.xml", xml.substr(0, xml.size() / 2 + 20)}}));
  const ImportResult result = ImportDocument(path);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find("word/document.xml"), std::string::npos) << result.Message;
}

// Random markup, broken nesting and binary bytes: a page is read or refused, and every range it
// gives lies inside its text.
TEST(DocumentStructure, RandomAndBinaryPagesGiveRangesInsideTheText) {
  // A fixed seed keeps each random page reproducible.
  std::mt19937 rng(2026);
  const std::vector<std::string> pieces = {
      "<blockquote>", "</blockquote>",    "<h1>", "</h1>", "<h3>",        "<p>", "text ",
      "\n",           "<title>T</title>", "</p>", "<br>",  "\xFF\xFE\x00"};
  for (int round = 0; round < 300; ++round) {
    // Half the pages start with html and body tags, and half start bare.
    std::string page = round % 2 == 0 ? "<html><body>" : "";
    const int count = static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) {
      // One piece in five is a single random byte, so NUL and high bytes land anywhere in the
      // markup.
      page += rng() % 5 == 0 ? std::string(1, static_cast<char>(rng() % 256))
                             : pieces[rng() % pieces.size()];
    }
    const auto read = ReadWebPageDocument(page);
    // A refusal is acceptable; only pages that are read must keep their ranges inside the text.
    if (read.Ok()) ExpectInside(read.Value);
  }
  // Deep nesting of quotations is refused before parsing, as every deep page is.
  std::string deep;
  // 100000 unclosed blockquotes must be refused rather than parsed.
  for (int i = 0; i < 100000; ++i) deep += "<blockquote>";
  EXPECT_FALSE(ReadWebPageDocument("<html><body>" + deep).Ok());
}

}  // namespace
}  // namespace vellora
