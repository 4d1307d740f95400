// Web pages as articles: the readable text of pages of our own making, their character sets, the
// routes that lead to the page reader, and pages refused for their size or nesting.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DocumentImport.h"
#include "ImportLimits.h"
#include "ImportTestFiles.h"
#include "PageCharset.h"
#include "PageNesting.h"
#include "UPlainText.h"
#include "WebPage.h"

namespace vellora {
namespace {

using test::ReadBytes;
using test::SamplePath;

// Sample pages sit beside the import samples. lexically_normal removes the ".." segment from the
// path.
std::filesystem::path PagePath(const std::string& name) {
  return SamplePath("../pages/" + name).lexically_normal();
}

// Records a failed outcome without stopping the test, then converts Value anyway.
std::string Utf8Of(const ReadOutcome<std::u16string>& outcome) {
  EXPECT_TRUE(outcome.Ok()) << outcome.Message;
  return ToUtf8(outcome.Value);
}

// An empty httpCharset means no charset came from an HTTP header.
std::string ReadPage(std::string_view html, std::string_view httpCharset = {}) {
  return Utf8Of(ReadWebPage(html, httpCharset));
}

// The expected text pins down which parts of the saved page are kept and where each line break
// falls.
TEST(WebPageText, SavedNewsPageGivesOnlyItsMainContentLineByLine) {
  const std::string text = Utf8Of(ReadWebPage(ReadBytes(PagePath("news-article.html"))));
  EXPECT_EQ(text,
            "Growing Tomatoes & Herbs\n"
            "Every gardener knows that tomatoes need sun. They also need water.\n"
            "Caf\u00e9 owners grow basil <indoors> \u2014 \u263a it works.\n"
            "A second line.\n"
            "A div with text.\n"
            "Nested div text.\n"
            "First item\n"
            "Second item\n"
            "Plant Water\n"
            "Tomato Daily\n"
            "Basil Weekly");
}

// None of these may appear. The tab entry checks that runs of whitespace are collapsed outside
// pre.
TEST(WebPageText, MenusScriptsBannersCommentsAndTemplatesStayOut) {
  const std::string text = Utf8Of(ReadWebPage(ReadBytes(PagePath("news-article.html"))));
  for (const char* absent :
       {"Subscribe", "Home", "Contact", "tracker", "font-family", "comment", "Template text",
        "cookies", "Accept", "Copyright", "Privacy", "Hidden paragraph", "Screen readers",
        "JavaScript", "email", "Sign up", "late script", "changed", "\t"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

// Inline elements add no space at their edges, so "gar<em>den</em>er" stays one word.
TEST(WebPageText, WordSplitByInlineTagsStaysOneWord) {
  EXPECT_EQ(ReadPage("<p>gar<em>den</em>er <a href=x>wo</a><span>rk</span></p>"), "gardener work");
}

struct PageCase {
  const char* name;
  const char* html;
  const char* text;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadablePages : public ::testing::TestWithParam<PageCase> {};

// Each row gives a page and the exact text a reader should get from it.
TEST_P(ReadablePages, GiveTheTextAReaderSees) {
  EXPECT_EQ(ReadPage(GetParam().html), GetParam().text) << GetParam().html;
}

// Block elements start lines. Whitespace runs, including non-breaking spaces, collapse to one
// space. Cells in a row are joined by a space and rows by a line break. A visible main element
// replaces the rest of the page. The title, with its spaces collapsed ("My  Page" to "My Page"),
// comes first unless the content already begins with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadablePages,
    ::testing::Values(
        PageCase{"HeadingsAndParagraphsStartLines", "<h1>Head</h1><p>One</p><p>Two</p>",
                 "Head\nOne\nTwo"},
        PageCase{"BreakStartsALine", "<p>one<br>two<br/><br>three</p>", "one\ntwo\nthree"},
        PageCase{"SpacesAndLineBreaksCollapse", "<p>  a \n\n b\t\tc  </p>", "a b c"},
        PageCase{"NonBreakingSpaceSeparatesWords", "<p>a&nbsp;&nbsp;b</p>", "a b"},
        PageCase{"TableCellsJoinedBySpaceRowsByLines",
                 "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
                 "a b\nc d"},
        PageCase{"EmptyCellsAddNoSpaces", "<table><tr><td></td><td>x</td><td></td></tr></table>",
                 "x"},
        PageCase{"EntitiesDecoded",
                 "<p>&lt;a&gt; &amp; &quot;b&quot; &eacute; &#233; &#xE9; &copy</p>",
                 "<a> & \"b\" \u00e9 \u00e9 \u00e9 \u00a9"},
        PageCase{"PreKeepsItsLines", "<pre>line one\n  line two\n\nline\tthree</pre>",
                 "line one\nline two\nline three"},
        PageCase{"MainWinsOverTheRest", "<div>menu</div><main><p>content</p></main><div>x</div>",
                 "content"},
        PageCase{"HiddenMainIsPassedOver", "<main hidden>gone</main><p>kept</p>", "kept"},
        PageCase{"InlineStyleDisplayNoneIsHidden",
                 "<p>shown</p><div style=\"display: none\">gone</div>", "shown"},
        PageCase{"ClosedDialogIsHidden", "<dialog>gone</dialog><dialog open>shown</dialog>",
                 "shown"},
        PageCase{"SvgLabelsStayOut", "<p>a</p><svg><text>label</text></svg><p>b</p>", "a\nb"},
        PageCase{"TitleFirstWhenContentDoesNotBeginWithIt",
                 "<title>My  Page</title><h1>Other heading</h1>", "My Page\nOther heading"},
        PageCase{"TitleNotRepeatedWhenContentBeginsWithIt",
                 "<title>My Page</title><h1>My Page</h1><p>x</p>", "My Page\nx"},
        PageCase{"TitleAloneWhenNoContent", "<title>Only title</title>", "Only title"},
        PageCase{"EmptyPageGivesNoText", "", ""},
        PageCase{"TextOnlyPage", "just words", "just words"},
        // Control characters become replacement characters, as the parser's rules say.
        PageCase{"BinaryNoiseGivesSomeTextWithoutFailing", "\x01\x02<\x03>\xff\xfe<p",
                 "\ufffd\ufffd<\ufffd>\u00ff\u00fe"}));

// The expected lines follow the tree a browser builds for misnested and unclosed tags, not the
// literal order of the tags.
TEST(WebPageText, MisnestedAndUnclosedTagsReadAsABrowserBuildsThem) {
  EXPECT_EQ(Utf8Of(ReadWebPage(ReadBytes(PagePath("misnested.html")))),
            "Broken markup\n"
            "One bold both italic plain\n"
            "Two paragraphs without end tags\n"
            "alpha\nbeta\ngamma\n"
            "cell one cell two\ncell three\n"
            "Unclosed div and span\n"
            "Inside after a stray end tag");
}

// A single article becomes the whole content. With two articles, neither is chosen, so the body,
// banner included, is kept.
TEST(WebPageText, OnlyArticleIsTakenButTwoArticlesKeepTheBody) {
  EXPECT_EQ(Utf8Of(ReadWebPage(ReadBytes(PagePath("one-article.html")))),
            "Single post\nThe only post\nIts body.");
  EXPECT_EQ(Utf8Of(ReadWebPage(ReadBytes(PagePath("two-articles.html")))),
            "Blog\nSite banner text\nFirst post\nFirst body.\nSecond post\nSecond body.");
}

// ---- Character sets ------------------------------------------------------------------------

TEST(WebPageCharset, MetaWindows1252PageDecodesItsBytes) {
  // The page declares its own charset in a meta tag, and that decides the decoding.
  EXPECT_EQ(Utf8Of(ReadWebPage(ReadBytes(PagePath("windows-1252.html")))),
            "Price list\nThe price is 5 \u20ac, caf\u00e9 cr\u00e8me \u201cquoted\u201d.");
}

// bytes is a std::string, so UTF-16 rows can hold NUL bytes.
struct CharsetCase {
  const char* name;
  std::string bytes;
  const char* httpCharset;
  const char* charset;  // what DecodePageBytes settles on
  const char* text;     // the page's readable text
};

void PrintTo(const CharsetCase& c, std::ostream* os) {
  *os << c.name;
}

class CharsetOrder : public ::testing::TestWithParam<CharsetCase> {};

// Checks both the charset name that DecodePageBytes chooses and the text that results from it.
TEST_P(CharsetOrder, BomThenHttpThenMetaThenUtf8ThenWindows1252) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(DecodePageBytes(c.bytes, c.httpCharset).Charset, c.charset);
  EXPECT_EQ(ReadPage(c.bytes, c.httpCharset), c.text);
}

// An iso-8859-1 label is read as windows-1252, so 0x80 gives the euro sign, as the expected text
// shows.
const std::string kLatin1Meta = "<meta charset=\"iso-8859-1\"><p>\x80\xe9</p>";

// An unknown HTTP label is passed over in favour of the meta tag. A meta label of utf-16 on 8-bit
// bytes means UTF-8. A meta tag inside a comment is ignored. Bytes that are not valid UTF-8 and
// have no declaration fall back to windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetOrder,
    ::testing::Values(
        CharsetCase{"Utf8BomBeatsHttpAndMeta", "\xEF\xBB\xBF<meta charset=windows-1252><p>\xC3\xA9",
                    "iso-8859-2", "UTF-8", "\u00e9"},
        CharsetCase{"Utf16LeBom", std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "", "UTF-16LE",
                    "\u00e9"},
        CharsetCase{"Utf16BeBom", std::string("\xFE\xFF\0<\0p\0>\0\xE9", 10), "", "UTF-16BE",
                    "\u00e9"},
        CharsetCase{"HttpCharsetBeatsMeta", "<meta charset=utf-8><p>\xE9", "windows-1252",
                    "windows-1252", "\u00e9"},
        CharsetCase{"HttpCharsetOtherCodePage", "<p>\xB1", "iso-8859-2", "iso-8859-2", "\u0105"},
        CharsetCase{"UnknownHttpCharsetFallsThroughToMeta", "<meta charset=windows-1251><p>\xC0",
                    "no-such-charset", "windows-1251", "\u0410"},
        CharsetCase{"MetaCharset", "<meta charset='windows-1251'><p>\xC0", "", "windows-1251",
                    "\u0410"},
        CharsetCase{"MetaHttpEquiv",
                    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                    "<p>\xC0",
                    "", "windows-1251", "\u0410"},
        CharsetCase{"Latin1LabelMeansWindows1252", kLatin1Meta, "", "windows-1252", "\u20ac\u00e9"},
        CharsetCase{"MetaUtf16MeansUtf8", "<meta charset=utf-16><p>\xC3\xA9", "", "UTF-8",
                    "\u00e9"},
        CharsetCase{"MetaInsideCommentIgnored", "<!-- <meta charset=windows-1251> --><p>\xC3\xA9",
                    "", "UTF-8", "\u00e9"},
        CharsetCase{"ValidUtf8WithoutDeclaration", "<p>\xC3\xA9\xE2\x82\xAC", "", "UTF-8",
                    "\u00e9\u20ac"},
        CharsetCase{"InvalidUtf8IsWindows1252", "<p>\xE9\x80", "", "windows-1252",
                    "\u00e9\u20ac"}));

// The label is lower-cased and its quotes are removed. A missing or empty parameter gives an empty
// string.
TEST(WebPageCharset, ContentTypeCharsetParameter) {
  EXPECT_EQ(CharsetFromContentType("text/html; charset=UTF-8"), "utf-8");
  EXPECT_EQ(CharsetFromContentType("text/html;charset=\"ISO-8859-2\""), "iso-8859-2");
  EXPECT_EQ(CharsetFromContentType("text/html"), "");
  EXPECT_EQ(CharsetFromContentType("text/html; charset="), "");
}

// Only the first 1024 bytes are searched. An 1100-byte comment pushes the meta tag past that
// point. A found label is lower-cased, so KOI8-R gives koi8-r.
TEST(WebPageCharset, MetaBeyondTheFirst1024BytesIsNotSeen) {
  const std::string page = "<!--" + std::string(1100, 'x') + "--><meta charset=windows-1251>";
  EXPECT_EQ(FindMetaCharset(page), "");
  EXPECT_EQ(FindMetaCharset("<html><head><meta charset=KOI8-R>"), "koi8-r");
}

// ---- Routes ----------------------------------------------------------------------------------

TEST(WebPageRoutes, PageExtensionsReadAsPagesOnBothRoutes) {
  // Page extensions lead to the page reader in any letter case. This holds even when ".doc" in the
  // path picks the Word route, as in "my.docs/" and "e.doc.htm". The nav menu is dropped.
  test::TempFolder folder;
  const std::string page = "<html><body><nav>menu</nav><p>Article text</p></body></html>";
  for (const char* name : {"a.html", "b.HTM", "c.xhtml", "my.docs/d.html", "e.doc.htm"}) {
    const auto path = folder.Write(name, page);
    const ImportResult result = ImportDocument(path);
    ASSERT_TRUE(result.Ok()) << name << ": " << result.Message;
    EXPECT_EQ(ToUtf8(result.Value.Text), "Article text") << name;
  }
  EXPECT_EQ(RouteForPath(folder / "my.docs/d.html"), ImportRoute::Word);
}

TEST(WebPageRoutes, ContentThatStartsLikeAPageIsSniffedOnThePlainRoute) {
  test::TempFolder folder;
  // A BOM and a leading comment may come before the doctype and the content is still sniffed as a
  // page, whatever the .txt name.
  const auto saved = folder.Write("saved.txt",
                                  "\xEF\xBB\xBF<!-- saved from url=(0014)about:internet -->\n"
                                  "<!DOCTYPE html><p>Sniffed <b>page</b></p>");
  ImportResult result = ImportDocument(saved);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "Sniffed page");

  // Sniffing ignores leading spaces and letter case, and works under an unknown extension.
  const auto html = folder.Write("page.php", "  <HTML lang=en><p>x &amp; y");
  result = ImportDocument(html);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "x & y");

  // Markup that does not open the file leaves a text file as it is.
  const std::string notes = "Notes about <html> tags &amp; entities\n<p>kept</p>";
  result = ImportDocument(folder.Write("notes.txt", notes));
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), notes);
  // "<htmlx" is not the html tag, so this file stays plain text.
  result = ImportDocument(folder.Write("htmlish.txt", "<htmlx> not a page"));
  EXPECT_EQ(ToUtf8(result.Value.Text), "<htmlx> not a page");
}

struct SniffCase {
  std::string bytes;
  bool page;
};

class PageSniffing : public ::testing::TestWithParam<SniffCase> {};

// Compares the sniffer's answer with the row's expected answer for the opening bytes.
TEST_P(PageSniffing, RecognisesTheOpeningOfAPage) {
  EXPECT_EQ(LooksLikeWebPage(GetParam().bytes), GetParam().page) << GetParam().bytes;
}

// A UTF-16LE BOM followed by "<html>" is recognised. An unterminated comment, a bare head tag,
// text before the tag, RTF and a doctype without "html" are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageSniffing,
    ::testing::Values(SniffCase{"<!DOCTYPE html>", true}, SniffCase{"<!doctype  HTML PUBLIC", true},
                      SniffCase{"\n\t<html>", true}, SniffCase{"<html", true},
                      SniffCase{std::string("\xFF\xFE<\0h\0t\0m\0l\0>\0", 14), true},
                      SniffCase{"<!-- c --><html lang=x>", true}, SniffCase{"<!-- open", false},
                      SniffCase{"<!DOCTYPE htmlx>", false}, SniffCase{"<head>", false},
                      SniffCase{"text <html>", false}, SniffCase{"", false},
                      SniffCase{"{\\rtf1 <html>", false}, SniffCase{"<!DOCTYPE>", false}));

// ---- Refusals --------------------------------------------------------------------------------

TEST(WebPageLimits, PageOverTheSizeCapIsRefusedNamingTheCap) {
  test::TempFolder folder;
  std::string huge = "<!DOCTYPE html><p>";
  // kMaxPageBytes letters plus the prefix put the page just over the cap. The refusal names 32
  // MiB, both directly and through ImportDocument.
  huge.append(kMaxPageBytes, 'a');
  const auto outcome = ReadWebPage(huge);
  ASSERT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.Message.find("32 MiB"), std::string::npos) << outcome.Message;

  const auto path = folder.Write("huge.html", huge);
  const ImportResult result = ImportDocument(path);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find(path.string()), std::string::npos) << result.Message;
  EXPECT_NE(result.Message.find("32 MiB"), std::string::npos) << result.Message;
  // Sniffed on the plain route, the same page is read whole and then refused by the page reader.
  const ImportResult sniffed = ImportDocument(folder.Write("huge.txt", huge));
  ASSERT_FALSE(sniffed.Ok());
  EXPECT_NE(sniffed.Message.find("32 MiB"), std::string::npos) << sniffed.Message;
}

// Reserves the final size first, so the string is allocated once.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

TEST(WebPageLimits, PageWithTooManyElementsIsRefusedBeforeParsing) {
  // 4 MB of "<p>x" would make the parser build a tree of about 300 MB.
  const auto outcome = ReadWebPage(Repeat("<p>x", 1'000'001));
  ASSERT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Message, "the page has more than 1000000 elements");
  // MeasurePage counts one start tag for each void br, so 1000 of them give exactly 1000.
  EXPECT_EQ(MeasurePage(Repeat("<br>", 1000), 1000, 5000).StartTags, 1000u);
  EXPECT_TRUE(ReadWebPage(Repeat("<p>x", 20'000)).Ok());
}

TEST(WebPageLimits, DeepNestingIsRefusedBeforeParsing) {
  // Each repeat nests deeper. "<div/>" still opens a div, because HTML ignores the self-closing
  // slash on such elements. One table repeat adds three levels.
  for (const char* piece : {"<div>", "<span>", "<b>", "<table><tr><td>", "<div/>", "<ul><li>"}) {
    const std::string page = "<!DOCTYPE html><body>" + Repeat(piece, 100000);
    const auto outcome = ReadWebPage(page);
    ASSERT_FALSE(outcome.Ok()) << piece;
    EXPECT_NE(outcome.Message.find("nested more than 1000 deep"), std::string::npos)
        << outcome.Message;
  }
  test::TempFolder folder;
  // Through ImportDocument, the depth refusal also quotes the file's path.
  const auto path = folder.Write("deep.html", Repeat("<div>", 200000));
  const ImportResult result = ImportDocument(path);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Message.find(path.string()), std::string::npos) << result.Message;
}

// The depth the reader measures before parsing, stopping just past the reader's limit.
std::size_t PageDepth(std::string_view page, std::size_t limit) {
  // Passes the largest size_t as the element cap, so only the depth limit can stop the measuring.
  return MeasurePage(page, limit, static_cast<std::size_t>(-1)).Depth;
}

TEST(WebPageLimits, FormattingElementsReopenedByTheParserCountAsNesting) {
  // Each <b> left open inside a closed div is opened again inside every later div: the parser's
  // tree grows with the square of the count, so the page is refused although its tags nest 2 deep.
  std::string page = "<body>";
  // Each b carries a distinct id, so no two are identical and none is dropped by the at-most-three
  // rule.
  for (int i = 0; i < 3000; ++i) page += "<div><b id=" + std::to_string(i) + "></div>";
  EXPECT_GT(PageDepth(page, kMaxNestingDepth), kMaxNestingDepth);
  EXPECT_FALSE(ReadWebPage(page).Ok());
  // Identical ones are kept at most three times, as the parser does.
  EXPECT_LT(PageDepth(Repeat("<p><font size=2>text", 5000), kMaxNestingDepth), 10u);
}

struct NestingCase {
  const char* name;
  std::string html;
  // The highest measured depth this ordinary page may reach.
  std::size_t atMost;
};

void PrintTo(const NestingCase& c, std::ostream* os) {
  *os << c.name;
}

class OrdinaryPagesNestShallow : public ::testing::TestWithParam<NestingCase> {};

TEST_P(OrdinaryPagesNestShallow, EstimateStaysNearTheRealDepth) {
  // The estimate must stay near the real depth for ordinary pages, and each page must still read.
  EXPECT_LE(PageDepth(GetParam().html, kMaxNestingDepth), GetParam().atMost);
  EXPECT_TRUE(ReadWebPage(GetParam().html).Ok());
}

// Implied end tags close the previous p, li, dt, dd, td, tr and option, so 5000 of them stay
// shallow. Script and comment content is text. Void and self-closed svg elements do not nest.
// Deep900 allows a few levels above its 900 divs.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrdinaryPagesNestShallow,
    ::testing::Values(
        NestingCase{"UnclosedParagraphs", Repeat("<p>text", 5000), 6},
        NestingCase{"UnclosedListItems", "<ul>" + Repeat("<li>item", 5000), 7},
        NestingCase{"UnclosedDefinitions", "<dl>" + Repeat("<dt>a<dd>b", 5000), 7},
        NestingCase{"UnclosedCellsAndRows", "<table>" + Repeat("<tr><td>a<td>b", 5000), 9},
        NestingCase{"UnclosedOptions", "<select>" + Repeat("<option>a", 5000), 7},
        NestingCase{"SelfClosedSvgShapes", "<svg>" + Repeat("<path d='M0'/>", 5000) + "</svg>", 6},
        NestingCase{"ScriptHoldingTags", "<script>" + Repeat("<div>", 5000) + "</script>", 5},
        NestingCase{"CommentHoldingTags", "<!--" + Repeat("<div>", 5000) + "-->", 4},
        NestingCase{"VoidElements", Repeat("<br><img src=x><input>", 5000), 4},
        NestingCase{"ClosedDivs", Repeat("<div><span>x</span></div>", 5000), 6},
        NestingCase{"QuotedGreaterThan", Repeat("<div title='>'></div>", 5000), 5},
        NestingCase{"Deep900", Repeat("<div>", 900), 904}));

// Both cases follow HTML tokeniser rules, so the estimate counts the tags a parser would really
// turn into elements.
TEST(WebPageLimits, TagsInsideSvgTitleCountAsNesting) {
  // In svg a <title> holds markup, so tags inside it are elements.
  EXPECT_GT(PageDepth("<svg><title>" + Repeat("<g>", 2000), kMaxNestingDepth), kMaxNestingDepth);
  // A script's "</script>" inside "<!--<script>" does not end it; the tags after it are text.
  EXPECT_LE(PageDepth("<script><!--<script></script>" + Repeat("<div>", 2000) + "--></script>",
                      kMaxNestingDepth),
            5u);
}

// ---- Cross-check with a real browser -----------------------------------------------------------

// The DOM chromium builds for a page, serialised; empty when chromium cannot run here.
std::string ChromiumDom(const std::filesystem::path& page) {
  // Runs the browser headless through the shell, with the page path inside single quotes. Error
  // output is discarded, and the serialised DOM is read from the pipe.
  const std::string command = "chromium --headless --no-sandbox --disable-gpu --dump-dom 'file://" +
                              page.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string dom;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) dom.append(buffer, got);
  // The exit status is not checked. An empty result is what tells the caller that the browser did
  // not run.
  pclose(pipe);
  return dom;
}

TEST(WebPageBrowserCheck, OurReadingMatchesTheTreeChromiumBuilds) {
  // The test is skipped, not failed, when the browser is absent.
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed: the browser check is skipped";
  test::TempFolder folder;
  for (const char* name : {"misnested.html", "one-article.html", "windows-1252.html"}) {
    // A script-free copy, so that the browser's tree is the parser's tree.
    const auto copy = folder.Write(name, ReadBytes(PagePath(name)));
    // The browser's serialised DOM is read again as a page and must give the same text as reading
    // the original bytes.
    const std::string dom = ChromiumDom(copy);
    if (dom.empty()) GTEST_SKIP() << "chromium did not run: the browser check is skipped";
    // The dumped DOM is serialised as UTF-8 whatever the page's own charset was.
    EXPECT_EQ(ReadPage(dom, "utf-8"), Utf8Of(ReadWebPage(ReadBytes(copy)))) << name;
  }
}

}  // namespace
}  // namespace vellora
