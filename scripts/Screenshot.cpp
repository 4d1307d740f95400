// Makes the README's picture of the main window: the program with the brand next to it, the two
// sample articles imported, Compare at a minimum of three words and the keyword "content"
// counted in Article 1, saved as a PNG. SIZE is WIDTHxHEIGHT, or "minimum" for the smallest
// window the layout allows; without it the window opens as it would (1180 x 760, or smaller where
// the screen is smaller, e.g. at QT_SCALE_FACTOR=2).
//   vellora-screenshot OUTPUT.png ARTICLE1 ARTICLE2 [SIZE]
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "FMain.h"
#include "VelloraApplication.h"

int main(int argc, char** argv) {
  vellora::Application application(argc, argv);
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: vellora-screenshot OUTPUT.png ARTICLE1 ARTICLE2 [SIZE]\n");
    return 2;
  }
  const QString size = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString article1 = QString::fromLocal8Bit(argv[2]);
  const QString article2 = QString::fromLocal8Bit(argv[3]);

  // The window remembers its size and choices when it closes: into a folder of its own here,
  // so that a picture leaves the user's settings as they were.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  TfrmMain window;
  window.resize(1180, 760);
  window.show();

  int status = 1;
  QTimer::singleShot(500, [&] {
    window.btnThanksClick();  // the demo brand opens on a welcome page
    QString next = article1;
    window.SetFileChooser([&](QFileDialog&) { return next; });
    window.btnImport1Click();
    next = article2;
    window.btnImport2Click();
    window.findChild<QSpinBox*>("minNumWords")->setValue(3);
    window.btnCompareExClick();
    window.findChild<QLineEdit*>("edtKw1")->setText("content");
    window.btnCalculateKwDensity1Click();
    if (size == QLatin1String("minimum")) {
      window.resize(window.minimumSizeHint());
    } else if (const QStringList parts = size.split(QLatin1Char('x')); parts.size() == 2) {
      window.resize(parts[0].toInt(), parts[1].toInt());
    }
    QTimer::singleShot(800, [&] {
      status = window.grab().save(output) ? 0 : 1;
      if (status != 0) std::fprintf(stderr, "cannot write %s\n", argv[1]);
      window.close();
    });
  });
  application.exec();
  return status;
}
