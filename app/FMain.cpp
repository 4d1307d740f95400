#include "FMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

#include "AddressOpening.h"
#include "Anchors.h"
#include "AnsiText.h"
#include "AppVersion.h"
#include "ArticleEdit.h"
#include "ArticlePane.h"
#include "BrandView.h"
#include "BrowserOpening.h"
#include "ClickWatcher.h"
#include "CommandKeys.h"
#include "CtrlClickWatcher.h"
#include "DefaultLibrary.h"
#include "DocumentImport.h"
#include "ErrorReport.h"
#include "ExclusionBar.h"
#include "FAbout.h"
#include "FImportAddress.h"
#include "FLibrary.h"
#include "ImportMessages.h"
#include "LabelFit.h"
#include "LiveUpdate.h"
#include "MatchChoice.h"
#include "MessageBalloon.h"
#include "NewsCommands.h"
#include "NewsDisplay.h"
#include "NumericField.h"
#include "PaneHighlight.h"
#include "PassageListModel.h"
#include "PassageWords.h"
#include "RecentFiles.h"
#include "ReportCommands.h"
#include "ShareSplitter.h"
#include "Skin.h"
#include "UCompare.h"
#include "UKeyword.h"
#include "USegment.h"
#include "WindowPlaces.h"
#include "ui_FMain.h"

namespace {

// Keyword highlights are drawn in batches between which pending events run, so that the pane
// shows them as they come without paying for a repaint per occurrence.
constexpr qint64 kEventIntervalMs = 50;

// The open dialog's size on first use: wide enough for its side bar and a column of names.
constexpr int kOpenDialogWidth = 760;
constexpr int kOpenDialogHeight = 480;
constexpr int kOpenDialogSideBarWidth = 170;

std::int32_t ToCount(double value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::trunc(value);
  return static_cast<std::int32_t>(
      std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void ApplyImportedFormat(QTextCharFormat& format, const vellora::FormattedRun& run) {
  format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.Italic);
  format.setFontUnderline(run.Underline);
  if (run.Color) {
    const std::uint32_t rgb = *run.Color;
    format.setForeground(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }
  if (run.PointSize > 0.0) format.setFontPointSize(run.PointSize);
}

std::filesystem::path ApplicationFolder() {
  return std::filesystem::path(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

// What the duplicate field's value means, shown as its tool tip.
QString DuplicateStatus(int article, std::int32_t marked, std::int32_t total,
                        std::int32_t minLength, const QString& unit) {
  if (marked == 0) {
    return QCoreApplication::translate("TfrmMain",
                                       "Compare found no matching parts of at least %1 %2.")
        .arg(std::max(1, minLength))
        .arg(unit);
  }
  return QCoreApplication::translate("TfrmMain",
                                     "%1 of the %2 words of Article %3 are in matching parts.")
      .arg(marked)
      .arg(total)
      .arg(article);
}

QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace

QString vellora::FirstImportFolder() {
  // The user's documents, not the program's own files; the home folder where there are none.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

TfrmMain::TfrmMain(QWidget* parent) : TfrmMain(ApplicationFolder(), parent) {
  // Installed for many users the program folder is read-only: the last news id opened then goes
  // to a copy of the brand settings in the user's data folder.
  online_.userDataDir = std::filesystem::path(
      QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
          .toStdString());
}

TfrmMain::TfrmMain(std::filesystem::path programDir, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmMain>()) {
  online_.programDir = std::move(programDir);
  online_.prompter = &messageBoxes_;
  online_.openURL = vellora::OpenURLInBrowser;
  vellora::InitAppResources();
  ui->setupUi(this);
  vellora::InstallAnchors(this);
  ApplySkin(vellora::DefaultSkin());

  // The choice between the welcome page and the main page is made at start-up; until then the
  // main page shows.
  ui->pgcPrinc->setCurrentWidget(ui->stsMain);

  side1_ = {1,          nullptr,          ui->edtWords1,     ui->edtSenten1, ui->edtParag1,
            ui->edtKw1, ui->edtDensPerc1, ui->edtDensTotal1, false};
  side2_ = {2,          nullptr,          ui->edtWords2,     ui->edtSenten2, ui->edtParag2,
            ui->edtKw2, ui->edtDensPerc2, ui->edtDensTotal2, false};
  pane1_ = new vellora::ArticlePane(ui->rchArticle1, this);
  pane2_ = new vellora::ArticlePane(ui->rchArticle2, this);
  SetUpPane(side1_, pane1_, QStringLiteral("PopupMenu1"), QStringLiteral("mnuPaste"));
  SetUpPane(side2_, pane2_, QStringLiteral("PopupMenu2"), QStringLiteral("MenuItem1"));
  PopupMenu1 = findChild<QMenu*>(QStringLiteral("PopupMenu1"));
  PopupMenu2 = findChild<QMenu*>(QStringLiteral("PopupMenu2"));

  bsSkinOpenDialog1 = new QFileDialog(this, tr("Open file"), vellora::FirstImportFolder());
  // Every kind the readers take, then each kind alone; a file of another name may still be text.
  bsSkinOpenDialog1->setNameFilters(
      {tr("All readable documents (*.txt *.text *.doc *.docx *.odt *.rtf *.htm *.html *.xhtml)"),
       tr("Text (*.txt *.text)"), tr("Word documents (*.doc *.docx)"),
       tr("OpenDocument text (*.odt)"), tr("Rich Text (*.rtf)"),
       tr("Web pages (*.htm *.html *.xhtml)"), tr("All files (*)")});
  bsSkinOpenDialog1->setObjectName(QStringLiteral("bsSkinOpenDialog1"));
  bsSkinOpenDialog1->setFileMode(QFileDialog::ExistingFile);
  bsSkinOpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  bsSkinOpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
  bsSkinOpenDialog1->resize(kOpenDialogWidth, kOpenDialogHeight);
  if (auto* splitter = bsSkinOpenDialog1->findChild<QSplitter*>(QStringLiteral("splitter"))) {
    splitter->setSizes({kOpenDialogSideBarWidth, kOpenDialogWidth - kOpenDialogSideBarWidth});
  }
  // The file name's completion list is a window of its own: left open when the dialog closes, it
  // would float over the main window and take the next click and keys.
  connect(bsSkinOpenDialog1, &QDialog::finished, this, [this] {
    for (QCompleter* completer : bsSkinOpenDialog1->findChildren<QCompleter*>()) {
      if (QAbstractItemView* popup = completer->popup()) popup->hide();
    }
  });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  Timer1->setSingleShot(true);

  LMDMessageHint1 = new vellora::MessageBalloon(this);

  // The welcome page's links open in the user's browser; the view itself never navigates.
  ui->prfWelcome->setOpenLinks(false);
  ui->prfWelcome->setOpenExternalLinks(false);
  ui->prfWelcome->setReadOnly(true);
  ui->prfWelcome->setUndoRedoEnabled(false);
  ui->panBanner->installEventFilter(this);

  // Each mode's row says what it finds; the closed choice says it of the mode chosen.
  for (int row = 0; row < ui->cbxMatch->count(); ++row) {
    ui->cbxMatch->setItemData(row, vellora::MatchModeHint(vellora::MatchModeAtRow(row)),
                              Qt::ToolTipRole);
  }
  passages_ = new vellora::PassageListModel(blocks_, this);
  vellora::ShowPassagesIn(*ui->lstPassages, *passages_);
  passageWords_ = new QTextBrowser(ui->lstPassages->parentWidget());
  passageWords_->setObjectName(QStringLiteral("txtPassageWords"));
  passageWords_->setFixedHeight(ui->lstPassages->maximumHeight());
  passageWords_->hide();
  if (auto* box = qobject_cast<QBoxLayout*>(ui->lstPassages->parentWidget()->layout())) {
    box->insertWidget(box->indexOf(ui->lstPassages) + 1, passageWords_);
  }
  SetUpSplitters();
  UpdatePassagesCaption();
  addAction(ui->actNextPassage);
  addAction(ui->actPreviousPassage);
  // The remembered choice goes in before the change handlers are connected: showing it must not
  // store it again.
  {
    const std::unique_ptr<QSettings> settings = vellora::OpenProgramSettings();
    const vellora::MatchChoice choice = vellora::LoadMatchChoice(*settings);
    ui->cbxMatch->setCurrentIndex(vellora::MatchModeRow(choice.Mode));
    ui->spnGap->setValue(choice.Gap);
    // The exclusions sit in a row of their own under the match settings.
    exclusions_ = new vellora::ExclusionBar(ui->panMatch->parentWidget());
    ui->layMain->insertWidget(ui->layMain->indexOf(ui->panMatch) + 1, exclusions_);
    exclusions_->Load(*settings);
    EnableGap(choice.Mode == vellora::MatchMode::Anywhere);
    ui->cbxMatch->setToolTip(vellora::MatchModeHint(choice.Mode));
    if (const auto length = vellora::LoadLengthChoice(*settings)) {
      ui->minNumWords->setValue(length->Minimum);
      ui->cbxType->setCurrentIndex(length->UnitRow);
      cbxTypeChange();
    }
    const bool shown = vellora::LoadPassagesShown(*settings);
    ui->btnPassages->setChecked(shown);
    ShowPassageList(shown);
  }
  // The link labels tell the user when their address could not be opened.
  for (QLabel* link : {ui->lblLink1URL, ui->lblLink2URL}) {
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, &TfrmMain::LinkLabelClick);
  }

  connect(pane1_, &vellora::ArticlePane::TextEdited, this, &TfrmMain::rchArticle1Change);
  connect(pane2_, &vellora::ArticlePane::TextEdited, this, &TfrmMain::rchArticle2Change);
  connect(ui->btnCompareEx, &QPushButton::clicked, this, &TfrmMain::btnCompareExClick);
  connect(ui->btnReport, &QPushButton::clicked, this, &TfrmMain::btnReportClick);
  connect(ui->btnPrint, &QPushButton::clicked, this, &TfrmMain::btnPrintClick);
  connect(ui->btnLibrary, &QPushButton::clicked, this, &TfrmMain::btnLibraryClick);
  connect(ui->btnClearH1, &QPushButton::clicked, this, &TfrmMain::btnClearH1Click);
  connect(ui->btnClearH2, &QPushButton::clicked, this, &TfrmMain::btnClearH2Click);
  connect(ui->btnCalculateKwDensity1, &QPushButton::clicked, this,
          &TfrmMain::btnCalculateKwDensity1Click);
  connect(ui->btnCalculateKwDensity2, &QPushButton::clicked, this,
          &TfrmMain::btnCalculateKwDensity2Click);
  connect(ui->btnImport1, &QPushButton::clicked, this, &TfrmMain::btnImport1Click);
  connect(ui->btnImport2, &QPushButton::clicked, this, &TfrmMain::btnImport2Click);
  connect(ui->btnImportAddress1, &QPushButton::clicked, this, &TfrmMain::btnImportAddress1Click);
  connect(ui->btnImportAddress2, &QPushButton::clicked, this, &TfrmMain::btnImportAddress2Click);
  connect(ui->btnClear1, &QPushButton::clicked, this, &TfrmMain::btnClear1Click);
  connect(ui->btnClear2, &QPushButton::clicked, this, &TfrmMain::btnClear2Click);
  connect(ui->mnuPaste, &QAction::triggered, this, &TfrmMain::mnuPasteClick);
  connect(ui->MenuItem1, &QAction::triggered, this, &TfrmMain::MenuItem1Click);
  connect(ui->minNumWords, &QSpinBox::valueChanged, this, &TfrmMain::minNumWordsChange);
  connect(ui->cbxType, &QComboBox::currentIndexChanged, this, &TfrmMain::cbxTypeChange);
  connect(ui->cbxMatch, &QComboBox::currentIndexChanged, this, &TfrmMain::cbxMatchChange);
  connect(exclusions_, &vellora::ExclusionBar::Changed, this,
          [this] { exclusions_->Save(*vellora::OpenProgramSettings()); });
  connect(ui->spnGap, &QSpinBox::valueChanged, this, &TfrmMain::spnGapChange);
  connect(ui->btnPassages, &QToolButton::toggled, this, &TfrmMain::btnPassagesClick);
  connect(ui->actNextPassage, &QAction::triggered, this, &TfrmMain::actNextPassageExecute);
  connect(ui->actPreviousPassage, &QAction::triggered, this, &TfrmMain::actPreviousPassageExecute);
  connect(ui->lstPassages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            ShowPassageWords(current.row());
            if (!followingPanes_) RevealPassage(current.row());
          });
  // A click on the row already current shows its block again after the panes moved elsewhere.
  connect(ui->lstPassages, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { RevealPassage(index.row()); });
  connect(new vellora::CtrlClickWatcher(ui->rchArticle1), &vellora::CtrlClickWatcher::CtrlClicked,
          this, [this](std::int32_t position) { ShowPartner(1, position); });
  connect(new vellora::CtrlClickWatcher(ui->rchArticle2), &vellora::CtrlClickWatcher::CtrlClicked,
          this, [this](std::int32_t position) { ShowPartner(2, position); });
  connect(ui->btnThanks, &QPushButton::clicked, this, &TfrmMain::btnThanksClick);
  connect(ui->prfWelcome, &QTextBrowser::anchorClicked, this, &TfrmMain::prfWelcomeLinkClick);
  connect(new vellora::ClickWatcher(ui->imgBanner), &vellora::ClickWatcher::Clicked, this,
          &TfrmMain::imgBannerClick);
  connect(new vellora::ClickWatcher(ui->gifBanner), &vellora::ClickWatcher::Clicked, this,
          &TfrmMain::gifBannerClick);
  connect(ui->btnMakeMoney, &QPushButton::clicked, this, &TfrmMain::btnMakeMoneyClick);
  connect(ui->bsSkinSpeedButton2, &QToolButton::clicked, this, &TfrmMain::btnHelpClick);
  connect(ui->btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
  connect(ui->btnNews, &QToolButton::clicked, this, &TfrmMain::btnNewsClick);
  connect(ui->bsSkinSpeedButton1, &QToolButton::clicked, this, &TfrmMain::btnUpdateClick);
  connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

  FormCreate();
  SetUpKeyboard();
  // The brand's caption is the window's title before any article has a name.
  baseTitle_ = windowTitle();
  paneTitles_ = {ui->panLeft->title(), ui->bsSkinGroupBox2->title()};
  recentMenu_ = new QMenu(this);
  recentMenu_->setObjectName(QStringLiteral("mnuRecentFiles"));
  for (Side* side : {&side1_, &side2_}) {
    auto* edit = qobject_cast<vellora::ArticleEdit*>(side->pane->Edit());
    if (edit != nullptr) {
      connect(edit, &vellora::ArticleEdit::FileDropped, this,
              [this, side](const QString& path) { ImportFile(*side, path); });
      connect(edit, &vellora::ArticleEdit::AddressDropped, this,
              [this, side](const QUrl& address) { ImportFromAddress(*side, address.toString()); });
    }
    QPushButton* import = side->number == 1 ? ui->btnImport1 : ui->btnImport2;
    import->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(import, &QWidget::customContextMenuRequested, this,
            [this, side, import](const QPoint& at) { ShowRecentFiles(*side, import, at); });
  }
}

TfrmMain::~TfrmMain() {
  // The list's model reads blocks_, which goes before the widget's children do.
  ui->lstPassages->setModel(nullptr);
  delete passages_;
  passages_ = nullptr;
  FormDestroy();
}

// ---- Start-up and shutdown ----------------------------------------------------------------------

void TfrmMain::FormCreate() {
  // The stored texts and the six span lists live in the comparison session, a member made with
  // the window: Article 1's text, words, sentences and paragraphs, then Article 2's.
  ui->gifBanner->setGeometry(ui->imgBanner->geometry());
  IdHTTP1.SetClosingFlag(&isClosing);
  online_.client = &IdHTTP1;
  online_.closeMainWindow = [this] { close(); };
  LoadBrandSettings();
  if (vellora::BrandSettings.WelcomeHtml.empty()) Timer1->start();
  NewsList.clear();
}

void TfrmMain::FormShow() {
  QTabWidget& pages = *ui->pgcPrinc;
  // Hidden through the tab bar: QTabWidget::setTabVisible would hide the page as well.
  QTabBar& tabs = *pages.tabBar();
  // Every page is laid out once before the window appears.
  for (int i = 0; i < pages.count(); ++i) {
    pages.setCurrentIndex(i);
    QCoreApplication::processEvents();
  }
  pages.setCurrentIndex(0);

  if (!vellora::BrandSettings.WelcomeHtml.empty()) {
    tabs.setTabVisible(pages.indexOf(ui->stsWelcome), false);
    pages.setCurrentIndex(0);
    ui->prfWelcome->setHtml(vellora::AnsiToQString(vellora::BrandSettings.WelcomeHtml));
    // The page is left with the keyboard too: the button has the focus, shown by the skin, so
    // Return or Space takes the user on; Tab goes through the page's links and back.
    ui->btnThanks->setFocusPolicy(Qt::StrongFocus);
    ui->prfWelcome->setFocusPolicy(Qt::StrongFocus);
    ui->prfWelcome->setTextInteractionFlags(Qt::TextBrowserInteraction);
    ui->btnThanks->setFocus();
  } else {
    // The main page becomes current first: the stack then has no current page to replace.
    pages.setCurrentWidget(ui->stsMain);
    delete ui->stsWelcome;
    ui->stsWelcome = nullptr;
    ui->layWelcome = nullptr;
    ui->prfWelcome = nullptr;
    ui->bsSkinPanel14 = nullptr;
    ui->btnThanks = nullptr;
  }
  tabs.setTabVisible(pages.indexOf(ui->stsMain), false);
  tabs.hide();
  pages.setCurrentIndex(0);
  CentreBanner();
}

void TfrmMain::FormResize() {
  CentreBanner();
}

void TfrmMain::CentreBanner() {
  const QWidget& panel = *ui->panBanner;
  for (QWidget* banner :
       {static_cast<QWidget*>(ui->imgBanner), static_cast<QWidget*>(ui->gifBanner)}) {
    banner->move(vellora::CentredOffset(panel.width(), banner->width()),
                 vellora::CentredOffset(panel.height(), banner->height()));
  }
}

void TfrmMain::FormClose() {
  try {
    IdHTTP1.Disconnect();
  } catch (...) {
    // A failing disconnect must not keep the window open.
  }
  isClosing = true;
  vellora::SaveWindowGeometry(*vellora::OpenProgramSettings(), saveGeometry());
  QCoreApplication::processEvents();
}

void TfrmMain::FormDestroy() {
  NewsList.clear();
  NewsList.shrink_to_fit();
  // The span lists go with the comparison session, a member of the window.
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
  // Return or Enter that no control used (the welcome text has no use for it) goes to the
  // welcome page's button, as to a dialog's default button.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && ui->stsWelcome != nullptr && ui->pgcPrinc->currentWidget() == ui->stsWelcome &&
      ui->btnThanks != nullptr) {
    ui->btnThanks->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The panel also changes size without the window doing so (its height follows the banner).
  if (watched == ui->panBanner && event->type() == QEvent::Resize) CentreBanner();
  return QWidget::eventFilter(watched, event);
}

// ---- Brand ------------------------------------------------------------------------------------

void TfrmMain::LoadBrandSettings() {
  vellora::BrandLoad load = vellora::LoadBrandFromFolder(online_.programDir);
  if (!load.SettingsFilePresent) return;
  vellora::BrandSettings = std::move(load.Settings);
  const vellora::BrandSettingsRecord& brand = vellora::BrandSettings;
  const vellora::BrandLook& look = load.Look;

  setWindowTitle(vellora::AnsiToQString(look.Caption));
  ui->btnNews->setVisible(look.NewsButtonVisible);
  ui->btnMakeMoney->setText(vellora::AnsiToQString(look.MakeMoneyCaption));
  const Qt::CursorShape bannerCursor =
      look.BannerHandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor;
  ui->imgBanner->setCursor(bannerCursor);
  ui->gifBanner->setCursor(bannerCursor);
  ShowBrandBanner(look);

  ui->panLinks->setVisible(look.LinksPanelVisible);
  ui->lblLink1URL->setText(vellora::LinkLabelText(brand.Link1Caption, brand.Link1URL));
  ui->lblLink2URL->setText(vellora::LinkLabelText(brand.Link2Caption, brand.Link2URL));

  if (look.SkinStyleSheet) ApplySkin(QString::fromStdString(*look.SkinStyleSheet));
  if (look.IconPath) {
    const QIcon icon(PathText(*look.IconPath));
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
  }
}

void TfrmMain::ShowBrandBanner(const vellora::BrandLook& look) {
  const std::optional<int> height =
      look.Banner ? vellora::ShowBanner(*look.Banner, *ui->imgBanner, *ui->gifBanner)
                  : std::nullopt;
  if (!height) {
    ui->panBanner->hide();
    return;
  }
  ui->panBanner->setFixedHeight(*height + 10);
  ui->panBanner->show();
}

// ---- Welcome page, banner, Help, Make Money, About ------------------------------------------

void TfrmMain::btnThanksClick() {
  ui->pgcPrinc->setCurrentIndex(1);
  if (!vellora::BrandSettings.WelcomeHtml.empty()) Timer1->start();
}

void TfrmMain::prfWelcomeLinkClick(const QUrl& link) {
  if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
    ui->prfWelcome->scrollToAnchor(link.fragment());
    return;
  }
  vellora::OpenAddressOrTell(online_, link.toEncoded().toStdString());
}

void TfrmMain::LinkLabelClick(const QString& link) {
  // A link label asks the desktop itself, not the browser routine of the other links.
  if (!QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode)))
    vellora::TellUnopenedAddress(this, link.toStdString());
}

void TfrmMain::imgBannerClick() {
  if (!vellora::BrandSettings.BannerClickURL.empty())
    vellora::OpenAddressOrTell(online_, vellora::BrandSettings.BannerClickURL);
}

void TfrmMain::gifBannerClick() {
  imgBannerClick();
}

void TfrmMain::btnMakeMoneyClick() {
  vellora::OpenAddressOrTell(online_, vellora::BrandSettings.AffiliateURL);
}

void TfrmMain::btnHelpClick() {
  vellora::OpenAddressOrTell(online_, vellora::BrandSettings.AppHelpURL);
}

void TfrmMain::btnAboutClick() {
  vellora::ShowAboutBox(this);
}

// ---- News and updates -------------------------------------------------------------------------

void TfrmMain::btnNewsClick() {
  vellora::ShowNewsWindow(this, online_, NewsList);
}

void TfrmMain::btnUpdateClick() {
  vellora::CheckForUpdate(online_, false);
}

void TfrmMain::Timer1Timer() {
  Timer1->stop();
  vellora::RunStartupChecks(online_, [this](const std::string& Text) { ShowNewsMessage(Text); });
}

void TfrmMain::ShowNewsMessage(const std::string& Text) {
  vellora::ShowNewsMessage(*LMDMessageHint1, *ui->btnNews, Text);
}

void TfrmMain::SetUpPane(Side& side, vellora::ArticlePane* pane, const QString& menuName,
                         const QString& itemName) {
  side.pane = pane;
  QTextEdit* edit = pane->Edit();
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  edit->setFont(font);

  // The scroll bar beside the pane is the pane's own vertical scroll bar.
  auto* bar = findChild<QScrollBar*>(edit->objectName() == QLatin1String("rchArticle1")
                                         ? QStringLiteral("bsSkinScrollBar1")
                                         : QStringLiteral("bsSkinScrollBar2"));
  if (bar != nullptr) {
    edit->setVerticalScrollBar(bar);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }

  // The pane's pop-up menu holds only the hidden Ctrl+V item; right-clicking shows nothing.
  auto* menu = new QMenu(this);
  menu->setObjectName(menuName);
  auto* item = findChild<QAction*>(itemName);
  menu->addAction(item);
  edit->addAction(item);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
}

void TfrmMain::SetUpSplitters() {
  // At the designed size every part keeps its designed size: Article 1's 364 pixels beside
  // Article 2's 368 (the rest of the designed width) and a passage list of 110. A larger window
  // gives both panes half the extra width, and the list its share of the height.
  constexpr int kArticleOneWidth = 364;
  constexpr int kArticleTwoWidth = 368;
  constexpr double kArticleOneShare = 0.5;
  constexpr double kPanesAboveListShare = 0.8;
  const std::unique_ptr<QSettings> settings = vellora::OpenProgramSettings();

  splArticles_ = new vellora::ShareSplitter(Qt::Horizontal, ui->panArticles);
  splArticles_->setObjectName(QStringLiteral("splArticles"));
  // The handle is as wide as the designed gap: the panel between the panes and the layout's
  // spacing on both sides of it.
  splArticles_->setHandleWidth(ui->bsSkinPanel5->minimumWidth() +
                               2 * std::max(ui->layArticles->spacing(), 0));
  ui->layArticles->removeWidget(ui->panLeft);
  ui->layArticles->removeWidget(ui->bsSkinPanel5);
  ui->layArticles->removeWidget(ui->bsSkinGroupBox2);
  // The splitter's handle stands where the designed gap between the panes was.
  ui->bsSkinPanel5->hide();
  ui->panLeft->setMaximumWidth(QWIDGETSIZE_MAX);
  splArticles_->addWidget(ui->panLeft);
  splArticles_->addWidget(ui->bsSkinGroupBox2);
  ui->layArticles->addWidget(splArticles_);
  splArticles_->SetBaseSizes(kArticleOneWidth, kArticleTwoWidth);
  splArticles_->SetFirstShare(
      vellora::LoadSplitterShare(*settings, splArticles_->objectName()).value_or(kArticleOneShare));

  splPassages_ = new vellora::ShareSplitter(Qt::Vertical, ui->stsMain);
  splPassages_->setObjectName(QStringLiteral("splPassages"));
  const int at = ui->layMain->indexOf(ui->panArticles);
  ui->layMain->removeWidget(ui->panArticles);
  ui->layMain->removeWidget(ui->lstPassages);
  ui->layMain->removeWidget(passageWords_);
  // Below the handle: the list and the word view of its passage, shown and hidden together.
  panPassages_ = new QWidget(splPassages_);
  panPassages_->setObjectName(QStringLiteral("panPassages"));
  auto* passagesBox = new QVBoxLayout(panPassages_);
  passagesBox->setContentsMargins(0, 0, 0, 0);
  passagesBox->setSpacing(ui->layMain->spacing());
  // The designed height is the least the list takes; more of it shows when the window grows.
  ui->lstPassages->setMaximumHeight(QWIDGETSIZE_MAX);
  passagesBox->addWidget(ui->lstPassages);
  passagesBox->addWidget(passageWords_);
  splPassages_->addWidget(ui->panArticles);
  splPassages_->addWidget(panPassages_);
  ui->layMain->insertWidget(at, splPassages_);
  splPassages_->SetFirstShare(vellora::LoadSplitterShare(*settings, splPassages_->objectName())
                                  .value_or(kPanesAboveListShare));

  for (vellora::ShareSplitter* splitter : {splArticles_, splPassages_}) {
    connect(splitter, &vellora::ShareSplitter::ShareChosen, this, [splitter](double share) {
      vellora::SaveSplitterShare(*vellora::OpenProgramSettings(), splitter->objectName(), share);
    });
  }
}

void TfrmMain::SetUpKeyboard() {
  // Commands on Article 2 take Shift with the key of the same command on Article 1.
  vellora::InstallCommandKeys(*this,
                              {{ui->btnCompareEx, QKeySequence(tr("Ctrl+Return"))},
                               {ui->btnLibrary, QKeySequence(tr("Ctrl+B"))},
                               {ui->btnImport1, QKeySequence(tr("Ctrl+O"))},
                               {ui->btnImport2, QKeySequence(tr("Ctrl+Shift+O"))},
                               {ui->btnImportAddress1, QKeySequence(tr("Ctrl+L"))},
                               {ui->btnImportAddress2, QKeySequence(tr("Ctrl+Shift+L"))},
                               {ui->btnClear1, QKeySequence(tr("Ctrl+D"))},
                               {ui->btnClear2, QKeySequence(tr("Ctrl+Shift+D"))},
                               {ui->btnClearH1, QKeySequence(tr("Ctrl+R"))},
                               {ui->btnClearH2, QKeySequence(tr("Ctrl+Shift+R"))},
                               {ui->btnCalculateKwDensity1, QKeySequence(tr("Ctrl+G"))},
                               {ui->btnCalculateKwDensity2, QKeySequence(tr("Ctrl+Shift+G"))}});
  // The order gives the first buttons the first letters of their captions.
  vellora::AddAccessKeys({ui->btnCompareEx, ui->btnMakeMoney, ui->btnAbout, ui->btnReport,
                          ui->btnPrint, ui->btnLibrary, ui->btnImport1, ui->btnImport2,
                          ui->btnImportAddress1, ui->btnImportAddress2, ui->btnClearH1,
                          ui->btnClearH2, ui->btnClear1, ui->btnClear2, ui->btnCalculateKwDensity1,
                          ui->btnCalculateKwDensity2, ui->btnThanks});
}

bool TfrmMain::RestoreWindowPlace() {
  const QByteArray geometry = vellora::LoadWindowGeometry(*vellora::OpenProgramSettings());
  return !geometry.isEmpty() && restoreGeometry(geometry);
}

void TfrmMain::SetFileChooser(FileChooser chooser) {
  chooser_ = chooser;
  exclusions_->SetFileChooser(std::move(chooser));
}

void TfrmMain::ApplySkin(const QString& styleSheet) {
  vellora::ApplySkin(this, styleSheet);
}

void TfrmMain::FitToScreen(const QSize& available) {
  // Room the desktop's frame takes around the window: a title bar and thin borders.
  constexpr int kFrameWidth = 16;
  constexpr int kFrameHeight = 48;
  const QSize room(std::max(available.width() - kFrameWidth, 1),
                   std::max(available.height() - kFrameHeight, 1));
  const QSize least = minimumSizeHint().expandedTo(minimumSize());
  if (least.width() <= room.width() && least.height() <= room.height() &&
      size().width() <= room.width() && size().height() <= room.height()) {
    return;  // the designed layout fits as it is
  }
  // On a small screen, or at a large scale, the pages scroll inside a window that fits: every
  // control keeps its size and place, and none is out of reach beyond the screen's edge.
  if (scrMain_ == nullptr) {
    scrMain_ = new QScrollArea(this);
    scrMain_->setObjectName(QStringLiteral("scrMain"));
    scrMain_->setFrameShape(QFrame::NoFrame);
    scrMain_->setWidgetResizable(true);
    scrMain_->setFocusPolicy(Qt::NoFocus);
    ui->layFrame->removeWidget(ui->pgcPrinc);
    scrMain_->setWidget(ui->pgcPrinc);
    ui->layFrame->addWidget(scrMain_);
  }
  resize(size().boundedTo(room));
}

void TfrmMain::showEvent(QShowEvent* event) {
  if (!shownOnce_) {
    shownOnce_ = true;
    const bool restored = RestoreWindowPlace();
    // The kept place may lie on a screen that is gone or smaller now: the window then fits the
    // screen it opens on and stands in its middle.
    if (const QScreen* screen = this->screen()) {
      const QRect available = screen->availableGeometry();
      FitToScreen(available.size());
      if (!restored || !available.contains(geometry())) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available));
      }
    }
    // The skin, the brand's one included, has chosen the fonts by now.
    vellora::FitLabelsToText(this);
    FormShow();
  }
  QWidget::showEvent(event);
}

// ---- Change handling ------------------------------------------------------------------------

void TfrmMain::rchArticle1Change() {
  ArticleChange(side1_);
}
void TfrmMain::rchArticle2Change() {
  ArticleChange(side2_);
}

void TfrmMain::ArticleChange(Side& side) {
  if (Comparing) return;
  const bool sharesShown = session_.SharesCurrent();
  const std::u16string text = side.pane->Text();
  const vellora::Article& article = session_.SetText(side.number, text);
  ForgetComparison();
  // The normalised text goes back into the pane; a pane's text holds no CR, so normalising
  // replaces units one for one and the pane keeps its formatting elsewhere.
  if (article.Text != text) {
    std::vector<std::int32_t> changed;
    for (std::size_t i = 0; i < text.size() && i < article.Text.size(); ++i) {
      if (text[i] != article.Text[i]) changed.push_back(static_cast<std::int32_t>(i));
    }
    side.pane->ReplaceUnits(changed, article.Text);
  }
  side.words->SetValue(article.Spans.Words.Count());
  side.sentences->SetValue(article.Spans.Sentences.Count());
  side.paragraphs->SetValue(article.Spans.Paragraphs.Count());
  if (sharesShown) ClearComparisonResults();
  // An emptied pane has no name any more.
  if (article.Text.empty()) ShowArticleNames();
  // The other pane's comparison colours described the texts as they were; left in place they
  // would show matches with a text no longer there. Its view and caret stay where they are.
  Side& other = side.number == 1 ? side2_ : side1_;
  if (other.showsComparison) {
    other.showsComparison = false;
    session_.ClearColors(other.number);
    other.pane->MakeAllPlain();
    other.pane->MakeInsertionPlain();
  }
}

void TfrmMain::ClearComparisonResults() {
  for (vellora::NumericField* share : {ui->edtDuplicate, ui->edtDuplicate1}) {
    share->ShowNothing();
    share->setToolTip(tr(kChangedTextsHint));
  }
}

// ---- Compare and highlighting -----------------------------------------------------------------

void TfrmMain::ApplyWordColors(vellora::ArticlePane& pane, const TListWords& words) {
  // Reading words' passages end at their last word: text after it stays plain.
  const bool reading =
      session_.Outcome() && vellora::ComparesReadingWords(session_.Outcome()->Settings);
  ::ApplyWordColors(pane, &pane == pane1_ ? ArticleText1() : ArticleText2(), words,
                    reading ? vellora::RunTail::Plain : vellora::RunTail::LastWordColor);
}

void TfrmMain::btnCompareExClick() {
  vellora::ComparisonSettings settings =
      vellora::SettingsFromChoices(ui->cbxType->currentIndex(), ui->cbxMatch->currentIndex(),
                                   ui->minNumWords->value(), ui->spnGap->value());
  if (settings.Mode != vellora::MatchMode::InOrder) {
    // A template that cannot be read is told, and nothing is compared without it.
    std::string error;
    if (!exclusions_->Settings(settings.Exclude, error)) {
      vellora::ShowErrorReport(this, QString::fromStdString(error));
      return;
    }
  }
  // Each share is taken of the word count shown for its article, which the user may have typed
  // over.
  const vellora::ShareBases bases{ToCount(ui->edtWords1->Value()), ToCount(ui->edtWords2->Value())};
  ComparingScope comparing(*this);
  const vellora::CompareOutcome& outcome = session_.Compare(settings, bases);
  if (!outcome.Compared) {
    ui->edtDuplicate->setToolTip(tr(kNothingToCompareHint));
    ui->edtDuplicate1->setToolTip(tr(kNothingToCompareHint));
    return;
  }
  // The words compared carry the colours: reading words in the modes that compare them.
  ApplyWordColors(*pane1_, session_.ComparedSpansOf(1).Words);
  ApplyWordColors(*pane2_, session_.ComparedSpansOf(2).Words);
  side1_.showsComparison = true;
  side2_.showsComparison = true;
  const QString unit = ui->cbxType->currentText();
  ui->edtDuplicate->SetValue(outcome.Share.Percent);
  ui->edtDuplicate->setToolTip(
      DuplicateStatus(2, outcome.Share.Marked, outcome.Share.Total, settings.MinLength, unit));
  ui->edtDuplicate1->SetValue(outcome.Share1.Percent);
  ui->edtDuplicate1->setToolTip(
      DuplicateStatus(1, outcome.Share1.Marked, outcome.Share1.Total, settings.MinLength, unit));
  ui->btnReport->setEnabled(session_.ReportReady());
  ui->btnPrint->setEnabled(session_.ReportReady());
  ShowBlocks(outcome.Blocks);
}

// The blocks, the list and the report all belong to the texts that were compared.
void TfrmMain::ForgetComparison() {
  ClearBlocks();
  ui->btnReport->setEnabled(false);
  ui->btnPrint->setEnabled(false);
}

vellora::ComparisonReport TfrmMain::CurrentReport() const {
  vellora::ComparisonReport report = vellora::MakeComparisonReport(
      session_.ReportName(1), session_.Article1(), session_.ReportName(2), session_.Article2(),
      *session_.Outcome());
  report.Brand = vellora::ReportBrandName(
      vellora::AnsiToQString(vellora::BrandSettings.ApplicationName).toStdString());
  report.Version = vellora::AppVersion;
  return report;
}

void TfrmMain::btnReportClick() {
  if (!session_.ReportReady()) return;
  QFileDialog dialog(this);
  vellora::PrepareReportDialog(
      dialog, vellora::ReportFileName(QString::fromStdU16String(session_.ReportName(1)),
                                      QString::fromStdU16String(session_.ReportName(2))));
  QString path;
  if (chooser_) {
    path = chooser_(dialog);
  } else if (dialog.exec() == QDialog::Accepted) {
    path = dialog.selectedFiles().value(0);
  }
  path = vellora::ReportPathWithSuffix(path, dialog.selectedNameFilter());
  if (path.isEmpty()) return;
  vellora::RememberReportFolder(path);
  const vellora::ReportResult result = vellora::SaveReportWithProgress(this, CurrentReport(), path);
  if (result.Kind == vellora::ReportError::Failed) {
    vellora::ShowErrorReport(this, QString::fromStdString(result.Message));
  } else if (result.Kind == vellora::ReportError::None) {
    if (vellora::ConfirmReportSaved(this, path)) {
      vellora::OpenAddressOrTell(
          online_,
          QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded().toStdString());
    }
  }
}

void TfrmMain::btnPrintClick() {
  if (session_.ReportReady()) vellora::PrintReportWithDialog(this, CurrentReport());
}

// ---- Library ----------------------------------------------------------------------------------

void TfrmMain::btnLibraryClick() {
  if (!libraryWindow_) {
    if (libraryFile_.empty()) libraryFile_ = TfrmLibrary::RememberedLibrary();
    TfrmLibrary::MainArticles articles;
    articles.Text = [this](int pane) { return (pane == 1 ? *pane1_ : *pane2_).Text(); };
    articles.MinimumWords = [this] { return MinimumWords(); };
    libraryWindow_ = new TfrmLibrary(std::move(articles), libraryFile_, this);
    connect(libraryWindow_, &TfrmLibrary::CompareWithPane, this, &TfrmMain::CompareWithDocument);
  }
  libraryWindow_->show();
  libraryWindow_->raise();
  libraryWindow_->activateWindow();
}

std::int32_t TfrmMain::MinimumWords() const {
  return ui->minNumWords->value();
}

void TfrmMain::CompareWithDocument(int pane, const QString& title, const std::u16string& text,
                                   std::int32_t minimum) {
  Side& side = pane == 1 ? side1_ : side2_;
  if (!FitsInPane(text.size(), title, side)) return;
  side.pane->ReplaceUndoably([&text](QTextCursor& cursor) {
    cursor.insertText(QString::fromStdU16String(text), QTextCharFormat());
  });
  session_.SetSource(side.number, title.toStdU16String());
  ShowArticleNames();
  ui->cbxMatch->setCurrentIndex(vellora::MatchModeRow(vellora::MatchMode::Anywhere));
  if (minimum > 0) {
    ui->minNumWords->setValue(minimum);
    ui->cbxType->setCurrentIndex(0);
    ui->spnGap->setValue(0);
  }
  btnCompareExClick();
  raise();
  activateWindow();
}

void TfrmMain::btnClearH1Click() {
  ClearHighlightCommand(side1_);
}
void TfrmMain::btnClearH2Click() {
  ClearHighlightCommand(side2_);
}

void TfrmMain::ClearHighlightCommand(Side& side) {
  side.showsComparison = false;
  session_.ClearColors(side.number);
  ForgetComparison();
  ClearHighlighting(*side.pane);
}

// ---- Keyword density --------------------------------------------------------------------------

void TfrmMain::btnCalculateKwDensity1Click() {
  CalculateKeywordDensity(side1_);
}
void TfrmMain::btnCalculateKwDensity2Click() {
  CalculateKeywordDensity(side2_);
}

void TfrmMain::CalculateKeywordDensity(Side& side) {
  vellora::ArticlePane& pane = *side.pane;
  ClearHighlighting(pane);
  side.showsComparison = false;
  const std::u16string field = side.keyword->text().toStdU16String();
  const std::u16string keyword(vellora::TrimControlAndSpace(field));
  const auto length = static_cast<std::int32_t>(keyword.size());

  QTextCharFormat highlight;
  vellora::ApplyRunFormat(highlight, NoHighlight);
  highlight.setBackground(vellora::ColorFromBgr(vellora::KeywordHighlight));

  std::int32_t count = 0;
  std::int32_t first = -1;
  std::u16string text = pane.Text();
  std::uint64_t version = pane.ContentVersion();
  std::vector<std::int32_t> hits = vellora::FindAllKeywordOccurrences(text, keyword);
  std::size_t next = 0;
  QPointer<TfrmMain> alive(this);
  QElapsedTimer clock;
  clock.start();
  while (next < hits.size()) {
    std::int32_t last = -1;
    {
      vellora::ArticlePane::QuietScope quiet(pane);
      QTextCursor cursor(pane.Edit()->document());
      cursor.beginEditBlock();
      do {
        last = hits[next++];
        if (first < 0) first = last;
        ++count;
        cursor.setPosition(last);
        cursor.setPosition(last + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(highlight);
      } while (next < hits.size() && clock.elapsed() < kEventIntervalMs);
      cursor.endEditBlock();
    }
    QCoreApplication::processEvents();
    if (!alive) return;
    clock.restart();
    if (pane.ContentVersion() != version) {
      // The text changed while events ran: the search goes on from its own position in the text
      // as it is now.
      text = pane.Text();
      version = pane.ContentVersion();
      hits = vellora::FindAllKeywordOccurrences(text, keyword, last + 1);
      next = 0;
    }
  }

  // The view ends on the first occurrence with nothing selected: the caret before it, where
  // typing starts plain.
  if (first >= 0) {
    pane.Select(first, 0);
    pane.Edit()->ensureCursorVisible();
  }
  pane.MakeInsertionPlain();

  side.densityTotal->SetValue(count);
  side.densityPercent->SetDecimalDisplay(true);
  side.densityPercent->SetValue(
      vellora::KeywordDensity(count, ToCount(side.words->Value()), pane.Text()));
}

// ---- Import, Delete All, paste, minimum length ------------------------------------------------

QString TfrmMain::ChooseFile() {
  QString path;
  if (chooser_) {
    path = chooser_(*bsSkinOpenDialog1);
  } else if (bsSkinOpenDialog1->exec() == QDialog::Accepted) {
    path = bsSkinOpenDialog1->selectedFiles().value(0);
  }
  // The dialog opens next time in the folder of the file chosen now, for either pane.
  if (!path.isEmpty()) bsSkinOpenDialog1->setDirectory(QFileInfo(path).absolutePath());
  return path;
}

void TfrmMain::btnImport1Click() {
  Import(side1_);
}
void TfrmMain::btnImport2Click() {
  Import(side2_);
}

void TfrmMain::Import(Side& side) {
  const QString path = ChooseFile();
  if (path.isEmpty()) return;
  ImportFile(side, path);
}

void TfrmMain::ShowRecentFiles(Side& side, QWidget* button, const QPoint& at) {
  vellora::FillRecentMenu(*recentMenu_, vellora::LoadRecentFiles(*vellora::OpenProgramSettings()),
                          [this, &side](const QString& path) { ImportFile(side, path); });
  recentMenu_->popup(button->mapToGlobal(at));
}

void TfrmMain::ShowArticleNames() {
  QStringList names;
  for (const Side* side : {&side1_, &side2_}) {
    QString source = QString::fromStdU16String(session_.Source(side->number));
    // A long address or file name is shortened in its middle, where it says least.
    constexpr int kLongestName = 48;
    if (source.size() > kLongestName) {
      source = source.left(kLongestName / 2 - 1) + QChar(0x2026) + source.right(kLongestName / 2);
    }
    const QString design = paneTitles_.value(side->number - 1);
    QGroupBox* box = side->number == 1 ? ui->panLeft : ui->bsSkinGroupBox2;
    box->setTitle(source.isEmpty() ? design : tr("%1: %2").arg(design, source));
    names << (source.isEmpty() ? design : source);
  }
  const bool named = !session_.Source(1).empty() || !session_.Source(2).empty();
  setWindowTitle(named ? tr("%1 and %2 - %3").arg(names.value(0), names.value(1), baseTitle_)
                       : baseTitle_);
}

void TfrmMain::ImportFile(Side& side, const QString& path) {
  // The file is read before the pane is touched: a file that cannot be read leaves the article
  // the user had in place.
  const vellora::ImportResult result =
      vellora::ImportDocument(std::filesystem::path(QFile::encodeName(path).toStdString()));
  if (!result.Ok()) {
    vellora::ShowErrorReport(this,
                             vellora::ImportFailureMessage(path, result.Kind, result.Message));
    return;
  }
  const vellora::ImportedDocument& document = result.Value;
  if (!FitsInPane(document.Text.size(), QDir::toNativeSeparators(path), side)) return;
  if (document.Text.empty()) {
    // Nothing would replace the article the user had: keep it and say why.
    vellora::ShowErrorReport(
        this, tr("\"%1\" is empty: there is no text to import. Article %2 keeps its text.")
                  .arg(QDir::toNativeSeparators(path))
                  .arg(side.number));
    return;
  }
  side.pane->ReplaceUndoably([&document](QTextCursor& cursor) {
    if (document.Runs.empty()) {
      cursor.insertText(QString::fromStdU16String(document.Text), QTextCharFormat());
      return;
    }
    for (const vellora::FormattedRun& run : document.Runs) {
      QTextCharFormat format;
      ApplyImportedFormat(format, run);
      cursor.insertText(QString::fromStdU16String(run.Text), format);
    }
  });
  session_.SetSource(side.number, QFileInfo(path).fileName().toStdU16String());
  // The pane holds the document's text unit for unit: its quotations and headings still apply.
  session_.SetStructure(side.number, document.Quotations, document.Headings);
  vellora::AddRecentFile(*vellora::OpenProgramSettings(), path);
  ShowArticleNames();
}

void TfrmMain::btnImportAddress1Click() {
  ImportFromAddress(side1_);
}
void TfrmMain::btnImportAddress2Click() {
  ImportFromAddress(side2_);
}

void TfrmMain::ImportFromAddress(Side& side, const QString& address) {
  TfrmImportAddress dialog(this);
  if (!address.isEmpty()) dialog.OfferAddress(address);
  const int result = addressRunner_ ? addressRunner_(dialog) : dialog.exec();
  // Cancelled or failed: the window showed why, and the pane keeps its text.
  if (result != QDialog::Accepted) return;
  if (!FitsInPane(dialog.ArticleText().size(), tr("The page"), side)) return;
  const QString text = QString::fromStdU16String(dialog.ArticleText());
  side.pane->ReplaceUndoably(
      [&text](QTextCursor& cursor) { cursor.insertText(text, QTextCharFormat()); });
  session_.SetSource(side.number, dialog.Address().trimmed().toStdU16String());
  ShowArticleNames();
}

// Delete All can be taken back with Ctrl+Z in the pane.
void TfrmMain::btnClear1Click() {
  pane1_->ReplaceUndoably([](QTextCursor&) {});
}
void TfrmMain::btnClear2Click() {
  pane2_->ReplaceUndoably([](QTextCursor&) {});
}

void TfrmMain::mnuPasteClick() {
  PasteInto(side1_);
}
void TfrmMain::MenuItem1Click() {
  PasteInto(side2_);
}

void TfrmMain::PasteInto(Side& side) {
  const std::size_t pasted = static_cast<std::size_t>(QGuiApplication::clipboard()->text().size());
  const std::size_t kept = static_cast<std::size_t>(side.pane->Length() - side.pane->SelLength());
  if (!FitsInPane(kept + pasted, tr("The text on the clipboard"), side)) return;
  side.pane->PastePlainText();
}

bool TfrmMain::FitsInPane(std::size_t units, const QString& what, const Side& side) {
  if (units <= vellora::kMaxPaneTextUnits) return true;
  vellora::ShowErrorReport(
      this, tr("%1 is too long for the window: %2 characters, where an article pane holds at most "
               "%3. Article %4 keeps its text. The command-line tool vellora-compare compares "
               "texts of any length.")
                .arg(what)
                .arg(QLocale().toString(static_cast<qulonglong>(units)))
                .arg(QLocale().toString(static_cast<qulonglong>(vellora::kMaxPaneTextUnits)))
                .arg(side.number));
  return false;
}

void TfrmMain::minNumWordsChange() {
  if (ui->minNumWords->value() == 0) ui->minNumWords->setValue(1);
  SaveLengthChoice();
}

// ---- Match mode and shared passages -----------------------------------------------------------

void TfrmMain::cbxTypeChange() {
  ui->lblGapUnit->setText(vellora::GapUnitText(vellora::UnitAtRow(ui->cbxType->currentIndex())));
  SaveLengthChoice();
}

void TfrmMain::SaveLengthChoice() {
  // The restoring at start-up runs before the handlers are connected; a minimum below 1 is kept
  // only once it has been corrected.
  if (ui->minNumWords->value() < 1) return;
  vellora::SaveLengthChoice(*vellora::OpenProgramSettings(),
                            {ui->minNumWords->value(), ui->cbxType->currentIndex()});
}

void TfrmMain::cbxMatchChange() {
  ui->cbxMatch->setToolTip(
      vellora::MatchModeHint(vellora::MatchModeAtRow(ui->cbxMatch->currentIndex())));
  EnableGap(vellora::MatchModeAtRow(ui->cbxMatch->currentIndex()) == vellora::MatchMode::Anywhere);
  SaveMatchChoice();
}

void TfrmMain::EnableGap(bool enabled) {
  // Only the modes beyond In order leave anything out.
  exclusions_->setEnabled(enabled);
  // The field and its words grey out together: only the Anywhere mode reads a gap.
  for (QWidget* part : {static_cast<QWidget*>(ui->lblGap), static_cast<QWidget*>(ui->spnGap),
                        static_cast<QWidget*>(ui->lblGapUnit)}) {
    part->setEnabled(enabled);
  }
}

void TfrmMain::spnGapChange() {
  SaveMatchChoice();
}

void TfrmMain::SaveMatchChoice() {
  const std::unique_ptr<QSettings> settings = vellora::OpenProgramSettings();
  vellora::SaveMatchChoice(
      *settings, {vellora::MatchModeAtRow(ui->cbxMatch->currentIndex()), ui->spnGap->value()});
}

void TfrmMain::btnPassagesClick(bool expanded) {
  ShowPassageList(expanded);
  vellora::SavePassagesShown(*vellora::OpenProgramSettings(), expanded);
}

void TfrmMain::ShowPassageList(bool shown) {
  ui->lstPassages->setVisible(shown);
  passageWords_->setVisible(shown && !passageWords_->document()->isEmpty());
  panPassages_->setVisible(shown);
  // The list takes its kept share of the room again, not the height it had when hidden.
  splPassages_->SetFirstShare(splPassages_->FirstShare());
  ui->btnPassages->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
}

void TfrmMain::ShowBlocks(std::vector<vellora::MatchBlock> blocks) {
  blocks_.Set(std::move(blocks), session_.ComparedSpansOf(1).Words,
              session_.ComparedSpansOf(2).Words, ArticleText2());
  passages_->Reload();
  ShowPassageWords(-1);
  UpdatePassagesCaption();
}

void TfrmMain::ClearBlocks() {
  if (blocks_.Empty() && passages_->rowCount() == 0) return;
  blocks_.Clear();
  passages_->Reload();
  ShowPassageWords(-1);
  UpdatePassagesCaption();
}

void TfrmMain::ShowPassageWords(std::int32_t row) {
  const QString html =
      row < 0 || row >= blocks_.Count()
          ? QString()
          : vellora::PassageWordsHtml(blocks_.Block(row), ArticleText1(),
                                      session_.ComparedSpansOf(1).Words, ArticleText2(),
                                      session_.ComparedSpansOf(2).Words);
  passageWords_->setHtml(html);
  passageWords_->setVisible(!html.isEmpty() && ui->lstPassages->isVisibleTo(this));
}

void TfrmMain::UpdatePassagesCaption() {
  ui->btnPassages->setText(blocks_.Empty() ? tr("Shared passages")
                                           : tr("Shared passages (%1)").arg(blocks_.Count()));
}

void TfrmMain::actNextPassageExecute() {
  GoToPassage(blocks_.Next(ui->lstPassages->currentIndex().row()));
}

void TfrmMain::actPreviousPassageExecute() {
  GoToPassage(blocks_.Previous(ui->lstPassages->currentIndex().row()));
}

void TfrmMain::GoToPassage(std::int32_t row) {
  if (row < 0) return;
  MarkPassageRow(row);
  RevealPassage(row);
}

void TfrmMain::MarkPassageRow(std::int32_t row) {
  followingPanes_ = true;
  ui->lstPassages->setCurrentIndex(passages_->index(row, 0));
  followingPanes_ = false;
}

void TfrmMain::RevealPassage(std::int32_t row) {
  if (row < 0 || row >= blocks_.Count()) return;
  const vellora::PaneRange range1 = blocks_.BlockRange(row, 1);
  const vellora::PaneRange range2 = blocks_.BlockRange(row, 2);
  pane1_->Reveal(range1.Start, range1.Length);
  pane2_->Reveal(range2.Start, range2.Length);
}

void TfrmMain::ShowPartner(int side, std::int32_t position) {
  const vellora::PartnerPlace partner = blocks_.PartnerAt(side, position);
  if (partner.Block < 0) return;
  // Both panes show the whole block, as choosing its row in the list does: half a block on one
  // side and another block on the other would not say what was copied where.
  GoToPassage(partner.Block);
}
