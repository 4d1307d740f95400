// The library window: the documents of a library file or server library, adding files and
// folders to it in a worker thread, removing them, and checking either article of the main window
// against them.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Library.h"
#include "LibraryAddJob.h"
#include "LibraryModels.h"
#include "LibraryPairsJob.h"
#include "LibraryPairsWindow.h"

class QAction;
class QFileDialog;

namespace Ui {
class TfrmLibrary;
}

class TfrmLibrary : public QWidget {
  Q_OBJECT

 public:
  // What the window reads of the two articles it checks: a pane's text (pane 1 or 2) and the
  // minimum length chosen for comparisons.
  struct MainArticles {
    std::function<std::u16string(int pane)> Text;
    std::function<std::int32_t()> MinimumWords;
  };

  // Opens (or makes) the library file; a file that cannot be opened is reported by name and cause
  // and leaves the window without a library until another one is opened.
  TfrmLibrary(MainArticles articles, const std::filesystem::path& file, QWidget* parent = nullptr);
  ~TfrmLibrary() override;

  // Closes the library shown and opens this one, a file or a server address; false (after the
  // message) when it cannot. What opens is remembered for the next time the window opens.
  bool OpenLibrary(const std::filesystem::path& file);
  bool HasLibrary() const { return library_.has_value(); }
  const std::filesystem::path& LibraryFile() const { return file_; }

  // Add Files…, Add Folder… and Open Library… ask this for their paths; an empty result means
  // cancelled. By default the dialog runs modally.
  using FileChooser = std::function<QStringList(QFileDialog& dialog)>;
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  // Open Server Library… asks this for a server address, offering the last one opened; an empty
  // result means cancelled. By default an input dialog runs modally.
  using AddressAsker = std::function<QString(const QString& last)>;
  void SetAddressAsker(AddressAsker asker) { asker_ = std::move(asker); }

  // The library (file or server address) last opened in the window, or the default file.
  static std::filesystem::path RememberedLibrary();

  // Starts adding in the worker; the progress dialog shows until it finishes.
  void AddPaths(const QStringList& paths);

  vellora::LibraryDocumentModel& DocumentsModel() { return documents_; }
  vellora::LibraryCheckModel& ResultsModel() { return results_; }
  vellora::LibraryAddJob& AddJob() { return job_; }
  // Pairs… offers these two: the pairs of the whole library, or of the documents from a folder
  // (chosen like Add Folder…). The pairs are found in a worker, with a progress dialog that can
  // cancel, and listed in the pairs window.
  QAction* PairsOfLibraryAction() const { return actPairsLibrary_; }
  QAction* PairsInFolderAction() const { return actPairsFolder_; }
  void FindPairs(const std::vector<std::filesystem::path>& under, const QString& scope);
  vellora::LibraryPairsJob& PairsJob() { return pairsJob_; }
  QProgressDialog* PairsProgressDialog() { return pairsProgress_; }
  // Made when pairs are first listed.
  vellora::LibraryPairsWindow* PairsWindow() const { return pairsWindow_; }
  QProgressDialog* AddProgressDialog() { return progress_; }

 signals:
  // A double-clicked result: put the document's text into that pane and compare it with the
  // settings of the check that found it (Anywhere, whole words, that minimum, no gaps), so that
  // the window shows the figures of the result's row.
  void CompareWithPane(int pane, const QString& title, const std::u16string& text,
                       std::int32_t minimum);

 public slots:
  void btnOpenLibraryClick();
  void btnOpenServerClick();
  void btnAddFilesClick();
  void btnAddFolderClick();
  void btnRemoveClick();
  void btnCheck1Click();
  void btnCheck2Click();
  void tblResultsDoubleClick(const QModelIndex& index);
  // Both documents of the pair into the panes (the first into Article 1), then compared.
  void ComparePair(const vellora::PairHit& pair);

 private:
  QStringList Choose(QFileDialog& dialog);
  void Check(int pane);
  void ReloadDocuments();
  void AddFinished(const vellora::AddReport& report, const QString& error);
  void UpdateCommands();
  void PairsFinished(const vellora::PairsReport& report, const QString& error);

  std::unique_ptr<Ui::TfrmLibrary> ui;
  MainArticles articles_;
  std::filesystem::path file_;
  std::optional<vellora::Library> library_;
  vellora::LibraryDocumentModel documents_;
  vellora::LibraryCheckModel results_;
  std::int32_t checkedMinimum_ = 0;  // the minimum the shown results were found with
  vellora::LibraryAddJob job_;
  QPointer<QProgressDialog> progress_;
  QAction* actPairsLibrary_ = nullptr;
  QAction* actPairsFolder_ = nullptr;
  vellora::LibraryPairsJob pairsJob_;
  QPointer<QProgressDialog> pairsProgress_;
  QPointer<vellora::LibraryPairsWindow> pairsWindow_;
  QString pairsScope_;
  std::int32_t pairsMinimum_ = 0;
  FileChooser chooser_;
  AddressAsker asker_;
};
