// The program: the application object, the main window, the event loop. Files named on the
// command line (a desktop's Open With) are imported into the two articles; SIGTERM and SIGINT
// close the main window as the user would.
#include "CommandLineFiles.h"
#include "FMain.h"
#include "TerminationSignal.h"
#include "VelloraApplication.h"

int main(int argc, char** argv) {
  vellora::Application application(argc, argv);
  TfrmMain frmMain;
  vellora::CloseOnTerminationSignal closeOnSignal(&frmMain);
  frmMain.show();
  vellora::ImportCommandLineFiles(frmMain, application.arguments().mid(1));
  return application.exec();
}
