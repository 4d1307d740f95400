// The library window from the main window: opening a library file in a temporary folder or a
// library on a PostgreSQL server the test starts, adding files and folders in the worker with its
// progress dialog, cancelling an add, checking an article, double-clicking a result into the
// other pane, and libraries that cannot be opened.
#include <gtest/gtest.h>

#include <QApplication>

#include <QHeaderView>

#include <QSplitterHandle>

#include <QSplitter>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <optional>

#include "FLibrary.h"
#include "Library.h"
#include "LibraryPairsWindow.h"
#include "NumericField.h"
#include "PgCluster.h"
#include "PostgresLibrarySetup.h"
#include "SqliteDatabase.h"
#include "SqliteLibraryStore.h"
#include "TempFolder.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// Words of letters only, distinct for each (document, position): documents share nothing unless
// a passage is copied on purpose.
std::string Word(int document, int position) {
  // Builds a word from "q", then the base-26 digits of document and then of position, lowest digit
  // first as letters, each number closed by 'z'. For example, Word(1, 27) gives "qbz" after the
  // document, then 27 → 'b' (27 % 26 = 1), 1 → 'b', so the result is "qbzbbz".
  std::string word = "q";
  for (int n : {document, position}) {
    // The do-while writes at least one letter even for zero, so Word(0, 0) is "qazaz" and never an
    // empty part.
    do {
      word += static_cast<char>('a' + n % 26);
      n /= 26;
    } while (n > 0);
    word += 'z';
  }
  return word;
}

// Joins count words at positions from, from+1, and so on, with single spaces between them; a count
// of 0 gives an empty string. Words(1, 50, 30) is exactly positions 50..79 of Words(1, 0, 200),
// which is how the tests copy a passage of one document into another text.
std::string Words(int document, int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    if (!text.empty()) text += ' ';
    text += Word(document, i);
  }
  return text;
}

// Goes through path::string(), the narrow form of the path, so the text matches what the window
// shows for the same path.
QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

class LibraryWindowTest : public WindowTest {
 protected:
  // The library file sits in a "data" subfolder that nothing creates beforehand.
  // LibraryButtonOpensTheChosenLibraryFile expects the file to exist once the window has opened
  // it.
  void SetUp() override {
    WindowTest::SetUp();
    libraryFile_ = folder_ / "data" / "library.sqlite";
    window->SetLibraryFile(libraryFile_);
  }

  // Clicks the main window's Library button. EXPECT rather than ASSERT is used because this helper
  // returns a value, so each caller checks the pointer itself before using it.
  TfrmLibrary* OpenWindow() {
    Control<QPushButton>("btnLibrary")->click();
    TfrmLibrary* library = window->LibraryWindow();
    EXPECT_NE(library, nullptr);
    return library;
  }

  // Looks the control up by object name among the library window's children; on failure the name
  // is printed and null is returned.
  template <typename T>
  T* In(TfrmLibrary* library, const char* name) {
    T* control = library->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Add Files… and Add Folder… receive these paths; Open Library… receives libraryChoice_.
  void ChoosePaths(TfrmLibrary* library, QStringList paths) {
    // The lambda copies paths, so the list outlives this call. It records every dialog's file mode
    // in modes_, which lets tests tell whether Add Files (ExistingFiles) or Add Folder (Directory)
    // asked.
    library->SetFileChooser([this, paths](QFileDialog& dialog) {
      modes_.push_back(dialog.fileMode());
      return paths;
    });
  }

  // Pumps events until the add job stops running, and returns whatever ProcessEventsUntil reports,
  // so a stuck add turns into a failed ASSERT.
  bool WaitForAdd(TfrmLibrary* library) {
    return ProcessEventsUntil([library] { return !library->AddJob().Running(); });
  }

  // Sorted so that comparisons do not depend on the order of the model's rows.
  std::vector<std::string> Titles(TfrmLibrary* library) {
    std::vector<std::string> titles;
    for (const StoredDocument& doc : library->DocumentsModel().Documents()) {
      titles.push_back(doc.Title);
    }
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  // A new temporary folder for each test; it holds both the input files and the library file.
  TempFolder folder_;
  std::filesystem::path libraryFile_;
  // Grows with every dialog shown and is never cleared, so each test checks it right after its
  // first add.
  std::vector<QFileDialog::FileMode> modes_;
};

TEST_F(LibraryWindowTest, TheResultsShowMoreThanFourRowsAndTheirSplitterMoves) {
  TfrmLibrary* library = OpenWindow();
  ASSERT_NE(library, nullptr);
  QApplication::processEvents();
  auto* results = In<QTableView>(library, "tblResults");
  // Integer division counts only whole rows: a 130-pixel viewport with 30-pixel rows gives 4,
  // which would fail the check.
  const int rows =
      (results->viewport()->height()) / results->verticalHeader()->defaultSectionSize();
  EXPECT_GT(rows, 4);
  // The handle between the documents and the results gives the results more room.
  auto* split = In<QSplitter>(library, "splResults");
  const int before = results->height();
  QList<int> sizes = split->sizes();
  ASSERT_EQ(sizes.size(), 2);
  QSplitterHandle* handle = split->handle(1);
  // The drag starts at the middle of the handle between the two panes and moves 60 pixels up, and
  // the results below should then grow.
  const QPoint from = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
  // The move event is built by hand so that it carries the held left button; the handle only drags
  // while that button is down.
  QMouseEvent move(QEvent::MouseMove, from - QPoint(0, 60),
                   handle->mapToGlobal(from - QPoint(0, 60)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 60));
  // Lets the splitter lay out its new sizes before the height is read.
  QApplication::processEvents();
  EXPECT_GT(results->height(), before);
  library->close();
}

TEST_F(LibraryWindowTest, LibraryButtonOpensTheChosenLibraryFile) {
  TfrmLibrary* library = OpenWindow();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->isVisible());
  EXPECT_TRUE(library->HasLibrary());
  EXPECT_EQ(library->LibraryFile(), libraryFile_);
  EXPECT_TRUE(std::filesystem::exists(libraryFile_));
  EXPECT_EQ(In<QLabel>(library, "lblLibraryFile")->text(), Q(libraryFile_));
  EXPECT_EQ(library->DocumentsModel().rowCount(), 0);
  // A second click shows the same window.
  Control<QPushButton>("btnLibrary")->click();
  EXPECT_EQ(window->LibraryWindow(), library);
}

TEST_F(LibraryWindowTest, AddFilesListsTheDocumentsAndNamesTheFilesThatFailed) {
  // Four inputs: two readable texts of 120 and 45 words, a .docx of eight bytes, and gone.txt,
  // which is never written.
  const auto a = folder_.Write("in/alpha.txt", Words(1, 0, 120));
  const auto b = folder_.Write("in/beta.txt", Words(2, 0, 45));
  // The length argument keeps the embedded zero bytes, which the C-string constructor would stop
  // at.
  const auto bad = folder_.Write("in/broken.docx", std::string("PK\x03\x04\x14\0\0\0", 8));
  const auto gone = folder_ / "in" / "gone.txt";
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(a), Q(b), Q(bad), Q(gone)});
  // The catcher is in place before the add starts, so the message shown when the add ends lands in
  // its Texts().
  ModalCatcher catcher;
  In<QPushButton>(library, "btnAddFiles")->click();
  EXPECT_EQ(modes_, std::vector<QFileDialog::FileMode>{QFileDialog::ExistingFiles});
  // Two waits are needed: the job stops first, and the message about failed files arrives on a
  // later pass of events.
  ASSERT_TRUE(WaitForAdd(library));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !catcher.Texts().isEmpty(); }))
      << In<QLabel>(library, "lblStatus")->text().toStdString();

  EXPECT_EQ(Titles(library), (std::vector<std::string>{"alpha.txt", "beta.txt"}));
  const LibraryDocumentModel& model = library->DocumentsModel();
  ASSERT_EQ(model.rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const QString title = model.index(row, 0).data().toString();
    // Column 1 holds the word count of each document: 120 for alpha and 45 for beta.
    EXPECT_EQ(model.index(row, 1).data().toLongLong(), title == "alpha.txt" ? 120 : 45);
    EXPECT_FALSE(model.index(row, 2).data().toString().isEmpty());
    // Column 3 is the stored path, which ends with the file name shown as the title.
    EXPECT_TRUE(model.index(row, 3).data().toString().endsWith(title));
  }
  // Once the add has finished, the progress dialog has been dropped.
  EXPECT_EQ(library->AddProgressDialog(), nullptr);
  // Both failures are reported together in a single message, and each one is named by its full
  // path.
  ASSERT_EQ(catcher.Texts().size(), 1);
  for (const auto& failed : {bad, gone}) {
    EXPECT_TRUE(catcher.Texts().front().contains(Q(failed)))
        << catcher.Texts().front().toStdString();
  }
  EXPECT_TRUE(In<QLabel>(library, "lblStatus")->text().startsWith("2 added"));

  // Adding the same files again changes nothing.
  ChoosePaths(library, {Q(a), Q(b)});
  In<QPushButton>(library, "btnAddFiles")->click();
  ASSERT_TRUE(WaitForAdd(library));
  // A second add of the same two files leaves the row count at 2 and counts both as unchanged.
  EXPECT_EQ(library->DocumentsModel().rowCount(), 2);
  EXPECT_TRUE(
      In<QLabel>(library, "lblStatus")->text().startsWith("0 added, 0 replaced, 2 unchanged"));
}

TEST_F(LibraryWindowTest, AddFolderAddsItsArticlesRecursivelyAndRemoveTakesThemOut) {
  // Three levels of folders, so only a recursive add finds three.txt.
  folder_.Write("tree/one.txt", Words(1, 0, 30));
  folder_.Write("tree/sub/two.txt", Words(2, 0, 30));
  folder_.Write("tree/sub/deeper/three.txt", Words(3, 0, 30));
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(folder_ / "tree")});
  In<QPushButton>(library, "btnAddFolder")->click();
  EXPECT_EQ(modes_, std::vector<QFileDialog::FileMode>{QFileDialog::Directory});
  ASSERT_TRUE(WaitForAdd(library));
  EXPECT_EQ(Titles(library), (std::vector<std::string>{"one.txt", "three.txt", "two.txt"}));

  auto* table = In<QTableView>(library, "tblDocuments");
  auto* remove = In<QPushButton>(library, "btnRemove");
  // Remove stays disabled until a document row is selected.
  EXPECT_FALSE(remove->isEnabled());
  // The row is found by its title because the model's order is not tied to the order of the files;
  // -1 means two.txt is missing, and ASSERT_GE stops the test.
  const int row = [&] {
    for (int r = 0; r < 3; ++r) {
      if (library->DocumentsModel().index(r, 0).data().toString() == "two.txt") return r;
    }
    return -1;
  }();
  ASSERT_GE(row, 0);
  table->selectRow(row);
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(Titles(library), (std::vector<std::string>{"one.txt", "three.txt"}));
  // Removed from the file, not only from the table.
  EXPECT_EQ(Library::OpenFile(libraryFile_, false).Documents().size(), 2u);
}

TEST_F(LibraryWindowTest, CancellingAnAddKeepsWholeBatchesAndSaysSo) {
  // 400 files of 200 words each give the worker enough to do that the cancel click lands before it
  // ends.
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) {
    folder_.Write("many/doc" + std::to_string(i) + ".txt", Words(i, 0, 200));
  }
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(folder_ / "many")});
  In<QPushButton>(library, "btnAddFolder")->click();
  // The dialog already exists when the click returns, so the add runs in the background while the
  // test goes on.
  QProgressDialog* progress = library->AddProgressDialog();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  // Adding again is blocked while an add is running.
  EXPECT_FALSE(In<QPushButton>(library, "btnAddFiles")->isEnabled());
  // A QProgressDialog has a single button by default, its cancel button, so the first QPushButton
  // found is that button.
  auto* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(WaitForAdd(library));

  const QString status = In<QLabel>(library, "lblStatus")->text();
  EXPECT_TRUE(status.contains(QStringLiteral("cancelled"))) << status.toStdString();
  const int added = library->DocumentsModel().rowCount();
  EXPECT_LT(added, kFiles);
  // Batches of 32 are written whole or not at all. A cancel during the fourth batch, for example,
  // leaves 96 documents and not 100.
  EXPECT_EQ(added % 32, 0) << "batches are written whole";
  // Reopening the file confirms that the shown rows are exactly what was written to disk.
  EXPECT_EQ(Library::OpenFile(libraryFile_, false).Documents().size(),
            static_cast<std::size_t>(added));
  EXPECT_EQ(library->AddProgressDialog(), nullptr);
  EXPECT_TRUE(In<QPushButton>(library, "btnAddFiles")->isEnabled());
}

TEST_F(LibraryWindowTest, TheAddJobCancelledBeforeItsFirstBatchWritesNothing) {
  for (int i = 0; i < 5; ++i) folder_.Write("few/d" + std::to_string(i) + ".txt", Words(i, 0, 40));
  // Drives the add job directly, with no window, to control exactly when the cancel arrives.
  LibraryAddJob job;
  std::optional<AddReport> finished;
  QString error;
  // Keeps the report and the error text from the Finished signal so the test can check them after
  // the job is done.
  QObject::connect(&job, &LibraryAddJob::Finished, [&](const AddReport& report, const QString& e) {
    finished = report;
    error = e;
  });
  // No window has opened this library, so its folder is made here before the job writes into it.
  std::filesystem::create_directories(libraryFile_.parent_path());
  // A cancel made before Start must not stop the job, since Start clears it.
  job.Cancel();
  ASSERT_TRUE(job.Start(libraryFile_, {folder_ / "few"}));
  // Start clears an earlier cancel; this one comes while the first batch is being read.
  job.Cancel();
  ASSERT_TRUE(ProcessEventsUntil([&] { return finished.has_value(); }));
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  // A cancel during the first batch still finishes without an error, marks the report as
  // cancelled, and adds nothing.
  EXPECT_TRUE(finished->Cancelled);
  EXPECT_EQ(finished->Added, 0u);
  EXPECT_EQ(Library::OpenFile(libraryFile_, false).Documents().size(), 0u);
}

TEST_F(LibraryWindowTest, CheckThenDoubleClickComparesTheDocumentInTheOtherPaneAnywhere) {
  // Article 2 holds 30 words of alpha's and 10 of its own; beta shares nothing.
  const std::string alpha = Words(1, 0, 200);
  const auto a = folder_.Write("in/alpha.txt", alpha);
  const auto b = folder_.Write("in/beta.txt", Words(2, 0, 200));
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(a), Q(b)});
  In<QPushButton>(library, "btnAddFiles")->click();
  ASSERT_TRUE(WaitForAdd(library));
  ASSERT_EQ(library->DocumentsModel().rowCount(), 2);

  // The check runs with match setting 0, and the double-click later switches it to 1.
  Control<QComboBox>("cbxMatch")->setCurrentIndex(0);
  Type(window->Pane2(), QString::fromStdString(Words(9, 0, 10) + " " + Words(1, 50, 30)));
  In<QPushButton>(library, "btnCheck2")->click();
  const LibraryCheckModel& results = library->ResultsModel();
  ASSERT_EQ(results.rowCount(), 1);
  EXPECT_EQ(results.index(0, 0).data().toString(), "alpha.txt");
  EXPECT_EQ(results.index(0, 1).data().toString(), "75.0%");  // 30 of the article's 40 words
  EXPECT_EQ(results.index(0, 2).data().toString(), "15.0%");  // 30 of alpha's 200 words
  // Column 3 is 30, the single copied passage; column 4 is 1, one block.
  EXPECT_EQ(results.index(0, 3).data().toInt(), 30);
  EXPECT_EQ(results.index(0, 4).data().toInt(), 1);

  auto* table = In<QTableView>(library, "tblResults");
  // visualRect is given in viewport coordinates, so the clicks go to the viewport and not to the
  // table.
  const QRect cell = table->visualRect(results.index(0, 0));
  ASSERT_TRUE(cell.isValid());
  // An item view takes a double click as the second press after a click.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());

  EXPECT_EQ(window->Pane1().Text(), U(QString::fromStdString(alpha)));
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 1);
  // The fields take the row's figures: edtDuplicate shows 75, the share of Article 2, and
  // edtDuplicate1 shows 15, the share of alpha.
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate")->Value(), 75.0);
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate1")->Value(), 15.0);
  // The comparison itself ran, so the window holds matched blocks.
  EXPECT_FALSE(window->Blocks().Empty());
}

// The window's own settings (a minimum of 2, a gap of 5) would find more than the check did:
// the double-click compares with the check's settings, and the window shows the row's figures.
TEST_F(LibraryWindowTest, TheComparisonADoubleClickOpensShowsTheFiguresOfItsRow) {
  const std::string alpha = Words(1, 0, 200);
  const auto a = folder_.Write("in/alpha.txt", alpha);
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(a)});
  In<QPushButton>(library, "btnAddFiles")->click();
  ASSERT_TRUE(WaitForAdd(library));
  // These window settings differ from the check's; the double-click below must not use them.
  Control<QSpinBox>("minNumWords")->setValue(2);
  Control<QComboBox>("cbxMatch")->setCurrentIndex(1);
  Control<QSpinBox>("spnGap")->setValue(5);
  // A passage of 30 words, two short ones of 3 and 4 words a few words apart.
  Type(window->Pane2(), QString::fromStdString(Words(9, 0, 10) + " " + Words(1, 50, 30) + " " +
                                               Words(9, 20, 3) + " " + Words(1, 120, 3) + " " +
                                               Words(9, 30, 2) + " " + Words(1, 150, 4)));
  In<QPushButton>(library, "btnCheck2")->click();
  const LibraryCheckModel& results = library->ResultsModel();
  ASSERT_EQ(results.rowCount(), 1);
  // The row's block count, longest passage and share are read before the double-click replaces the
  // window's state.
  const int rowBlocks = results.index(0, 4).data().toInt();
  const int rowLongest = results.index(0, 3).data().toInt();
  const QString rowShare = results.index(0, 1).data().toString();
  // Calls the slot directly, skipping the mouse, since only the comparison it opens is under test
  // here.
  library->tblResultsDoubleClick(results.index(0, 0));
  EXPECT_EQ(window->Blocks().Count(), rowBlocks);
  int longest = 0;
  for (int i = 0; i < window->Blocks().Count(); ++i) {
    // Words2 is each block's length in Article 2, and the largest one must equal the row's longest
    // passage.
    longest = std::max(longest, static_cast<int>(window->Blocks().Block(i).Words2));
  }
  EXPECT_EQ(longest, rowLongest);
  // The field is formatted as the row shows its share, with one decimal and a percent sign, so the
  // two strings compare exactly.
  EXPECT_EQ(QStringLiteral("%1%").arg(Control<NumericField>("edtDuplicate")->Value(), 0, 'f', 1),
            rowShare);
  // The compare bar says which settings made these figures.
  EXPECT_EQ(Control<QSpinBox>("minNumWords")->value(), 8);
  EXPECT_EQ(Control<QSpinBox>("spnGap")->value(), 0);
}

TEST_F(LibraryWindowTest, CheckingArticleOneSendsTheDocumentToPaneTwo) {
  const std::string beta = Words(2, 0, 100);
  const auto b = folder_.Write("in/beta.txt", beta);
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(b)});
  In<QPushButton>(library, "btnAddFiles")->click();
  ASSERT_TRUE(WaitForAdd(library));
  // Passages in another order than beta's: Anywhere finds both.
  Type(window->Pane1(), QString::fromStdString(Words(2, 60, 20) + " " + Words(2, 10, 20)));
  In<QPushButton>(library, "btnCheck1")->click();
  ASSERT_EQ(library->ResultsModel().rowCount(), 1);
  EXPECT_EQ(library->ResultsModel().index(0, 4).data().toInt(), 2);
  library->tblResultsDoubleClick(library->ResultsModel().index(0, 0));
  EXPECT_EQ(window->Pane2().Text(), U(QString::fromStdString(beta)));
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 1);
  // All 40 words of Article 1 come from beta's 100 words, which gives 40.0 for beta, now in
  // Article 2.
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate")->Value(), 40.0);
}

// Pairs…: the pairs of the library, or of a folder's documents, listed with the figures of the
// command line; a double-click puts both documents into the panes and compares them.
TEST_F(LibraryWindowTest, PairsListsThePairsAndADoubleClickComparesBothDocuments) {
  // one and two share 40 words, two and three 25; four shares nothing; the folder "other" holds
  // a pair of its own.
  const std::string one = Words(1, 0, 200);
  // Two is 100 + 40 + 25 = 165 words; its 40 words of one are positions 50..89, and its 25 words
  // of three are positions 0..24.
  const std::string two = Words(2, 0, 100) + " " + Words(1, 50, 40) + " " + Words(3, 0, 25);
  const std::string three = Words(3, 0, 150);
  const auto p1 = folder_.Write("class/one.txt", one);
  const auto p2 = folder_.Write("class/two.txt", two);
  const auto p3 = folder_.Write("class/three.txt", three);
  const auto p4 = folder_.Write("class/four.txt", Words(4, 0, 120));
  // Five ends with positions 0..11 of one, so one-five shares 12 words while two-five shares none.
  const auto p5 = folder_.Write("other/five.txt", Words(5, 0, 80) + " " + Words(1, 0, 12));
  TfrmLibrary* library = OpenWindow();
  ChoosePaths(library, {Q(p1), Q(p2), Q(p3), Q(p4), Q(p5)});
  In<QPushButton>(library, "btnAddFiles")->click();
  ASSERT_TRUE(WaitForAdd(library));
  ASSERT_EQ(library->DocumentsModel().rowCount(), 5);
  EXPECT_TRUE(In<QPushButton>(library, "btnPairs")->isEnabled());

  // Triggers the menu action directly; the pairs work starts at once, with its own progress
  // dialog.
  library->PairsOfLibraryAction()->trigger();
  EXPECT_NE(library->PairsProgressDialog(), nullptr);
  // The job stops first, and its window appears on a later pass of events.
  ASSERT_TRUE(ProcessEventsUntil([library] { return !library->PairsJob().Running(); }));
  ASSERT_TRUE(ProcessEventsUntil([library] { return library->PairsWindow() != nullptr; }));
  LibraryPairsWindow* pairs = library->PairsWindow();
  EXPECT_TRUE(pairs->isVisible());
  EXPECT_EQ(library->PairsProgressDialog(), nullptr);
  const LibraryPairsModel& model = pairs->Model();
  ASSERT_EQ(model.rowCount(), 3);
  // Most shared words first: one-two (40), two-three (25), one-five (12).
  const auto row = [&](int r) {
    return std::make_pair(model.index(r, 0).data().toString().toStdString(),
                          model.index(r, 1).data().toString().toStdString());
  };
  EXPECT_EQ(row(0), std::make_pair(std::string("one.txt"), std::string("two.txt")));
  EXPECT_EQ(model.index(0, 2).data().toInt(), 40);
  EXPECT_EQ(model.index(0, 3).data().toString(), "20.0%");  // 40 of one's 200 words
  EXPECT_EQ(model.index(0, 4).data().toString(), "24.2%");  // 40 of two's 165 words
  EXPECT_EQ(model.index(0, 5).data().toInt(), 40);
  EXPECT_EQ(model.index(1, 2).data().toInt(), 25);
  EXPECT_EQ(model.index(2, 2).data().toInt(), 12);
  EXPECT_TRUE(pairs->Status()->text().contains("5 documents; 3 pairs"))
      << pairs->Status()->text().toStdString();

  // A double-click: one into Article 1, two into Article 2, compared with the pairs' settings.
  emit pairs->Table()->doubleClicked(model.index(0, 0));
  EXPECT_EQ(window->Pane1().Text(), U(QString::fromStdString(one)));
  EXPECT_EQ(window->Pane2().Text(), U(QString::fromStdString(two)));
  EXPECT_EQ(Control<QComboBox>("cbxMatch")->currentIndex(), 1);
  // 40 of one's 200 words is 20.0 for Article 1; 40 / 165 is about 24.24 for Article 2, hence the
  // tolerance.
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate1")->Value(), 20.0);
  EXPECT_NEAR(Control<NumericField>("edtDuplicate")->Value(), 24.24, 0.05);

  // The pairs of a folder: only the documents from under it take part.
  ChoosePaths(library, {Q(folder_ / "class")});
  library->PairsInFolderAction()->trigger();
  ASSERT_TRUE(ProcessEventsUntil([library] { return !library->PairsJob().Running(); }));
  // model is a reference into the pairs window that is already open, and it is refilled in place,
  // so the test waits for its new row count.
  ASSERT_TRUE(ProcessEventsUntil([&] { return model.rowCount() == 2; }));
  EXPECT_TRUE(pairs->Status()->text().contains("4 documents; 2 pairs"))
      << pairs->Status()->text().toStdString();
}

// name becomes the test's name, make writes the unusable library file, and cause is text the error
// message must contain.
struct BadLibraryCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* cause;  // part of the message
};

class BadLibraryTest : public LibraryWindowTest,
                       public ::testing::WithParamInterface<BadLibraryCase> {};

TEST_P(BadLibraryTest, IsReportedByFileAndCauseAndLeavesNoLibraryOpen) {
  // The broken file is written before the window opens, so the window's first open hits it.
  GetParam().make(libraryFile_);
  ModalCatcher catcher;
  TfrmLibrary* library = OpenWindow();
  ASSERT_NE(library, nullptr);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !catcher.Texts().isEmpty(); }));
  const QString message = catcher.Texts().front();
  EXPECT_TRUE(message.contains(Q(libraryFile_))) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromLatin1(GetParam().cause))) << message.toStdString();
  // The failed library is not kept open, and the commands that need a library stay disabled.
  EXPECT_FALSE(library->HasLibrary());
  EXPECT_FALSE(In<QPushButton>(library, "btnAddFiles")->isEnabled());
  EXPECT_FALSE(In<QPushButton>(library, "btnCheck1")->isEnabled());

  // Open Library… then opens another file.
  const auto other = folder_ / "other.sqlite";
  // other.sqlite does not exist yet; choosing it with Open Library… must make the window usable
  // again.
  ChoosePaths(library, {Q(other)});
  In<QPushButton>(library, "btnOpenLibrary")->click();
  EXPECT_TRUE(library->HasLibrary());
  EXPECT_EQ(library->LibraryFile(), other);
  EXPECT_TRUE(In<QPushButton>(library, "btnAddFiles")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    LibraryWindow, BadLibraryTest,
    ::testing::Values(BadLibraryCase{"TextFile",
                                     [](const std::filesystem::path& file) {
                                       // The parent folder must exist before the text file can be
                                       // written.
                                       std::filesystem::create_directories(file.parent_path());
                                       std::ofstream(file) << "just some words, not a database\n";
                                     },
                                     "not a database"},
                      BadLibraryCase{"NewerVersion",
                                     [](const std::filesystem::path& file) {
                                       std::filesystem::create_directories(file.parent_path());
                                       // Creates a valid library first, then sets SQLite's
                                       // user_version one above kLibrarySchemaVersion, so the next
                                       // open sees a schema newer than it knows.
                                       Library::OpenFile(file, true);
                                       SqliteDatabase db(file, OpenMode::ReadWriteCreate);
                                       db.Execute("PRAGMA user_version = " +
                                                  std::to_string(kLibrarySchemaVersion + 1));
                                     },
                                     "newer version"}),
    [](const auto& info) { return std::string(info.param.name); });

// A library on a PostgreSQL server the test starts: Open Server Library… takes its address,
// the window names the server (never a password), adds to it, and remembers it.
TEST_F(LibraryWindowTest, OpenServerLibraryTakesAnAddressAndRemembersIt) {
  // The server lives only for this test, and each schema from NewSchema is its own library.
  PgCluster server;
  const std::string schema = server.NewSchema();
  const std::string address = server.Address(schema);
  InitialiseServerLibrary(address, {});
  const auto a = folder_.Write("in/alpha.txt", Words(1, 0, 120));
  TfrmLibrary* library = OpenWindow();
  ASSERT_NE(library, nullptr);
  QStringList offered;
  QString answer = QString::fromStdString(address);
  // Records the address offered each time and answers with whatever answer holds at that moment.
  library->SetAddressAsker([&](const QString& last) {
    offered << last;
    return answer;
  });
  In<QPushButton>(library, "btnOpenServer")->click();
  ASSERT_TRUE(library->HasLibrary());
  const QString label = In<QLabel>(library, "lblLibraryFile")->text();
  // The label names the server by host and port.
  EXPECT_TRUE(label.contains(QStringLiteral("127.0.0.1:%1").arg(server.Port())))
      << label.toStdString();
  // Adds without a file dialog; the document must reach the server's documents table.
  library->AddPaths({Q(a)});
  ASSERT_TRUE(WaitForAdd(library));
  EXPECT_EQ(Titles(library), std::vector<std::string>{"alpha.txt"});
  EXPECT_EQ(server.Value(schema, "SELECT title FROM documents"), "alpha.txt");
  EXPECT_EQ(TfrmLibrary::RememberedLibrary().string(), address);

  // Asked again, the last address is offered; an answer that is no address is refused by name
  // and the library stays open.
  answer = QStringLiteral("just-a-name");
  ModalCatcher catcher;
  In<QPushButton>(library, "btnOpenServer")->click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !catcher.Texts().isEmpty(); }));
  EXPECT_TRUE(catcher.Texts().front().contains(QStringLiteral("just-a-name")));
  // The first ask offered nothing because no address had been remembered yet; the second offered
  // the address that had opened.
  EXPECT_EQ(offered, (QStringList{QString(), QString::fromStdString(address)}));
  EXPECT_TRUE(library->HasLibrary());

  // An address holding a password is refused: it would be remembered in the settings.
  answer = QString::fromStdString(address + " password=hush");
  In<QPushButton>(library, "btnOpenServer")->click();
  ASSERT_TRUE(ProcessEventsUntil([&] { return catcher.Texts().size() == 2; }));
  EXPECT_TRUE(catcher.Texts().back().contains(QStringLiteral("PGPASSWORD")));
  EXPECT_FALSE(catcher.Texts().back().contains(QStringLiteral("hush")));
  // The refused address is not remembered; the earlier one stays.
  EXPECT_EQ(TfrmLibrary::RememberedLibrary().string(), address);
}

}  // namespace
}  // namespace vellora::test
