// Entry point of the translation tests: the process starts as a German user's would, with
// LANG=de_DE.UTF-8 and nothing that overrides it, on Qt's offscreen platform; the application
// object installs the program's translations from the folder of the built program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Translations.h"
#include "VelloraApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LANG", "de_DE.UTF-8");
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) qunsetenv(name);
  vellora::Application application(argc, argv);
  // The test program is not in the program's folder: the translations come from there.
  if (vellora::InstallTranslations(application,
                                   vellora::TranslationFolders(QStringLiteral(VELLORA_PROGRAM_DIR)))
          .isEmpty()) {
    std::fprintf(stderr, "no German translation beside %s\n", VELLORA_PROGRAM_DIR);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
