// Entry point of the window tests: Qt's offscreen platform unless another one is asked for, one
// application object for all tests, and settings kept apart from the user's.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include "VelloraApplication.h"

int main(int argc, char** argv) {
  // Test discovery runs this binary without the tests' environment. The offscreen screen is a
  // full-HD one, as the window meets on a desktop (the platform's own default is 800 x 600).
  QTemporaryDir screenFolder;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == "offscreen") && screenFolder.isValid()) {
    const QString config = screenFolder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens":[{"name":"fullhd","x":0,"y":0,"width":1920,"height":1080,)"
                 R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
      file.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    } else {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vellora::Application application(argc, argv);
  // The window remembers choices in the user's settings; the tests keep theirs in a folder of
  // their own, which the window fixture empties before every test.
  QTemporaryDir settingsFolder;
  if (!settingsFolder.isValid()) return 1;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
