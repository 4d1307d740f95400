/*
 * Builds reports from real comparisons and gives the report tests small helpers for running
 * outside programs and inspecting files and pixels. MakeReport runs the same Compare the window
 * uses, then fixes Version and DateTime so the header text is always the same. RunProgram,
 * FindProgram and ReadFile let tests read the written files back through other tools. PaletteRgb
 * and HasColour check a rendered page for one exact colour.
 */
#include "ReportFixture.h"

#include <fstream>
#include <sstream>

#include <QProcess>
#include <QStandardPaths>

#include "Comparison.h"
#include "UCompare.h"
#include "UPlainText.h"

namespace vellora::test {

// Version and DateTime are overwritten after the report is built, so the header prints the same
// text on every run.
ComparisonReport MakeReport(const std::u16string& text1, const std::u16string& text2,
                            ComparisonSettings settings, std::u16string source1,
                            std::u16string source2) {
  Article article1 = MakeArticle(text1);
  Article article2 = MakeArticle(text2);
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ComparisonReport report =
      MakeComparisonReport(std::move(source1), article1, std::move(source2), article2, outcome);
  report.Version = "2.0";
  report.DateTime = "2026-12-09 21:45";
  return report;
}

std::u16string U16(std::string_view utf8) {
  return FromUtf8(utf8);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::optional<QString> FindProgram(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  if (found.isEmpty()) return std::nullopt;
  return found;
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, arguments);
  ProgramRun run;
  // ExitCode stays -1 when the program cannot start within 10 s, when it times out, or when it
  // crashes, so callers that expect 0 fail.
  if (!process.waitForStarted(10000)) return run;
  // Closing stdin means a tool that waits for input sees end of input instead of hanging until the
  // timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // Only standard output is captured; standard error stays on its own channel and is never read.
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Output = process.readAllStandardOutput();
  return run;
}

QRgb PaletteRgb(int index) {
  // The shifts show that PaletteColor keeps red in the lowest byte, green in the next and blue in
  // the third: 0x00332211 becomes qRgb(0x11, 0x22, 0x33).
  const auto c = static_cast<std::uint32_t>(PaletteColor(index));
  return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
              static_cast<int>((c >> 16) & 0xFF));
}

bool HasColour(const QImage& image, const QRect& rect, QRgb colour) {
  const QRect area = rect.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Alpha is masked off on both sides, so only the exact RGB triple has to match; a near shade
      // from anti-aliasing does not count.
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  }
  return false;
}

}  // namespace vellora::test
