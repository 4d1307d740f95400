// Files named on the program's command line, as a desktop's Open With passes them: imported into
// Article 1 and Article 2 as the Import buttons would import them.
#pragma once

#include <QStringList>

class TfrmMain;

namespace vellora {

// Imports files[0] into Article 1 and files[1] into Article 2 through the window's Import
// commands (a file that cannot be read is reported as Import reports it and leaves its pane as
// it was); further files are ignored. The Import buttons ask the user again afterwards.
void ImportCommandLineFiles(TfrmMain& window, const QStringList& files);

}  // namespace vellora
