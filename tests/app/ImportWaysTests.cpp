// Ways into a pane beside the Import button: a file dropped on a pane is imported as Import would
// (Ctrl+Z brings the old text back), a dropped web address is offered to the web page window,
// and the Import buttons offer the files imported last. Each pane's title and the window's title
// name what the panes hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "FImportAddress.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// A fixture for the other ways into a pane. Its files live in a temporary directory that is
// removed with the fixture.
class ImportWays : public WindowTest {
 protected:
  QString WriteFile(const QString& name, const QByteArray& content) {
    const QString path = files_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller drops
    // or imports the path.
    file.write(content);
    return path;
  }

  // Drags the data over the pane and drops it there, as the desktop does.
  static void Drop(ArticlePane& pane, QMimeData& data) {
    // A scroll area gets its drag and drop events on its viewport, so the events go there and not
    // to the edit itself.
    QWidget* target = pane.Edit()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The pane must accept the drag enter for this data. This ASSERT returns only from Drop, and
    // the caller's own wait then fails.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Lets any work the drop queued run before the test checks the pane.
    QApplication::processEvents();
  }

  // The Import button's menu, opened as a right-click opens it.
  QMenu* OpenRecentMenu(const char* button) {
    auto* import = Control<QAbstractButton>(button);
    // The event carries both the local and the global position of the button's centre, as a real
    // right-click would.
    QContextMenuEvent click(QContextMenuEvent::Mouse, import->rect().center(),
                            import->mapToGlobal(import->rect().center()));
    QApplication::sendEvent(import, &click);
    QApplication::processEvents();
    // The menu is looked up by object name among the window's children. If no such menu was made,
    // the result is null, and callers check for that.
    return window->findChild<QMenu*>(QStringLiteral("mnuRecentFiles"));
  }

  QTemporaryDir files_;
};

TEST_F(ImportWays, AFileDroppedOnAPaneIsImportedAndCtrlZBringsTheOldTextBack) {
  Type(window->Pane2(), QStringLiteral("what was there"));
  // Five words: The, dropped, file's, own, words.
  const QString path = WriteFile(QStringLiteral("dropped.txt"), "The dropped file's own words");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  Drop(window->Pane2(), data);
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return window->Pane2().Text() == u"The dropped file's own words"; }));
  EXPECT_EQ(Control<NumericField>("edtWords2")->Value(), 5);
  // The second pane's frame title names the dropped file.
  EXPECT_TRUE(
      Control<QGroupBox>("bsSkinGroupBox2")->title().contains(QStringLiteral("dropped.txt")));
  // Ctrl+Z goes to the pane's edit, and the import counts as one step that can be undone.
  QTest::keyClick(window->Pane2().Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Pane2().Text(), u"what was there");
}

TEST_F(ImportWays, ADroppedBinaryFileIsRefusedAndThePaneKeepsItsText) {
  Type(window->Pane1(), QStringLiteral("kept text"));
  // The length 8 is given explicitly, so the embedded zero bytes stay in the array and are not cut
  // off as a C string would be.
  const QString path = WriteFile(QStringLiteral("program.bin"), QByteArray("\x7f"
                                                                           "ELF\0\0\1\2",
                                                                           8));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  ModalCatcher boxes;
  // The catcher is created before the drop, so the refusal box is collected. The test waits for it
  // because the refusal may come after Drop returns.
  Drop(window->Pane1(), data);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes.Texts().isEmpty(); }));
  EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("program.bin")));
  EXPECT_EQ(window->Pane1().Text(), u"kept text");
}

TEST_F(ImportWays, ADroppedAddressIsOfferedToTheWebPageWindow) {
  Type(window->Pane1(), QStringLiteral("kept text"));
  QString offered;
  // The runner takes the place of showing the address dialog. It records the address the window
  // put in and rejects the dialog, so nothing is downloaded.
  window->SetAddressDialogRunner([&offered](TfrmImportAddress& dialog) {
    offered = dialog.findChild<QLineEdit*>(QStringLiteral("edtAddress"))->text();
    return static_cast<int>(QDialog::Rejected);
  });
  QMimeData data;
  data.setUrls({QUrl(QStringLiteral("https://example.org/a/page.html"))});
  Drop(window->Pane1(), data);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !offered.isEmpty(); }));
  EXPECT_EQ(offered, QStringLiteral("https://example.org/a/page.html"));
  EXPECT_EQ(window->Pane1().Text(), u"kept text");
}

TEST_F(ImportWays, DroppedPlainTextStillGoesInAsText) {
  QMimeData data;
  data.setText(QStringLiteral("plain words"));
  Drop(window->Pane1(), data);
  // No wait is needed, so dropped text goes into the pane before Drop returns.
  EXPECT_EQ(window->Pane1().Text(), u"plain words");
}

TEST_F(ImportWays, TheImportButtonsOfferTheFilesImportedLastNewestFirst) {
  const QString first = WriteFile(QStringLiteral("first.txt"), "Words of the first file");
  const QString second = WriteFile(QStringLiteral("second.txt"), "Words of the second file");
  QStringList chosen{first, second};
  // Each call to the chooser hands out the next path, so the two clicks import first.txt and then
  // second.txt into pane 1.
  window->SetFileChooser([&chosen](QFileDialog&) { return chosen.takeFirst(); });
  Click("btnImport1");
  Click("btnImport1");
  ASSERT_EQ(window->Pane1().Text(), u"Words of the second file");

  // The menu is opened from the second pane's button, yet it lists files imported through the
  // first, so both buttons share one list.
  QMenu* menu = OpenRecentMenu("btnImport2");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->text().contains(QStringLiteral("second.txt")));
  EXPECT_TRUE(items[1]->text().contains(QStringLiteral("first.txt")));
  // Choosing the older entry imports that file into pane 2, the pane whose button opened the menu.
  items[1]->trigger();
  menu->hide();
  EXPECT_EQ(window->Pane2().Text(), u"Words of the first file");

  // The list outlives the window.
  window->close();
  // A fresh window reads the list again. first.txt now comes first because it was imported last,
  // through the menu.
  window = NewWindow();
  window->show();
  menu = OpenRecentMenu("btnImport1");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_TRUE(menu->actions()[0]->text().contains(QStringLiteral("first.txt")));
  menu->hide();
}

TEST_F(ImportWays, WithNothingImportedTheMenuSaysSo) {
  QMenu* menu = OpenRecentMenu("btnImport1");
  ASSERT_NE(menu, nullptr);
  // An empty list still gives a menu, holding a single disabled entry.
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  menu->hide();
}

TEST_F(ImportWays, PaneTitlesAndTheWindowTitleNameWhatThePanesHold) {
  const QString base = window->windowTitle();
  const QString first = WriteFile(QStringLiteral("alpha.txt"), "Alpha words here");
  const QString second = WriteFile(QStringLiteral("beta.txt"), "Beta words here");
  QStringList chosen{first, second};
  window->SetFileChooser([&chosen](QFileDialog&) { return chosen.takeFirst(); });
  Click("btnImport1");
  EXPECT_TRUE(Control<QGroupBox>("panLeft")->title().contains(QStringLiteral("alpha.txt")));
  // Pane 2 keeps its default title "Article 2" until something is imported into it.
  EXPECT_EQ(Control<QGroupBox>("bsSkinGroupBox2")->title(), QStringLiteral("Article 2"));
  Click("btnImport2");
  EXPECT_TRUE(Control<QGroupBox>("bsSkinGroupBox2")->title().contains(QStringLiteral("beta.txt")));
  const QString title = window->windowTitle();
  EXPECT_TRUE(title.contains(QStringLiteral("alpha.txt")));
  EXPECT_TRUE(title.contains(QStringLiteral("beta.txt")));
  // The window title keeps its base text and adds the names of both files.
  EXPECT_TRUE(title.contains(base));

  // Delete All leaves the pane without a name.
  Click("btnClear1");
  EXPECT_EQ(Control<QGroupBox>("panLeft")->title(), QStringLiteral("Article 1"));
  EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("alpha.txt")));
  Click("btnClear2");
  // Once both panes are cleared, the title is exactly the base text again.
  EXPECT_EQ(window->windowTitle(), base);
}

}  // namespace
}  // namespace vellora::test
