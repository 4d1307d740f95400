// The overview of a class's pairs, written by the real program and read by a real browser
// (headless chromium): the heat map's cells agree with the pairs, every pair links to its own
// side-by-side report, similar documents sit together, the tables sort on a click, and the PDF
// is written too.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <fstream>
#include <map>
#include <set>

#include "LibraryTestText.h"
#include "TempFolder.h"
#include "ToolChild.h"

namespace vellora {
namespace {

using test::Args;
using test::Child;
using test::Concat;
using test::Join;
using test::RandomWords;
using test::ReadAll;
using test::RunTool;
using test::Slice;
using test::ToolRun;
using test::Words;

class ClassOverview : public ::testing::Test {
 protected:
  void SetUp() override {
    // Essays: a1, a2 and a3 copy long passages of each other; b1 and b2 share one passage; c1
    // to c3 share nothing. Names are given so that the clusters are not together by name.
    const Words a = RandomWords(9000, 400);
    Write("a1", Concat({Slice(a, 0, 200), RandomWords(9001, 150)}));
    Write("a2", Concat({RandomWords(9002, 100), Slice(a, 0, 180)}));
    Write("a3", Concat({Slice(a, 20, 150), RandomWords(9003, 120)}));
    const Words b = RandomWords(9100, 300);
    Write("b1", Concat({Slice(b, 0, 40), RandomWords(9101, 300)}));
    Write("b2", Concat({RandomWords(9102, 250), Slice(b, 0, 40)}));
    for (std::uint32_t i = 1; i <= 3; ++i)
      Write("c" + std::to_string(i), RandomWords(9200 + i, 200));
    lib_ = (folder_ / "class.sqlite").string();
    ASSERT_EQ(RunTool(Args({"--library", lib_, "add", (folder_ / "essays").string()})).exitCode, 0);
  }
  void Write(const std::string& name, const Words& words) {
    // Names that sort apart from their clusters: z-a1, m-b1, ...
    static const std::map<char, std::string> prefix{{'a', "z-"}, {'b', "m-"}, {'c', "a-"}};
    folder_.Write("essays/" + prefix.at(name[0]) + name + ".txt", Join(words));
  }

  test::TempFolder folder_;
  std::string lib_;
};

std::optional<std::string> Chromium() {
  const QString found = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (found.isEmpty()) return std::nullopt;
  return found.toStdString();
}

// The DOM after the page's scripts ran.
std::string DumpDom(const std::string& chromium, const std::filesystem::path& page,
                    const test::TempFolder& folder) {
  Child child(
      chromium,
      Args({"--headless", "--no-sandbox", "--disable-gpu",
            "--user-data-dir=" + (folder / "profile").string(), "--dump-dom",
            QUrl::fromLocalFile(QString::fromStdString(page.string())).toString().toStdString()}));
  const ToolRun run = child.Wait();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

std::vector<std::string> AllOf(const std::string& text, const QRegularExpression& pattern,
                               int group = 1) {
  std::vector<std::string> found;
  auto it = pattern.globalMatch(QString::fromStdString(text));
  while (it.hasNext()) found.push_back(it.next().captured(group).toStdString());
  return found;
}

TEST_F(ClassOverview, PageAndPdfShowThePairsTheirReportsAndTheClusters) {
  const std::filesystem::path page = folder_ / "out" / "class.html";
  std::filesystem::create_directories(page.parent_path());
  const std::filesystem::path pdf = folder_ / "out" / "class.pdf";
  ToolRun run = RunTool(Args(
      {"--library", lib_, "pairs", "--json", "--report", page.string(), "--report", pdf.string()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  const QJsonArray pairs = json["pairs"].toArray();
  ASSERT_EQ(pairs.size(), 4);  // a1-a2, a1-a3, a2-a3, b1-b2
  // "First:Second" titles -> the first's percent, as the program found them.
  std::map<std::string, std::string> percents;
  for (const auto& value : pairs) {
    const QJsonObject pair = value.toObject();
    const std::string first = pair["first"].toObject()["id"].toVariant().toString().toStdString();
    const std::string second = pair["second"].toObject()["id"].toVariant().toString().toStdString();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", pair["first_percent"].toDouble());
    percents[first + ":" + second] = buffer;
    std::snprintf(buffer, sizeof buffer, "%.2f", pair["second_percent"].toDouble());
    percents[second + ":" + first] = buffer;
  }

  // The PDF.
  const std::string pdfBytes = ReadAll(pdf);
  EXPECT_EQ(pdfBytes.substr(0, 5), "%PDF-");
  EXPECT_GT(pdfBytes.size(), 1000u);

  const auto chromium = Chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed: the page is not read in a browser";
  const std::string dom = DumpDom(*chromium, page, folder_);
  ASSERT_NE(dom.find("</html>"), std::string::npos);

  // Two cells per pair, each with the row document's share as the program gave it.
  const QRegularExpression cell(
      "<rect class=\"cell\"[^>]* data-row=\"(\\d+)\" data-column=\"(\\d+)\" "
      "data-percent=\"([0-9.]+)\"");
  auto cells = cell.globalMatch(QString::fromStdString(dom));
  std::set<std::string> seen;
  while (cells.hasNext()) {
    const auto match = cells.next();
    const std::string key = match.captured(1).toStdString() + ":" + match.captured(2).toStdString();
    ASSERT_EQ(percents.count(key), 1u) << key;
    EXPECT_EQ(match.captured(3).toStdString(), percents.at(key)) << key;
    seen.insert(key);
  }
  EXPECT_EQ(seen.size(), 8u);

  // Every pair links to its own report, which exists and names both documents.
  const std::vector<std::string> links =
      AllOf(dom, QRegularExpression("<a class=\"pair-report\" href=\"([^\"]+)\""));
  ASSERT_EQ(links.size(), 4u);
  std::set<std::string> distinct(links.begin(), links.end());
  EXPECT_EQ(distinct.size(), 4u);
  for (const std::string& link : links) {
    EXPECT_EQ(link.rfind("class-pairs/", 0), 0u) << link;
    const std::string report = ReadAll(page.parent_path() / link);
    ASSERT_FALSE(report.empty()) << link;
    EXPECT_NE(report.find("<mark"), std::string::npos) << link;
  }
  // Heat map cells link to the same reports.
  const std::vector<std::string> cellLinks =
      AllOf(dom, QRegularExpression("<a href=\"(class-pairs/[^\"]+)\"><rect class=\"cell\""));
  EXPECT_EQ(std::set<std::string>(cellLinks.begin(), cellLinks.end()), distinct);

  // The documents in heat-map order: the a-cluster together and first (largest), then b.
  const std::vector<std::string> order =
      AllOf(dom, QRegularExpression("<text class=\"row-label\"[^>]*>([^<]+)</text>"));
  ASSERT_EQ(order.size(), 8u);
  std::string clusters;
  for (const std::string& name : order) clusters += name.substr(2, 1);
  EXPECT_EQ(clusters.substr(0, 5), "aaabb") << clusters;
  // b1 and b2 share 40 words, about 12 % of either: below the default 20 % that makes a cluster.
  EXPECT_NE(dom.find("id=\"cluster-1\""), std::string::npos);
  EXPECT_EQ(dom.find("id=\"cluster-2\""), std::string::npos);
  const std::filesystem::path lower = folder_ / "out" / "lower.html";
  ASSERT_EQ(
      RunTool(Args({"--library", lib_, "pairs", "--cluster", "10", "--report", lower.string()}))
          .exitCode,
      0);
  const std::string lowerPage = ReadAll(lower);
  EXPECT_NE(lowerPage.find("id=\"cluster-2\""), std::string::npos);
  EXPECT_EQ(lowerPage.find("id=\"cluster-3\""), std::string::npos);

  // Ranked by shared words: the b pair (40 words) last.
  const QRegularExpression sharedCell(
      "<tr><td class=\"n\" data-value=\"\\d+\">\\d+</td><td>[^<]+</td><td>[^<]+</td>"
      "<td class=\"n\">(\\d+)</td>");
  std::vector<std::string> shared = AllOf(dom, sharedCell);
  ASSERT_EQ(shared.size(), 4u);
  EXPECT_EQ(shared.back(), "40");
  for (std::size_t i = 1; i < shared.size(); ++i)
    EXPECT_GE(std::stoi(shared[i - 1]), std::stoi(shared[i]));

  // Sorting: a click on "Shared words" twice gives ascending order; on "First document", by name.
  std::string html = ReadAll(page);
  const std::string clicks =
      "<script>var h = document.querySelectorAll('#pair-table th');"
      "h[3].click(); h[3].click();"
      "document.body.setAttribute('data-after-shared', Array.prototype.map.call("
      "document.querySelectorAll('#pair-table tbody tr'), function (r) {"
      " return r.cells[3].textContent; }).join(','));"
      "h[1].click();"
      "document.body.setAttribute('data-after-name', Array.prototype.map.call("
      "document.querySelectorAll('#pair-table tbody tr'), function (r) {"
      " return r.cells[1].textContent; }).join('|'));</script></body>";
  html.replace(html.rfind("</body>"), 7, clicks);
  const std::filesystem::path sorted = page.parent_path() / "sorted.html";
  std::ofstream(sorted) << html;
  const std::string sortedDom = DumpDom(*chromium, sorted, folder_);
  std::vector<std::string> ascending(shared.rbegin(), shared.rend());
  std::string expected;
  for (const std::string& s : ascending) expected += (expected.empty() ? "" : ",") + s;
  EXPECT_NE(sortedDom.find("data-after-shared=\"" + expected + "\""), std::string::npos)
      << sortedDom.substr(0, 400);
  const auto names = AllOf(sortedDom, QRegularExpression("data-after-name=\"([^\"]+)\""));
  ASSERT_EQ(names.size(), 1u);
  std::vector<std::string> firsts;
  for (const QString& part : QString::fromStdString(names[0]).split('|'))
    firsts.push_back(part.toStdString());
  ASSERT_EQ(firsts.size(), 4u);
  EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end())) << names[0];
}

// A folder the library does not hold (here: no library file at all) is read for the run.
TEST_F(ClassOverview, PairsOfAFolderOutsideTheLibraryReadItsFiles) {
  const std::string none = (folder_ / "none.sqlite").string();
  const ToolRun run =
      RunTool(Args({"--library", none, "pairs", (folder_ / "essays").string(), "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("read for this run"), std::string::npos) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_EQ(json["documents"].toInt(), 8);
  EXPECT_EQ(json["pairs"].toArray().size(), 4);
  EXPECT_FALSE(std::filesystem::exists(none));
  // A path that does not exist is still an error about the library.
  const ToolRun missing =
      RunTool(Args({"--library", none, "pairs", (folder_ / "nowhere").string()}));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.sqlite"), std::string::npos) << missing.err;
}

TEST_F(ClassOverview, BadReportNamesAreRefusedAndAnUnwritablePlaceIsNamed) {
  ToolRun run = RunTool(Args({"--library", lib_, "pairs", "--report", "class.txt"}));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("class.txt"), std::string::npos) << run.err;
  run = RunTool(Args({"--library", lib_, "check", "x.txt", "--report", "class.html"}));
  EXPECT_EQ(run.exitCode, 2);
  // A page inside a file (not a folder) cannot be written: the message names the place.
  folder_.Write("plain", "a file");
  const std::string inside = (folder_ / "plain" / "class.html").string();
  run = RunTool(Args({"--library", lib_, "pairs", "--report", inside}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("plain"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vellora
