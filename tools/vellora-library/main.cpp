#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <iostream>
#include <memory>

#include "ClassOverviewPdf.h"
#include "LibraryTool.h"
#include "Translations.h"

namespace {

// A PDF overview is laid out with fonts, which needs the graphical application (on the
// offscreen platform unless another is asked for); everything else runs on the core one.
bool AsksForPdf(int argc, char** argv) {
  bool report = false;
  bool pdf = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--report", 0) == 0) report = true;
    if (arg.size() >= 4) {
      std::string end = arg.substr(arg.size() - 4);
      for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (end == ".pdf") pdf = true;
    }
  }
  return report && pdf;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit, writes fail with an error the library reports, instead of the
  // signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<QCoreApplication> app;
  if (AsksForPdf(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
  vellora::InstallTranslations(*app);
  vellora::LibraryToolStreams streams{std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
  streams.OverviewPdf = vellora::WriteClassOverviewPdf;
  return vellora::RunLibraryTool(std::vector<std::string>(argv + 1, argv + argc), streams);
}
