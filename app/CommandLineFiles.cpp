// Command-line files fed to the Import commands in place of the Open dialog's answer.
#include "CommandLineFiles.h"

#include <QFileDialog>
#include <algorithm>

#include "FMain.h"

namespace vellora {

void ImportCommandLineFiles(TfrmMain& window, const QStringList& files) {
  const qsizetype count = std::min<qsizetype>(files.size(), 2);
  for (qsizetype i = 0; i < count; ++i) {
    const QString path = files[i];
    window.SetFileChooser([path](QFileDialog&) { return path; });
    if (i == 0) {
      window.btnImport1Click();
    } else {
      window.btnImport2Click();
    }
  }
  window.SetFileChooser(nullptr);
}

}  // namespace vellora
