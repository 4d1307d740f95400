/*
 * Runs the library window: it opens a local library file or a server address, lists the stored
 * documents and acts on them. Adding files or folders and finding pairs run as background jobs,
 * each shown by its own cancellable progress dialog that lives from the start call until the job's
 * Finished signal. Checking the text of Article 1 or 2 fills the results table, and
 * double-clicking a hit, or choosing a pair, sends document texts to the main window through
 * CompareWithPane. library_ is empty whenever no library is open, and the commands return early
 * then; UpdateCommands sets the buttons from library_ and the two jobs and is called after each
 * change of that state. The program settings remember the last library opened and the last server
 * address.
 */
#include "FLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "DefaultLibrary.h"
#include "ErrorReport.h"
#include "LibraryError.h"
#include "LibraryLocation.h"
#include "MatchChoice.h"
#include "ShareSplitter.h"
#include "ui_FLibrary.h"

namespace {

// Goes through QFile's local 8-bit encoding so the path's bytes are the ones the file system uses;
// PathText turns them back for display and settings.
std::filesystem::path LocalPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Rows of a progress dialog are ints; a huge add is scaled into them.
int ProgressValue(qulonglong value) {
  // Counts are capped at 0x7fffffff, the largest int, rather than scaled: once the total passes
  // it, the maximum stays there.
  return static_cast<int>(std::min<qulonglong>(value, 0x7fffffff));
}

// Settings: the library last opened, and the last server address typed.
const QString kLibraryKey = QStringLiteral("Library/Location");
const QString kServerKey = QStringLiteral("Library/ServerAddress");

// Builds, e.g., "3 added, 1 replaced, 0 unchanged, 2 failed." with the failure and cancel parts
// only when they apply; the "TfrmLibrary" context shares its translations with the window's tr().
QString AddSummary(const vellora::AddReport& report) {
  QString text = QCoreApplication::translate("TfrmLibrary", "%1 added, %2 replaced, %3 unchanged")
                     .arg(report.Added)
                     .arg(report.Replaced)
                     .arg(report.Unchanged);
  if (!report.Failures.empty())
    text += QCoreApplication::translate("TfrmLibrary", ", %1 failed").arg(report.Failures.size());
  if (report.Cancelled)
    text += QCoreApplication::translate("TfrmLibrary", "; cancelled, the rest was not added");
  return text + QLatin1Char('.');
}

}  // namespace

TfrmLibrary::TfrmLibrary(MainArticles articles, const std::filesystem::path& file, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui(std::make_unique<Ui::TfrmLibrary>()),
      articles_(std::move(articles)) {
  ui->setupUi(this);
  // The documents and the results share the window's height at a handle the user can move; the
  // results always have room for more than a few rows.
  {
    auto* split = new vellora::ShareSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splResults"));
    auto* lower = new QWidget(split);
    lower->setObjectName(QStringLiteral("panResults"));
    auto* box = new QVBoxLayout(lower);
    box->setContentsMargins(0, 0, 0, 0);
    // The splitter later takes the document table's place in the main layout at this index.
    const int at = ui->layMain->indexOf(ui->tblDocuments);
    ui->layMain->removeWidget(ui->tblDocuments);
    ui->layMain->removeItem(ui->layCommands);
    // A layout that still has a parent cannot be added to another layout, so the commands layout
    // is detached before it moves into the lower part.
    ui->layCommands->setParent(nullptr);
    ui->layMain->removeWidget(ui->lblStatus);
    ui->layMain->removeWidget(ui->tblResults);
    box->addLayout(ui->layCommands);
    box->addWidget(ui->lblStatus);
    box->addWidget(ui->tblResults);
    constexpr int kLeastResultRows = 6;
    // Header height, six rows of the default row height and the frame on both sides; e.g. a
    // 25-pixel header, 30-pixel rows and a 1-pixel frame give 25 + 180 + 2 = 207 pixels.
    ui->tblResults->setMinimumHeight(ui->tblResults->horizontalHeader()->sizeHint().height() +
                                     kLeastResultRows *
                                         ui->tblResults->verticalHeader()->defaultSectionSize() +
                                     2 * ui->tblResults->frameWidth());
    split->addWidget(ui->tblDocuments);
    split->addWidget(lower);
    ui->layMain->insertWidget(at, split);
    split->SetFirstShare(0.4);
  }
  // Both models are members of the window; the views only show them.
  ui->tblDocuments->setModel(&documents_);
  ui->tblResults->setModel(&results_);
  ui->tblDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui->tblDocuments->horizontalHeader()->resizeSection(0, 220);
  ui->tblResults->horizontalHeader()->resizeSection(0, 220);
  for (int column : {1, 2}) {
    ui->tblDocuments->horizontalHeader()->setSectionResizeMode(column,
                                                               QHeaderView::ResizeToContents);
  }
  for (int column : {1, 2, 3}) {
    ui->tblResults->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  connect(ui->btnOpenLibrary, &QPushButton::clicked, this, &TfrmLibrary::btnOpenLibraryClick);
  connect(ui->btnOpenServer, &QPushButton::clicked, this, &TfrmLibrary::btnOpenServerClick);
  connect(ui->btnAddFiles, &QPushButton::clicked, this, &TfrmLibrary::btnAddFilesClick);
  connect(ui->btnAddFolder, &QPushButton::clicked, this, &TfrmLibrary::btnAddFolderClick);
  connect(ui->btnRemove, &QPushButton::clicked, this, &TfrmLibrary::btnRemoveClick);
  connect(ui->btnCheck1, &QPushButton::clicked, this, &TfrmLibrary::btnCheck1Click);
  connect(ui->btnCheck2, &QPushButton::clicked, this, &TfrmLibrary::btnCheck2Click);
  connect(ui->tblResults, &QTableView::doubleClicked, this, &TfrmLibrary::tblResultsDoubleClick);
  connect(&job_, &vellora::LibraryAddJob::Progress, this,
          [this](qulonglong done, qulonglong total) {
            // Reports can arrive when no dialog exists, before AddPaths makes it or after
            // AddFinished has cleared it.
            if (!progress_) return;
            progress_->setMaximum(ProgressValue(total));
            progress_->setValue(ProgressValue(done));
          });
  connect(&job_, &vellora::LibraryAddJob::Finished, this, &TfrmLibrary::AddFinished);
  auto* pairsMenu = new QMenu(ui->btnPairs);
  actPairsLibrary_ = pairsMenu->addAction(tr("Pairs of the Library"));
  actPairsLibrary_->setObjectName(QStringLiteral("actPairsLibrary"));
  actPairsFolder_ = pairsMenu->addAction(tr("Pairs in a Folder…"));
  actPairsFolder_->setObjectName(QStringLiteral("actPairsFolder"));
  ui->btnPairs->setMenu(pairsMenu);
  connect(actPairsLibrary_, &QAction::triggered, this,
          [this] { FindPairs({}, tr("The library")); });
  connect(actPairsFolder_, &QAction::triggered, this, [this] {
    QFileDialog dialog(this, tr("Pairs in a Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QStringList chosen = Choose(dialog);
    if (chosen.isEmpty()) return;
    FindPairs({LocalPath(chosen.front())}, chosen.front());
  });
  connect(&pairsJob_, &vellora::LibraryPairsJob::Progress, this,
          [this](qulonglong done, qulonglong total) {
            if (!pairsProgress_) return;
            pairsProgress_->setMaximum(ProgressValue(total));
            pairsProgress_->setValue(ProgressValue(done));
          });
  connect(&pairsJob_, &vellora::LibraryPairsJob::Finished, this, &TfrmLibrary::PairsFinished);
  // The Remove button depends on the selection, so every selection change refreshes the commands.
  connect(ui->tblDocuments->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmLibrary::UpdateCommands);
  // A failure to open here is reported and leaves the window with no library rather than ending
  // construction.
  OpenLibrary(file);
}

TfrmLibrary::~TfrmLibrary() = default;

bool TfrmLibrary::OpenLibrary(const std::filesystem::path& file) {
  // The previous library's state is cleared first, so after a failed open the tables are empty and
  // file_ already names the new path.
  library_.reset();
  documents_.SetDocuments({});
  results_.SetHits(0, {});
  file_ = file;
  bool opened = false;
  try {
    const bool server = vellora::IsServerAddress(file.string());
    std::error_code ignored;
    // The folder of a local library file is made so a new library can be created there; an error
    // making it is ignored at this step.
    if (!server && file.has_parent_path()) {
      std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // A library of an earlier version is brought up to date while it opens, which can take
    // minutes: a progress window shows how far it got, and the window keeps drawing itself.
    std::unique_ptr<QProgressDialog> upgrading;
    // The progress dialog is created on the first report only; processEvents lets the windows
    // repaint while the open blocks this thread.
    const vellora::StoreProgress upgrade = [this, &upgrading](std::size_t done, std::size_t total) {
      if (!upgrading) {
        upgrading = std::make_unique<QProgressDialog>(
            tr("Opening the library: bringing it up to date…"), QString(), 0, 0, this);
        upgrading->setObjectName(QStringLiteral("dlgUpgradeProgress"));
        upgrading->setWindowTitle(tr("Library"));
        // The upgrade resumes where it stopped when the program is ended; there is no Cancel.
        upgrading->setCancelButton(nullptr);
        upgrading->setWindowModality(Qt::ApplicationModal);
        upgrading->setMinimumDuration(0);
        upgrading->setAutoClose(false);
        upgrading->setAutoReset(false);
        upgrading->show();
      }
      upgrading->setMaximum(ProgressValue(total));
      upgrading->setValue(ProgressValue(done));
      QCoreApplication::processEvents();
    };
    // The upgrade dialog is held by the try block and goes away when it ends, whether the open
    // succeeded or threw.
    library_.emplace(vellora::OpenLibrary(file.string(), {}, true, upgrade));
    opened = true;
    ReloadDocuments();
    // A server is shown by the name the store gives it, which never holds a password.
    ui->lblLibraryFile->setText(server ? QString::fromStdString(library_->Store().Name())
                                       : PathText(file));
    ui->lblStatus->clear();
    // Only a successful open is remembered; for a server the stored text is the address as given.
    vellora::OpenProgramSettings()->setValue(kLibraryKey, PathText(file));
  } catch (const std::exception& e) {
    library_.reset();
    ui->lblLibraryFile->setText(tr("No library open"));
    ui->lblStatus->setText(QString::fromStdString(e.what()));
    UpdateCommands();
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
  UpdateCommands();
  // Reports whether the store opened; a later failure reading its documents is shown by
  // ReloadDocuments and does not change this.
  return opened;
}

void TfrmLibrary::ReloadDocuments() {
  if (!library_) return;
  try {
    documents_.SetDocuments(library_->Documents());
  } catch (const std::exception& e) {
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
}

void TfrmLibrary::UpdateCommands() {
  // While an add runs, every command that touches the library is disabled, opening another one
  // included; pairs also wait for their own job.
  const bool ready = library_.has_value() && !job_.Running();
  ui->btnOpenLibrary->setEnabled(!job_.Running());
  ui->btnOpenServer->setEnabled(!job_.Running());
  ui->btnAddFiles->setEnabled(ready);
  ui->btnAddFolder->setEnabled(ready);
  ui->btnRemove->setEnabled(ready && ui->tblDocuments->selectionModel()->hasSelection());
  ui->btnCheck1->setEnabled(ready);
  ui->btnCheck2->setEnabled(ready);
  ui->btnPairs->setEnabled(ready && !pairsJob_.Running());
}

// chooser_ answers in place of the dialog; a rejected dialog gives an empty list, which every
// caller treats as nothing to do.
QStringList TfrmLibrary::Choose(QFileDialog& dialog) {
  if (chooser_) return chooser_(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

void TfrmLibrary::btnOpenLibraryClick() {
  QFileDialog dialog(this, tr("Open Library"));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters({tr("Libraries (*.sqlite)"), tr("All files (*)")});
  // The dialog starts in the folder of the current library file.
  dialog.setDirectory(QFileInfo(PathText(file_)).absolutePath());
  const QStringList chosen = Choose(dialog);
  if (chosen.isEmpty()) return;
  OpenLibrary(LocalPath(chosen.front()));
}

void TfrmLibrary::btnOpenServerClick() {
  const std::unique_ptr<QSettings> settings = vellora::OpenProgramSettings();
  const QString last = settings->value(kServerKey).toString();
  QString address;
  if (asker_) {
    address = asker_(last);
  } else {
    address = QInputDialog::getText(
        this, tr("Open Server Library"),
        tr("PostgreSQL address (postgresql://HOST/DATABASE or host=… dbname=…).\n"
           "The password comes from ~/.pgpass, PGPASSWORD or a service file."),
        QLineEdit::Normal, last);
  }
  address = address.trimmed();
  if (address.isEmpty()) return;
  // The password check comes before anything is opened or stored, so an address holding a password
  // is never written to the settings.
  if (vellora::AddressHoldsPassword(address.toStdString())) {
    vellora::ShowErrorReport(this,
                             tr("The address holds a password; it would be remembered with the "
                                "address. Put the password in ~/.pgpass, PGPASSWORD or a service "
                                "file instead, and open the address without it."));
    return;
  }
  if (!vellora::IsServerAddress(address.toStdString())) {
    vellora::ShowErrorReport(this,
                             tr("\"%1\" is not a server address (postgresql://HOST/DATABASE or "
                                "host=… dbname=…)")
                                 .arg(address));
    return;
  }
  // The address is remembered only when it opened.
  if (OpenLibrary(std::filesystem::path(address.toStdString()))) {
    settings->setValue(kServerKey, address);
  }
}

std::filesystem::path TfrmLibrary::RememberedLibrary() {
  const QString remembered = vellora::OpenProgramSettings()->value(kLibraryKey).toString();
  // With nothing remembered, the default library file is used.
  if (remembered.isEmpty()) return vellora::DefaultLibraryFile();
  return LocalPath(remembered);
}

void TfrmLibrary::btnAddFilesClick() {
  QFileDialog dialog(this, tr("Add Files"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters({tr("Articles (*.txt *.rtf *.docx *.odt *.doc)"), tr("All files (*)")});
  AddPaths(Choose(dialog));
}

void TfrmLibrary::btnAddFolderClick() {
  QFileDialog dialog(this, tr("Add Folder"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  AddPaths(Choose(dialog));
}

void TfrmLibrary::AddPaths(const QStringList& paths) {
  // Nothing happens without paths, without an open library or while an add runs.
  if (paths.isEmpty() || !library_ || job_.Running()) return;
  std::vector<std::filesystem::path> files;
  for (const QString& path : paths) files.push_back(LocalPath(path));
  // Small batches keep the progress moving and let a cancel stop soon.
  vellora::AddOptions options;
  options.BatchSize = 32;
  // The job is given the library's path, not the open store; when it refuses to start, no dialog
  // is made and nothing changes.
  if (!job_.Start(file_, std::move(files), options)) return;
  // The dialog is a child of the window and is held in progress_ until AddFinished; window
  // modality blocks this window only.
  progress_ = new QProgressDialog(tr("Adding documents to the library…"), tr("Cancel"), 0, 0, this);
  progress_->setObjectName(QStringLiteral("dlgAddProgress"));
  progress_->setWindowTitle(tr("Library"));
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setAutoReset(false);
  progress_->setAutoClose(false);
  progress_->setMinimumDuration(0);
  // Cancel only asks the job to stop; with auto close and reset off, the dialog stays until
  // Finished arrives.
  connect(progress_, &QProgressDialog::canceled, this, [this] {
    job_.Cancel();
    if (progress_) progress_->setLabelText(tr("Cancelling…"));
  });
  progress_->show();
  UpdateCommands();
}

void TfrmLibrary::AddFinished(const vellora::AddReport& report, const QString& error) {
  if (progress_) {
    // Closing a progress dialog emits canceled, so it is disconnected first to keep that from
    // reaching the finished job.
    progress_->disconnect(this);
    progress_->close();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  // The list is reloaded even after a failure or cancel, since part of the batch may have been
  // added.
  ReloadDocuments();
  UpdateCommands();
  ui->lblStatus->setText(AddSummary(report));
  QStringList problems;
  if (!error.isEmpty()) problems << error;
  for (const vellora::AddFailure& failure : report.Failures) {
    problems << QString::fromStdString(failure.Cause);
  }
  // The report repeats the summary, then the job's error and each failure's cause, one per line.
  if (!problems.isEmpty()) {
    vellora::ShowErrorReport(
        this, AddSummary(report) + QStringLiteral("\n\n") + problems.join(QLatin1Char('\n')));
  }
}

void TfrmLibrary::btnRemoveClick() {
  if (!library_) return;
  std::vector<std::string> ids;
  // Selected row numbers index the model's document list; the ids go to Remove as decimal strings.
  for (const QModelIndex& row : ui->tblDocuments->selectionModel()->selectedRows()) {
    ids.push_back(std::to_string(documents_.Documents()[static_cast<std::size_t>(row.row())].Id));
  }
  if (ids.empty()) return;
  try {
    const vellora::RemoveReport report = library_->Remove(ids);
    ui->lblStatus->setText(tr("%1 removed.").arg(report.Removed.size()));
  } catch (const std::exception& e) {
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
  // The hits are cleared whether or not the removal succeeded.
  results_.SetHits(0, {});
  ReloadDocuments();
  UpdateCommands();
}

void TfrmLibrary::btnCheck1Click() {
  Check(1);
}
void TfrmLibrary::btnCheck2Click() {
  Check(2);
}

void TfrmLibrary::Check(int pane) {
  if (!library_) return;
  const std::u16string article = articles_.Text(pane);
  // Below the library's guarantee a passage may be missed, so the minimum is never lower.
  const std::int32_t minimum = std::max(articles_.MinimumWords(), vellora::kDefaultMinimumWords);
  try {
    vellora::CheckReport report = library_->Check(article, minimum);
    QString status = tr("Article %1 (%2 words): %3 of %4 documents share passages of %5 words or "
                        "more. Double-click one to compare it with Article %1.")
                         .arg(pane)
                         .arg(report.ArticleWords)
                         .arg(report.Hits.size())
                         .arg(documents_.rowCount())
                         .arg(minimum);
    status += QLatin1Char(' ') + tr("Found in the library: %1 of the article (%2 words).")
                                     .arg(vellora::SharePercentText(report.LibraryShare))
                                     .arg(report.LibraryShare.Marked);
    // The common-phrase sentence is added only when the report gives a threshold other than
    // INT64_MAX and some words were left out.
    if (report.CommonThreshold != INT64_MAX && report.CommonWords > 0) {
      status += QLatin1Char(' ') + tr("%1 words are common phrases (held by more than %2 "
                                      "documents) and not counted.")
                                       .arg(report.CommonWords)
                                       .arg(report.CommonThreshold);
    }
    ui->lblStatus->setText(status);
    // The minimum is kept with the hits, so a later double-click compares with the same minimum
    // that found them.
    checkedMinimum_ = minimum;
    results_.SetHits(pane, std::move(report.Hits));
  } catch (const std::exception& e) {
    // A failed check empties the results but still records the pane.
    results_.SetHits(pane, {});
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
}

void TfrmLibrary::tblResultsDoubleClick(const QModelIndex& index) {
  if (!library_ || !index.isValid() || index.row() >= results_.rowCount()) return;
  const vellora::StoredDocument& document =
      results_.Hits()[static_cast<std::size_t>(index.row())].Document;
  try {
    const std::u16string text = library_->Text(document.Id);
    // The document goes to the other pane: hits for Article 1 open in pane 2, all others in pane
    // 1.
    emit CompareWithPane(results_.CheckedPane() == 1 ? 2 : 1,
                         QString::fromStdString(document.Title), text, checkedMinimum_);
  } catch (const std::exception& e) {
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
}

void TfrmLibrary::FindPairs(const std::vector<std::filesystem::path>& under, const QString& scope) {
  // Pairs do not start while an add or another pairs search runs.
  if (!library_ || job_.Running() || pairsJob_.Running()) return;
  vellora::PairsOptions options;
  options.MinimumWords = std::max(articles_.MinimumWords(), vellora::kDefaultMinimumWords);
  if (!pairsJob_.Start(file_, under, options)) return;
  // Scope and minimum are kept for PairsFinished and ComparePair, which run after the job has
  // ended.
  pairsScope_ = scope;
  pairsMinimum_ = options.MinimumWords;
  pairsProgress_ = new QProgressDialog(tr("Finding the pairs of documents that share passages…"),
                                       tr("Cancel"), 0, 0, this);
  pairsProgress_->setObjectName(QStringLiteral("dlgPairsProgress"));
  pairsProgress_->setWindowTitle(tr("Library"));
  pairsProgress_->setWindowModality(Qt::WindowModal);
  pairsProgress_->setAutoReset(false);
  pairsProgress_->setAutoClose(false);
  pairsProgress_->setMinimumDuration(0);
  connect(pairsProgress_, &QProgressDialog::canceled, this, [this] {
    pairsJob_.Cancel();
    if (pairsProgress_) pairsProgress_->setLabelText(tr("Cancelling…"));
  });
  pairsProgress_->show();
  UpdateCommands();
}

void TfrmLibrary::PairsFinished(const vellora::PairsReport& report, const QString& error) {
  if (pairsProgress_) {
    pairsProgress_->disconnect(this);
    pairsProgress_->close();
    pairsProgress_->deleteLater();
    pairsProgress_ = nullptr;
  }
  UpdateCommands();
  // On an error the pairs window is neither made nor updated.
  if (!error.isEmpty()) {
    vellora::ShowErrorReport(this, error);
    return;
  }
  if (!pairsWindow_) {
    // The pairs window is made once, as a child of this window, and reused by later searches.
    pairsWindow_ = new vellora::LibraryPairsWindow(this);
    connect(pairsWindow_, &vellora::LibraryPairsWindow::PairChosen, this,
            &TfrmLibrary::ComparePair);
  }
  pairsWindow_->Show(report, pairsScope_, pairsMinimum_);
  pairsWindow_->show();
  pairsWindow_->raise();
}

void TfrmLibrary::ComparePair(const vellora::PairHit& pair) {
  if (!library_) return;
  try {
    // Both texts are read before anything is emitted, so a failed read leaves both panes
    // unchanged.
    const std::u16string first = library_->Text(pair.First.Id);
    const std::u16string second = library_->Text(pair.Second.Id);
    // Through the one request the main window answers: the first document goes in and is
    // compared with what Article 2 held, then the second, whose comparison is the pair's.
    emit CompareWithPane(1, QString::fromStdString(pair.First.Title), first, pairsMinimum_);
    emit CompareWithPane(2, QString::fromStdString(pair.Second.Title), second, pairsMinimum_);
  } catch (const std::exception& e) {
    vellora::ShowErrorReport(this, QString::fromStdString(e.what()));
  }
}
