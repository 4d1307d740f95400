// The web page as text: header, table, marks and escaping, without a browser.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <QDate>

#include "Comparison.h"
#include "HtmlReport.h"
#include "ReportFixture.h"
#include "UCompare.h"

using namespace std::string_literals;

namespace vellora::test {
namespace {

const std::u16string kText1 =
    u"The quick brown fox jumps over the lazy dog. Alpha beta gamma delta epsilon.\n\n"
    u"Something entirely different here now. Zeta eta theta iota kappa lambda.";
const std::u16string kText2 =
    u"Zeta eta theta iota kappa lambda. New words appear. The quick brown fox jumps over the "
    u"lazy dog.\nMore unrelated content follows.";

// The gap defaults to 0 words, and the unit is always words.
ComparisonSettings Anywhere(int minimum, int gap = 0) {
  return {MatchMode::Anywhere, minimum, Unit::Words, gap};
}

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

// The header must show the brand and version, both source names, the settings, each article's
// counts, both shares and the block count.
TEST(HtmlReport, HeaderNamesBrandVersionSourcesSettingsCountsAndBothShares) {
  ComparisonReport report = MakeReport(kText1, kText2, Anywhere(3), u"Brief A.txt", u"Brief B.txt");
  report.Brand = "Acme Checker";
  const std::string page = RenderHtmlReport(report);
  ASSERT_FALSE(report.Outcome.Blocks.empty());
  EXPECT_NE(page.find("<h1>Acme Checker 2.0"), std::string::npos);
  EXPECT_NE(page.find("2026-12-09 21:45"), std::string::npos);
  EXPECT_NE(page.find("Brief A.txt"), std::string::npos);
  EXPECT_NE(page.find("Brief B.txt"), std::string::npos);
  EXPECT_NE(page.find("<dd>Anywhere</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dd>3 words</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dd>0 words</dd>"), std::string::npos);  // the gap
  // kText1 has 9 + 5 + 5 + 6 = 25 words.
  EXPECT_EQ(report.Article1.Words.Count(), 25);
  EXPECT_NE(
      page.find("<dd>25 words, " + std::to_string(report.Article1.Sentences) + " sentences, " +
                std::to_string(report.Article1.Paragraphs) + " paragraphs</dd>"),
      std::string::npos);
  EXPECT_NE(page.find(ShareText(report.Outcome.Share)), std::string::npos);
  EXPECT_NE(page.find(ShareText(report.Outcome.Share1)), std::string::npos);
  EXPECT_NE(page.find("<dt>Blocks</dt><dd>" + std::to_string(report.Outcome.Blocks.size())),
            std::string::npos);
  // report.Keyword is left unset here, so no keyword row may appear.
  EXPECT_EQ(page.find("Keyword"), std::string::npos);  // not calculated
}

// 1 of 3 is 33.333 %, shown whole as 33 and to two places as 33.33. For 2 of 3 both forms round
// up: 67 and 66.67.
TEST(HtmlReport, ShareShowsWholeNumberAndTwoDecimals) {
  DuplicateShare share = ComputeDuplicateShare(1, 3);
  EXPECT_EQ(ShareText(share), "33 % (33.33 %)");
  share = ComputeDuplicateShare(2, 3);
  EXPECT_EQ(ShareText(share), "67 % (66.67 %)");
}

TEST(HtmlReport, KeywordDensityAppearsWhenCalculated) {
  ComparisonReport report = MakeReport(kText1, kText2, Anywhere(3));
  // A density of 4.5 is padded to 4.50 and 7.126 is rounded to 7.13. The keyword's angle brackets
  // are escaped.
  report.Keyword = ReportKeyword{u"quick <brown>", {1, 4.5}, {2, 7.126}};
  const std::string page = RenderHtmlReport(report);
  EXPECT_NE(page.find("quick &lt;brown&gt;"), std::string::npos);
  EXPECT_NE(page.find("1 occurrences, density 4.50 %"), std::string::npos);
  EXPECT_NE(page.find("2 occurrences, density 7.13 %"), std::string::npos);
}

TEST(HtmlReport, EveryBlockHasOneIdPerSideAndLinksToItsPartner) {
  // The texts share the nine-word fox sentence and the six-word Zeta sentence, each above the
  // minimum of three, so two blocks.
  const ComparisonReport report = MakeReport(kText1, kText2, Anywhere(3));
  const std::string page = RenderHtmlReport(report);
  ASSERT_EQ(report.Outcome.Blocks.size(), 2u);
  for (std::size_t b = 1; b <= report.Outcome.Blocks.size(); ++b) {
    const std::string n = std::to_string(b);
    EXPECT_EQ(Count(page, "id=\"a1-b" + n + "\""), 1u) << n;
    EXPECT_EQ(Count(page, "id=\"a2-b" + n + "\""), 1u) << n;
    // One link from the partner's mark and one from the table, for each side.
    EXPECT_EQ(Count(page, "href=\"#a1-b" + n + "\""), 2u) << n;
    EXPECT_EQ(Count(page, "href=\"#a2-b" + n + "\""), 2u) << n;
  }
}

TEST(HtmlReport, MarkedRunsCoverExactlyTheColouredWords) {
  const ComparisonReport report = MakeReport(kText1, kText2, Anywhere(3));
  const std::string page = RenderHtmlReport(report);
  // The Zeta sentence, which comes first in Article 2, is block 1; the fox sentence is block 2.
  // Each mark links to the same block on the other side.
  EXPECT_NE(page.find("<a href=\"#a2-b2\">The quick brown fox jumps over the lazy dog</a></mark>"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"#a1-b1\">Zeta eta theta iota kappa lambda</a></mark>"),
            std::string::npos);
  EXPECT_NE(page.find("background:" + CssColor(report.Outcome.Blocks[0].Color)), std::string::npos);
  EXPECT_NE(page.find("background:" + CssColor(report.Outcome.Blocks[1].Color)), std::string::npos);
}

TEST(HtmlReport, RunsPieceTogetherTheWholeText) {
  const ComparisonReport report = MakeReport(kText1, kText2, Anywhere(2));
  for (const ReportArticle* article : {&report.Article1, &report.Article2}) {
    const int side = article == &report.Article1 ? 1 : 2;
    // The runs must tile the text: each starts where the last ended, none is empty, and the last
    // ends at Text.size().
    const std::vector<ReportRun> runs = SplitIntoRuns(*article, report.Outcome.Blocks, side);
    std::int32_t at = 0;
    for (const ReportRun& run : runs) {
      EXPECT_EQ(run.Begin, at);
      EXPECT_LT(run.Begin, run.End);
      at = run.End;
    }
    EXPECT_EQ(at, static_cast<std::int32_t>(article->Text.size()));
  }
}

// The texts differ only at the fifth word. With a gap of 1 the ten words form one block, but the
// gap word stays outside the marks.
TEST(HtmlReport, BlockWithAGapKeepsOneIdAndLeavesTheGapUnmarked) {
  const std::u16string a = u"one two three four five six seven eight nine ten";
  const std::u16string b = u"one two three four XX six seven eight nine ten";
  const ComparisonReport report = MakeReport(a, b, Anywhere(3, 1));
  ASSERT_EQ(report.Outcome.Blocks.size(), 1u);
  const std::string page = RenderHtmlReport(report);
  EXPECT_EQ(Count(page, "id=\"a2-b1\""), 1u);
  // The id sits on the first run only, so the second run after the gap carries none.
  EXPECT_EQ(Count(page, "id=\"a1-b1\""), 1u);
  // Two runs on each side, around the unmarked word of the gap.
  EXPECT_EQ(Count(page, "class=\"b1\""), 4u);
  EXPECT_NE(page.find("</a></mark> five <mark class=\"b1\""), std::string::npos);
  EXPECT_NE(page.find("</a></mark> XX <mark class=\"b1\""), std::string::npos);
}

// No word is shared, so there are no blocks, no marks and no table, and the share is zero; the
// article text is still shown.
TEST(HtmlReport, EmptyComparisonSaysNoSharedPassagesAndMarksNothing) {
  const ComparisonReport report =
      MakeReport(u"alpha beta gamma", u"delta epsilon zeta", Anywhere(2));
  ASSERT_TRUE(report.Outcome.Compared);
  ASSERT_TRUE(report.Outcome.Blocks.empty());
  const std::string page = RenderHtmlReport(report);
  EXPECT_NE(page.find("No shared passages."), std::string::npos);
  EXPECT_EQ(page.find("<mark"), std::string::npos);
  EXPECT_EQ(page.find("<table"), std::string::npos);
  EXPECT_NE(page.find("0 % (0.00 %)"), std::string::npos);
  EXPECT_NE(page.find("alpha beta gamma"), std::string::npos);
}

TEST(HtmlReport, BlankArticleIsReportedAsNotCompared) {
  // Article 1 holds only blanks and a newline, so the comparison is not run.
  const ComparisonReport report = MakeReport(u"  \n ", u"delta epsilon", Anywhere(2));
  ASSERT_FALSE(report.Outcome.Compared);
  const std::string page = RenderHtmlReport(report);
  EXPECT_NE(page.find("not compared: an article is blank"), std::string::npos);
}

TEST(HtmlReport, PageIsSelfContained) {
  const std::string page = RenderHtmlReport(MakeReport(kText1, kText2, Anywhere(3)));
  // rfind with position 0 is true only when the page starts with the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // "http" would catch any absolute address, and the other entries catch scripts, stylesheets,
  // images and CSS fetches.
  for (const char* external : {"<script", "<link", "<img", "src=", "url(", "@import", "http"}) {
    EXPECT_EQ(page.find(external), std::string::npos) << external;
  }
  EXPECT_NE(page.find("@media print"), std::string::npos);
  // print-color-adjust:exact asks the browser to print the block colours as they are on screen.
  EXPECT_NE(page.find("print-color-adjust:exact"), std::string::npos);
}

struct EscapeCase {
  std::u16string Text;
  std::string Html;
};

TEST(HtmlReport, EscapesEveryCharacterThatCouldBeMarkup) {
  // &, <, >, and both quote kinds become entities, while newline and tab are kept. Other control
  // characters become hex character references. NUL and unpaired surrogates become the same
  // three-byte replacement, and everything else is written as UTF-8. The s suffix keeps the
  // embedded NUL, and the literal after "\x9F" is split because "e" is a hex digit.
  const EscapeCase cases[] = {
      {u"a & b", "a &amp; b"},
      {u"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
      {u"\"q\" 'r'", "&quot;q&quot; &#39;r&#39;"},
      {u"</body></html>", "&lt;/body&gt;&lt;/html&gt;"},
      {u"&amp;", "&amp;amp;"},
      {u"line\nnext\ttab", "line\nnext\ttab"},
      {u"bell\x07", "bell&#x7;"},
      {u"nul\x00x"s, "nul\xEF\xBF\xBDx"},
      {u"c1\x85", "c1&#x85;"},
      {u"Gr\u00FC\u00DFe \u20AC",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
      {u"x" + std::u16string(1, char16_t(0xDC00)), "x\xEF\xBF\xBD"},
  };
  for (const EscapeCase& c : cases) {
    std::string out;
    AppendEscapedHtml(out, c.Text);
    EXPECT_EQ(out, c.Html);
  }
}

TEST(HtmlReport, ArticleMarkupAndSourceNamesAreEscaped) {
  const std::u16string hostile = u"<script>alert(1)</script> & \"x\" </body> tail words here";
  const ComparisonReport report =
      MakeReport(hostile, hostile, Anywhere(2), u"<b>evil</b>.txt", u"a&b.txt");
  const std::string page = RenderHtmlReport(report);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>evil"), std::string::npos);
  EXPECT_EQ(Count(page, "</body>"), 1u);
  EXPECT_NE(page.find("&lt;b&gt;evil&lt;/b&gt;.txt"), std::string::npos);
  EXPECT_NE(page.find("a&amp;b.txt"), std::string::npos);
}

// MakeComparisonReport stamps DateTime, and its first ten characters must be today's ISO date.
TEST(HtmlReport, MadeReportIsStampedWithTheTimeNow) {
  Article article1 = MakeArticle(u"a b c");
  Article article2 = MakeArticle(u"a b c");
  const CompareOutcome outcome = Compare(article1, article2, {});
  const ComparisonReport report =
      MakeComparisonReport(u"Article 1", article1, u"Article 2", article2, outcome);
  EXPECT_EQ(report.DateTime.substr(0, 10),
            QDate::currentDate().toString(Qt::ISODate).toStdString());
  EXPECT_EQ(report.Article1.Words.Count(), 3);
  EXPECT_EQ(report.Article2.Source, u"Article 2");
  EXPECT_EQ(report.Outcome.Blocks.size(), outcome.Blocks.size());
}

TEST(HtmlReport, BrandNameFallsBackToVellora) {
  // An empty brand gives the default name, and a default-built report already carries it.
  EXPECT_EQ(ReportBrandName(""), "Vellora");
  EXPECT_EQ(ReportBrandName("Acme"), "Acme");
  EXPECT_EQ(ComparisonReport().Brand, "Vellora");
}

TEST(HtmlReport, CssColourReadsTheWordListByteOrder) {
  // The low byte is read as red, so 0x0000FF gives #FF0000 and 0x008080 gives #808000.
  EXPECT_EQ(CssColor(0xFFFF00), "#00FFFF");  // aqua
  EXPECT_EQ(CssColor(0x0000FF), "#FF0000");  // red
  EXPECT_EQ(CssColor(0x008080), "#808000");  // olive
}

}  // namespace
}  // namespace vellora::test

namespace vellora::test {
namespace {

// A passage of Article 1 copied twice into Article 2 gives two blocks over the same words of
// Article 1, where the later block's colour wins: the earlier block still has its place there,
// and every link of the page, from the table and from Article 2, lands on an element.
TEST(HtmlReport, ABlockRecolouredByALaterOneStillHasItsTargetInArticleOne) {
  const std::u16string passage = u"Seven words that are copied twice here";
  const std::u16string text1 = u"Opening words. " + passage + u". Closing words of the first.";
  const std::u16string text2 =
      passage + u". Other material in between the copies. " + passage + u". End.";
  const ComparisonReport report = MakeReport(text1, text2, Anywhere(3));
  // Two copies in Article 2 give at least two blocks over the same Article 1 words.
  ASSERT_GE(report.Outcome.Blocks.size(), 2u);
  const std::string page = RenderHtmlReport(report);
  for (std::size_t b = 1; b <= report.Outcome.Blocks.size(); ++b) {
    const std::string n = std::to_string(b);
    EXPECT_EQ(Count(page, "id=\"a1-b" + n + "\""), 1u) << n;
    EXPECT_EQ(Count(page, "id=\"a2-b" + n + "\""), 1u) << n;
    // Each block must still be linked to its Article 1 id at least once, even after its colour has
    // been covered.
    EXPECT_GE(Count(page, "href=\"#a1-b" + n + "\""), 1u) << n;
  }
  // Every in-page link is collected, and each target id must occur exactly once.
  const std::regex link("href=\"#(a[12]-b[0-9]+)\"");
  std::size_t links = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
       ++it, ++links) {
    EXPECT_EQ(Count(page, "id=\"" + (*it)[1].str() + "\""), 1u) << (*it)[1].str();
  }
  // At least two links per block are expected: one from the table and one from the partner's mark.
  EXPECT_GE(links, 2 * report.Outcome.Blocks.size());
  // Each Article 1 target stands right before the block's first word there.
  for (std::size_t b = 0; b < report.Outcome.Blocks.size(); ++b) {
    const std::string id = "id=\"a1-b" + std::to_string(b + 1) + "\"";
    const std::size_t at = page.find(id);
    ASSERT_NE(at, std::string::npos);
    // textAt is just past the end of the tag that holds the id. Tags are stripped from the next
    // 200 characters to get the visible text.
    const std::size_t textAt = page.find('>', at) + 1;
    const std::string after =
        std::regex_replace(page.substr(textAt, 200), std::regex("<[^>]*>"), "");
    EXPECT_EQ(after.rfind("Seven words", 0), 0u) << b << ": " << after;
  }
}

}  // namespace
}  // namespace vellora::test
