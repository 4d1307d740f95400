// Speed of saving reports of two 100,000-word articles: the web page (rendered and written) and
// the PDF (built, laid out, painted and written). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "ArticleGenerator.h"
#include "Comparison.h"
#include "HtmlReport.h"
#include "ReportFile.h"

namespace {

// A comparison of the generated pair, as the window would report it.
const vellora::ComparisonReport& Report(int words, vellora::MatchMode mode, int minimum) {
  // The cache is keyed by (words, mode, minimum), so each argument set is generated and compared
  // once per process. The reference returned stays valid after later insertions because std::map
  // never moves its elements.
  static std::map<std::tuple<int, int, int>, vellora::ComparisonReport> cache;
  const auto key = std::make_tuple(words, static_cast<int>(mode), minimum);
  auto it = cache.find(key);
  // On a miss the pair is generated, compared and made into a report here. The benchmarks call
  // Report before their timed loop, so this cost is never measured.
  if (it == cache.end()) {
    const vellora::bench::ArticlePair pair = vellora::bench::GenerateArticlePair(words);
    vellora::Article article1 = vellora::MakeArticle(pair.text1);
    vellora::Article article2 = vellora::MakeArticle(pair.text2);
    const vellora::CompareOutcome outcome = vellora::Compare(
        article1, article2, vellora::ComparisonSettings{mode, minimum, vellora::Unit::Words, 0});
    vellora::ComparisonReport report =
        vellora::MakeComparisonReport(u"first.txt", article1, u"second.txt", article2, outcome);
    // Fixed header values make each run write the same text, so the "bytes" counter stays
    // comparable from run to run.
    report.Version = "2.0";
    report.DateTime = "2026-12-09 22:00";
    it = cache.emplace(key, std::move(report)).first;
  }
  return it->second;
}

void Describe(benchmark::State& state, const vellora::ComparisonReport& report) {
  // These counters describe the input report, not the timing; they are read from the cached
  // report.
  state.counters["blocks"] = static_cast<double>(report.Outcome.Blocks.size());
  state.counters["words"] =
      static_cast<double>(report.Article1.Words.Count() + report.Article2.Words.Count());
}

void BM_HtmlReport(benchmark::State& state) {
  const auto& report =
      Report(static_cast<int>(state.range(0)), static_cast<vellora::MatchMode>(state.range(1)),
             static_cast<int>(state.range(2)));
  // The folder and the report written in it are removed when the function returns, which is after
  // the file size has been read.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("report.html"));
  // Every iteration overwrites the same path, so the size read after the loop is that of the last
  // write.
  for (auto _ : state) {
    const vellora::ReportResult result = vellora::WriteHtmlReport(report, path);
    // A failed write records its message as the benchmark's error instead of a timing.
    if (!result.Ok()) state.SkipWithError(result.Message.c_str());
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
  Describe(state, report);
}
// Each Args is {words, match mode as its enum's integer, minimum}, and is cast back in the
// benchmark. Real time is reported because the work includes writing a file.
BENCHMARK(BM_HtmlReport)
    ->Args({100000, 0, 8})
    ->Args({100000, 1, 8})
    ->Args({100000, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PdfReport(benchmark::State& state) {
  const auto& report =
      Report(static_cast<int>(state.range(0)), static_cast<vellora::MatchMode>(state.range(1)),
             static_cast<int>(state.range(2)));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("report.pdf"));
  for (auto _ : state) {
    const vellora::ReportResult result = vellora::WritePdfReport(report, path);
    if (!result.Ok()) state.SkipWithError(result.Message.c_str());
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
  Describe(state, report);
}
BENCHMARK(BM_PdfReport)
    ->Args({100000, 0, 8})
    ->Args({100000, 1, 8})
    ->Args({100000, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is set only when no platform is already chosen, so a platform given in the
  // environment wins. It must be set before the application object is built, because Qt picks the
  // platform then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object is created before the benchmarks run and lives until main returns, so
  // it covers every benchmark.
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
