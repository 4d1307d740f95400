// Reports of comparisons that left passages out: the header says how much was quoted and how
// many shared words were not counted, the left-out passages are listed apart with their reason,
// and the PDF says the same.
#include <gtest/gtest.h>

#include <QString>

#include "HtmlReport.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "TempFolder.h"

namespace vellora::test {
namespace {

const std::u16string kCopied =
    u"the river carried the old mill wheel far down past the bridge of stone";
const std::u16string kMore = u"and the miller never saw his wheel again after that long wet winter";

// kCopied has 14 words and kMore 13. Article 2 adds "Quoting:" and "ends.", for 29 words in all.
// With a minimum of 8 both shared runs become blocks: the 14 quoted words are left out as
// quotation, and the 13 after the closing quote make the one counted block.
ComparisonReport QuotingReport() {
  ComparisonSettings settings{MatchMode::Anywhere, 8, Unit::Words, 0};
  settings.Exclude = DefaultExclusions();
  return MakeReport(kCopied + u" " + kMore, u"Quoting: “" + kCopied + u"” " + kMore + u" ends.",
                    settings);
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  // The search resumes one character past each hit, so overlapping hits are counted too.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

TEST(ExclusionReport, WebPageListsLeftOutPassagesApartWithTheirReason) {
  const ComparisonReport report = QuotingReport();
  ASSERT_EQ(report.Outcome.Blocks.size(), 2u);
  const std::string page = RenderHtmlReport(report);
  // page.substr(0, 4000) prints the start of the page on failure, where the header lists are
  // expected.
  EXPECT_NE(page.find("<dt>Quoted (Article 2)</dt><dd>14 of 29 words</dd>"), std::string::npos)
      << page.substr(0, 4000);
  EXPECT_NE(page.find("<dt>Not counted (Article 2)</dt><dd>14 shared words (quotation 14, "
                      "references 0, template 0)</dd>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>Blocks</dt><dd>1</dd>"), std::string::npos);
  const std::size_t counted = page.find("<section id=\"passages\">");
  const std::size_t apart = page.find("<section id=\"left-out\">");
  ASSERT_NE(counted, std::string::npos);
  ASSERT_NE(apart, std::string::npos);
  // Counted passages are listed before the left-out ones.
  EXPECT_LT(counted, apart);
  // The left-out table holds the quoted block, with its reason and the left-out colour.
  const std::string leftOut = page.substr(apart, page.find("</section>", apart) - apart);
  // Every table row starts with this cell, so counting the string counts rows.
  EXPECT_EQ(Count(leftOut, "<tr><td class=\"n\">"), 1u);
  EXPECT_NE(leftOut.find("<td>quotation</td>"), std::string::npos) << leftOut;
  EXPECT_NE(leftOut.find(CssColor(LeftOutColor)), std::string::npos) << leftOut;
  EXPECT_NE(leftOut.find("the river carried"), std::string::npos) << leftOut;
  const std::string shared = page.substr(counted, apart - counted);
  EXPECT_EQ(Count(shared, "<tr><td class=\"n\">"), 1u);
  EXPECT_NE(shared.find("and the miller"), std::string::npos) << shared;
}

// Without DefaultExclusions the curly quotes do not split the run, and all 27 shared words must
// form a single counted block. Nothing about left-out words may then be printed.
TEST(ExclusionReport, WebPageWithoutExclusionsHasNoLeftOutSection) {
  ComparisonSettings settings{MatchMode::Anywhere, 8, Unit::Words, 0};
  const ComparisonReport report =
      MakeReport(kCopied + u" " + kMore, u"Quoting: “" + kCopied + u"” " + kMore, settings);
  const std::string page = RenderHtmlReport(report);
  EXPECT_EQ(page.find("left-out"), std::string::npos);
  EXPECT_EQ(page.find("Not counted"), std::string::npos);
  EXPECT_NE(page.find("<dt>Blocks</dt><dd>1</dd>"), std::string::npos);
}

TEST(ExclusionReport, PdfSaysWhatWasLeftOut) {
  // GTEST_SKIP returns from the whole test, not only from the loop.
  for (const char* program : {"pdftotext"}) {
    if (!FindProgram(QString::fromLatin1(program))) {
      GTEST_SKIP() << program << " (poppler-utils) is not installed: the PDF is not read back";
    }
  }
  TempFolder folder;
  const QString path = QString::fromStdString((folder / "left-out.pdf").string());
  const ReportResult written = WritePdfReport(QuotingReport(), path);
  ASSERT_TRUE(written.Ok()) << written.Message;
  const ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  ASSERT_EQ(run.ExitCode, 0);
  // simplified() folds the PDF's line breaks and spacing into single spaces, so a phrase broken
  // across lines still matches.
  const QString text = QString::fromUtf8(run.Output).simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("[left out: quotation] the river carried")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("14 of 29 words"))) << text.toStdString();
}

}  // namespace
}  // namespace vellora::test
