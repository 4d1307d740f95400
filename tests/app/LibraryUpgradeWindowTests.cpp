// Opening a library of the first version from the window upgrades it with a progress window
// that shows how far it got, instead of a window that stops answering.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>

#include "FLibrary.h"
#include "FirstVersionLibrary.h"
#include "LibraryTestText.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class LibraryUpgradeWindow : public WindowTest {
 protected:
  std::filesystem::path File(const char* name) {
    return std::filesystem::path(
        QFile::encodeName(folder_.filePath(QLatin1String(name))).toStdString());
  }
  QTemporaryDir folder_;
};

TEST_F(LibraryUpgradeWindow, AnOldLibraryOpensWithProgressAndIsThenUsable) {
  std::vector<std::string> texts;
  for (std::uint32_t i = 0; i < 120; ++i) texts.push_back(TypesetText(500 + i, 200));
  const std::filesystem::path old = File("old.sqlite");
  MakeFirstVersionLibrary(old, texts);

  window->SetLibraryFile(File("new.sqlite"));
  window->btnLibraryClick();
  TfrmLibrary* library = window->LibraryWindow();
  ASSERT_NE(library, nullptr);

  // What the progress window shows, read while the upgrade runs.
  int shownMaximum = -1;
  int lastValue = -1;
  int looks = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(top);
      if (progress == nullptr || progress->objectName() != QLatin1String("dlgUpgradeProgress") ||
          !progress->isVisible()) {
        continue;
      }
      ++looks;
      shownMaximum = progress->maximum();
      lastValue = std::max(lastValue, progress->value());
    }
  });
  watch.start(0);
  ASSERT_TRUE(library->OpenLibrary(old));
  watch.stop();

  EXPECT_GT(looks, 0);
  EXPECT_EQ(shownMaximum, static_cast<int>(texts.size()));
  EXPECT_GT(lastValue, 0);
  // Gone once the library is open.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String("dlgUpgradeProgress")) {
      EXPECT_FALSE(top->isVisible());
    }
  }
  EXPECT_TRUE(library->HasLibrary());
  library->close();
}

}  // namespace
}  // namespace vellora::test
