#include "CompareExtrasImpl.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "PageFetcher.h"
#include "ReportFile.h"

namespace vellora {
namespace {

// Downloads wait in Qt's event loop and the PDF is laid out with fonts: both need an application
// object, which the tool has none of. The first use makes a graphical one on the offscreen
// platform (unless another is asked for) for the rest of the run, so that a PDF can follow a
// download.
void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vellora-compare";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone, and destroying the
  // application after them crashed the process once its work was done.
  static const QGuiApplication* const application = new QGuiApplication(argc, argv);
  (void)application;
}

ReadOutcome<std::u16string> ReadAddress(const std::string& address) {
  EnsureApplication();
  return ArticleFromDownload(FetchPageNow(QString::fromStdString(address)));
}

ReportResult WritePdf(const ComparisonReport& report, const std::string& path) {
  EnsureApplication();
  return WritePdfReport(report, QString::fromStdString(path));
}

}  // namespace

const CompareExtras& CompareExtrasImplementation() {
  static const CompareExtras extras{WritePdf, ReadAddress};
  return extras;
}

}  // namespace vellora
