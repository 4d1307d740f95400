// Saving reports: format by extension, names with spaces and non-ASCII, unwritable places.
#include <gtest/gtest.h>

#include <QDir>

#include "ReportFile.h"
#include "ReportFixture.h"
#include "TempFolder.h"

namespace vellora::test {
namespace {

// Both texts share "one two three four", so with a 2-word minimum the report has a passage to
// show.
ComparisonReport SmallReport() {
  return MakeReport(u"one two three four five", u"zero one two three four six",
                    {MatchMode::Anywhere, 2, Unit::Words, 0});
}

// Converts a path with string(), so the non-ASCII names in these tests go through the platform's
// narrow encoding.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

TEST(ReportFile, FormatFollowsTheExtension) {
  const struct {
    const char* Path;
    std::optional<ReportFormat> Format;
  } cases[] = {
      {"r.html", ReportFormat::Html},
      {"r.HTM", ReportFormat::Html},
      {"a b/r.Html", ReportFormat::Html},
      {"r.pdf", ReportFormat::Pdf},
      {"r.PDF", ReportFormat::Pdf},
      {"r.txt", std::nullopt},
      {"r", std::nullopt},
      {"r.html.bak", std::nullopt},
      {"pdf", std::nullopt},
      {".pdf.", std::nullopt},
  };
  // Matching is case-insensitive and looks only at the last extension: "r.html.bak" has none, and
  // "pdf" without a dot, or ".pdf." with a trailing dot, gives no format.
  for (const auto& c : cases) {
    EXPECT_EQ(ReportFormatForPath(QString::fromUtf8(c.Path)), c.Format) << c.Path;
  }
}

TEST(ReportFile, UnknownExtensionFailsNamingTheFile) {
  TempFolder folder;
  // The format is decided from the name before anything is written, so no file appears.
  const ReportResult result = WriteReport(SmallReport(), Q(folder / "report.txt"));
  EXPECT_EQ(result.Kind, ReportError::Failed);
  EXPECT_TRUE(QString::fromStdString(result.Message).contains(QStringLiteral("report.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
}

TEST(ReportFile, NamesWithSpacesAndNonAsciiAreWritten) {
  TempFolder folder;
  for (const char* name : {"Bericht über Ä ß.html", "レポート 1.pdf", "a b.htm"}) {
    const std::filesystem::path path = folder / name;
    const ReportResult result = WriteReport(SmallReport(), Q(path));
    EXPECT_TRUE(result.Ok()) << name << ": " << result.Message;
    const std::string bytes = ReadFile(path);
    if (ReportFormatForPath(Q(path)) == ReportFormat::Pdf) {
      // rfind(prefix, 0) returns 0 only when the file begins with that prefix.
      EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << name;
    } else {
      EXPECT_EQ(bytes.rfind("<!DOCTYPE html>", 0), 0u) << name;
    }
  }
  // Exactly three files mean that no temporary file was left next to the reports.
  EXPECT_EQ(
      QDir(Q(folder.Path())).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
      3);
}

TEST(ReportFile, UnwritablePlaceFailsNamingTheFileAndTheCause) {
  TempFolder folder;
  const std::filesystem::path plainFile = folder.Write("plain.txt", "x");
  const std::filesystem::path places[] = {
      folder / "missing folder" / "report.html",
      folder / "missing folder" / "report.pdf",
      plainFile / "report.html",  // a file where a folder should be
      plainFile / "report.pdf",
      folder / "folder.html",  // a folder where the file should be
      folder / "folder.pdf",
  };
  // These folders take the very names the reports would be written to.
  std::filesystem::create_directory(folder / "folder.html");
  std::filesystem::create_directory(folder / "folder.pdf");
  for (const auto& place : places) {
    const QString path = Q(place);
    const ReportResult result = WriteReport(SmallReport(), path);
    EXPECT_EQ(result.Kind, ReportError::Failed) << place;
    // The message must name the path in native separators and give more than 20 further characters
    // as the cause.
    EXPECT_TRUE(QString::fromStdString(result.Message).contains(QDir::toNativeSeparators(path)))
        << result.Message;
    EXPECT_GT(QString::fromStdString(result.Message).size(), path.size() + 20) << "no cause given";
  }
  // A failed write must not create the missing folder or change the plain file.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing folder"));
  EXPECT_EQ(ReadFile(plainFile), "x");
}

TEST(ReportFile, ReadOnlyFolderFailsWhenPermissionsApply) {
  TempFolder folder;
  const std::filesystem::path locked = folder / "locked";
  std::filesystem::create_directory(locked);
  // Owner read and execute only: the folder can be listed but not written to.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // When a probe file can still be created, the process ignores folder permissions, so the check
  // below cannot fail and the test is skipped.
  if (QFile(Q(locked / "probe")).open(QIODevice::WriteOnly)) {
    std::filesystem::remove(locked / "probe");
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  const ReportResult result = WriteReport(SmallReport(), Q(locked / "report.html"));
  EXPECT_EQ(result.Kind, ReportError::Failed);
  EXPECT_TRUE(QString::fromStdString(result.Message).contains(QStringLiteral("report.html")));
}

TEST(ReportFile, SavingReplacesAnOldReportWhole) {
  TempFolder folder;
  // Starts with 100000 'x' bytes, far longer than the new report.
  const std::filesystem::path path = folder.Write("r.html", std::string(100000, 'x'));
  ASSERT_TRUE(WriteReport(SmallReport(), Q(path)).Ok());
  const std::string bytes = ReadFile(path);
  // 'x' + std::string(50, 'x') is a run of 51 x's. Finding none, and finding "</html>\n" at the
  // very end, shows the old file was cut off, not partly overwritten.
  EXPECT_EQ(bytes.find('x' + std::string(50, 'x')), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "</html>\n");
}

}  // namespace
}  // namespace vellora::test
