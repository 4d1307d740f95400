/*
 * Shows a news list in a dialog and loads the details of the selected row into a read-only HTML
 * view. When the window is shown, each record it was given is split at '^' into id, title and
 * published text, and the id is kept as raw bytes on a hidden column. Selecting a row fetches that
 * item's details for the brand's active news level, shows them and records the id as the last one
 * read. A guarded selection model asks lvwItemsChanging before every selection change, so Loading
 * blocks changes while a request runs.
 */
#include "FNews.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTreeWidget>
#include <functional>

#include "AddressOpening.h"
#include "AnsiText.h"
#include "NewsService.h"
#include "Prompter.h"
#include "UUtils.h"
#include "ui_FNews.h"

namespace {

// Third column, hidden in the list: it shows the id as text and carries the id's raw bytes under
// Qt::UserRole.
constexpr int kNewsIdColumn = 2;

// Asks the window before the selection or current item moves; a refused change does not happen.
class GuardedSelectionModel final : public QItemSelectionModel {
 public:
  GuardedSelectionModel(QAbstractItemModel* model, std::function<bool()> allow, QObject* parent)
      : QItemSelectionModel(model, parent), allow_(std::move(allow)) {}

  // Each override that can move the selection or current index asks allow_ first; when it returns
  // false, the call is dropped and no signal follows, so the view keeps its old selection.
  void select(const QModelIndex& index, SelectionFlags command) override {
    if (allow_()) QItemSelectionModel::select(index, command);
  }
  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (allow_()) QItemSelectionModel::select(selection, command);
  }
  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    if (allow_()) QItemSelectionModel::setCurrentIndex(index, command);
  }
  void clear() override {
    if (allow_()) QItemSelectionModel::clear();
  }

 private:
  std::function<bool()> allow_;
};

// Returns an empty string when the record has fewer fields, so a short record still gives a row.
QString Field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? vellora::AnsiToQString(fields[index]) : QString();
}

}  // namespace

TfrmNews::TfrmNews(const vellora::OnlineContext& online, const std::vector<std::string>& newsList,
                   QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmNews>()), online_(online), newsList_(newsList) {
  ui->setupUi(this);
  // These pointers only name widgets that belong to the dialog's widget tree.
  lvwItems = ui->lvwItems;
  prfEditorNews = ui->prfEditorNews;
  btnExit = ui->btnExit;
  resize(682, 411);

  QFont listFont(QStringLiteral("Arial"));
  listFont.setPixelSize(14);
  lvwItems->setFont(listFont);
  lvwItems->setColumnHidden(kNewsIdColumn, true);
  // The title column takes all spare width, and the published column stays fixed at
  // kPublishedColumnWidth pixels.
  lvwItems->header()->setStretchLastSection(false);
  lvwItems->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lvwItems->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  lvwItems->header()->resizeSection(1, kPublishedColumnWidth);
  lvwItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lvwItems->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A selection that stays visible while the list has no focus.
  QPalette listPalette = lvwItems->palette();
  listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                       listPalette.color(QPalette::Active, QPalette::Highlight));
  listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                       listPalette.color(QPalette::Active, QPalette::HighlightedText));
  lvwItems->setPalette(listPalette);

  // QItemSelectionModel::setSelectionModel does not delete the model it replaces, so the old one
  // is deleted here once the guarded model is in place.
  QItemSelectionModel* previous = lvwItems->selectionModel();
  lvwItems->setSelectionModel(new GuardedSelectionModel(
      lvwItems->model(),
      [this] {
        bool allow = true;
        lvwItemsChanging(allow);
        return allow;
      },
      lvwItems));
  delete previous;
  // Connected after the swap, because a connection made on the old model would go with it.
  connect(lvwItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmNews::lvwItemsChange);

  // With the 411-pixel height set above, this gives 105 for the list and 411 - 105 - 41 - 10 = 255
  // for the details.
  ui->splNews->setSizes({kListPanelHeight, 411 - kListPanelHeight - 41 - 10});
  prfEditorNews->setReadOnly(true);
  // A clicked link in the details goes to OpenAddressOrTell as its fully encoded address.
  connect(prfEditorNews, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    vellora::OpenAddressOrTell(online_, url.toString(QUrl::FullyEncoded).toStdString());
  });
  connect(btnExit, &QPushButton::clicked, this, &TfrmNews::btnExitClick);

  // With no primary screen, the window keeps the position Qt gives it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmNews::~TfrmNews() {
  // The list goes while the window is still whole: its selection model asks the window on the
  // way out.
  Loading = false;
  // Stops selectionChanged from reaching lvwItemsChange while the list is torn down.
  disconnect(lvwItems->selectionModel(), nullptr, this, nullptr);
  delete lvwItems;
}

// Reads the bytes FormShow stored; an item without them gives an empty string.
std::string TfrmNews::ItemNewsId(const QTreeWidgetItem& item) {
  return item.data(kNewsIdColumn, Qt::UserRole).toByteArray().toStdString();
}

void TfrmNews::showEvent(QShowEvent* event) {
  // Only shows the application makes rebuild the list; spontaneous ones from the window system
  // leave the list and selection as they are.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TfrmNews::FormShow() {
  // Cleared first so that the clearing calls below pass the guard.
  Loading = false;
  lvwItems->clear();
  std::vector<std::string> fields;
  for (const std::string& record : newsList_) {
    vellora::SplitByChar('^', record, fields);
    auto* item = new QTreeWidgetItem(lvwItems);
    item->setText(0, Field(fields, 1));
    item->setText(1, Field(fields, 2));
    item->setText(kNewsIdColumn, Field(fields, 0));
    // The id goes to the service as the bytes it came in.
    const std::string id = fields.empty() ? std::string() : fields[0];
    item->setData(kNewsIdColumn, Qt::UserRole,
                  QByteArray(id.data(), static_cast<qsizetype>(id.size())));
  }
  // No row starts selected, so no request runs until the user picks one.
  lvwItems->clearSelection();
  lvwItems->setCurrentItem(nullptr);
  prfEditorNews->clear();
}

void TfrmNews::lvwItemsChanging(bool& Allow) {
  Allow = !Loading;
}

void TfrmNews::lvwItemsChange() {
  const QList<QTreeWidgetItem*> selected = lvwItems->selectedItems();
  // An emptied selection leaves the shown details in place.
  if (selected.isEmpty()) return;
  const std::string newsId = ItemNewsId(*selected.front());

  // Set before the request, so the guarded model refuses every selection change until restore
  // runs.
  Loading = true;
  lvwItems->setCursor(Qt::WaitCursor);
  prfEditorNews->viewport()->setCursor(Qt::WaitCursor);
  setCursor(Qt::WaitCursor);
  // Restores the cursors and clears Loading however the request ends.
  const auto restore = [this] {
    lvwItems->unsetCursor();
    unsetCursor();
    prfEditorNews->viewport()->unsetCursor();
    Loading = false;
  };
  try {
    // Without an active news level, nothing is fetched and the old details stay.
    if (const auto level = vellora::ActiveNewsLevel(*online_.brand)) {
      std::string details;
      if (vellora::GetNewsDetails(online_, level->PublisherId, online_.brand->BranderCode,
                                  level->ProductType, vellora::kNewsTarget, newsId, details)) {
        prfEditorNews->setHtml(vellora::AnsiToQString(details));
        // The id is written only after the details are shown. A failed write is only a warning.
        const vellora::CryptResult written = vellora::WriteLastNewsId(online_.programDir, newsId);
        if (!written.Ok()) vellora::PrompterOf(online_).Warning(written.Message);
      }
    }
  } catch (...) {
    // Exceptions still reach the caller, but only after the cursors and Loading have been put
    // back.
    restore();
    throw;
  }
  restore();
}

void TfrmNews::btnExitClick() {
  close();
}
