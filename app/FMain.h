// The main window: its start-up and shutdown, the brand shown in it, the two article panes with
// their counters, the compare bar and the commands that drive the analysis engine, the importers
// and the online services.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrandSettings.h"
#include "ComparedBlocks.h"
#include "ComparisonSession.h"
#include "HttpClient.h"
#include "MessageBoxPrompter.h"
#include "OnlineContext.h"
#include "UMatchBlocks.h"
#include "UWords.h"

class QTextBrowser;
class QFileDialog;
class TfrmImportAddress;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTimer;
class QUrl;
class TfrmLibrary;

namespace Ui {
class TfrmMain;
}

namespace vellora {
struct ComparisonReport;
class ArticlePane;
class ExclusionBar;
class MessageBalloon;
class NumericField;
class PassageListModel;
class ShareSplitter;

// The folder the open dialog shows the first time; later it shows the folder of the last file
// chosen.
QString FirstImportFolder();
}  // namespace vellora

// Tool tips of the duplicate field when it shows no share: the texts changed after the last
// Compare, or Compare found a blank article.
inline constexpr char kChangedTextsHint[] =
    QT_TRANSLATE_NOOP("TfrmMain", "Press Compare to compare the changed texts");
inline constexpr char kNothingToCompareHint[] =
    QT_TRANSLATE_NOOP("TfrmMain", "Compare needs text in both articles.");

class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  // Finds every file of the system in the folder of the program file.
  explicit TfrmMain(QWidget* parent = nullptr);
  // Finds them in programDir instead (tests start the window on a folder of their own).
  explicit TfrmMain(std::filesystem::path programDir, QWidget* parent = nullptr);
  ~TfrmMain() override;

  const std::filesystem::path& ProgramDir() const { return online_.programDir; }
  // What the online commands work with. Before the event loop runs, a caller may point the
  // update server, the message boxes and the address opener elsewhere; the Help, Make Money,
  // banner and welcome page links open addresses through the same opener.
  vellora::OnlineContext& Online() { return online_; }
  bool IsClosing() const { return isClosing; }
  const std::vector<std::string>& News() const { return NewsList; }

  // Shows Text (8-bit) in the balloon that points at the News button.
  void ShowNewsMessage(const std::string& Text);

  // The import commands ask this for the file to read; an empty result means cancelled. By
  // default it runs bsSkinOpenDialog1 modally.
  using FileChooser = std::function<QString(QFileDialog& dialog)>;
  void SetFileChooser(FileChooser chooser);

  // The library file the Library button opens; by default library.sqlite in the user's data
  // folder, as vellora-library uses.
  void SetLibraryFile(std::filesystem::path file) { libraryFile_ = std::move(file); }
  // The library window once the Library button has opened it.
  TfrmLibrary* LibraryWindow() { return libraryWindow_; }
  // The minimum length in the compare bar.
  std::int32_t MinimumWords() const;

  // Import from address runs its window through this; it returns the window's result. By
  // default the window runs modally.
  using AddressDialogRunner = std::function<int(TfrmImportAddress& dialog)>;
  void SetAddressDialogRunner(AddressDialogRunner runner) { addressRunner_ = std::move(runner); }

  // Replaces the whole look of the window and the dialogs it opens.
  void ApplySkin(const QString& styleSheet);

  vellora::ArticlePane& Pane1() { return *pane1_; }
  vellora::ArticlePane& Pane2() { return *pane2_; }
  QFileDialog& OpenDialog() { return *bsSkinOpenDialog1; }

  // The blocks of the comparison shown, as the passage list lists them; empty once either pane,
  // or its highlighting, changed.
  const vellora::ComparedBlocks& Blocks() const { return blocks_; }
  // The word-level comparison of the passage chosen in the list (Edited mode only).
  const QTextBrowser& PassageWords() const { return *passageWords_; }

  // Rebuilds a pane from its article's stored text with the colours of words.
  void ApplyWordColors(vellora::ArticlePane& pane, const TListWords& words);

  // The stored texts and the six span lists, as the change handlers and Compare leave them;
  // the comparison session holds them.
  const vellora::ComparisonSession& Session() const { return session_; }
  const std::u16string& ArticleText1() const { return session_.Article1().Text; }
  const std::u16string& ArticleText2() const { return session_.Article2().Text; }
  const TListWords& Words1() const { return session_.Article1().Spans.Words; }
  const TListSentences& Sentences1() const { return session_.Article1().Spans.Sentences; }
  const TListParagraphs& Paragraphs1() const { return session_.Article1().Spans.Paragraphs; }
  const TListWords& Words2() const { return session_.Article2().Spans.Words; }
  const TListSentences& Sentences2() const { return session_.Article2().Spans.Sentences; }
  const TListParagraphs& Paragraphs2() const { return session_.Article2().Spans.Paragraphs; }

  // Comparing is set while Compare rewrites the panes; the pane change handlers do nothing
  // meanwhile. The scope sets it for its life.
  bool IsComparing() const { return Comparing; }
  class ComparingScope {
   public:
    explicit ComparingScope(TfrmMain& window) : window_(window) { window_.Comparing = true; }
    ~ComparingScope() { window_.Comparing = false; }
    ComparingScope(const ComparingScope&) = delete;
    ComparingScope& operator=(const ComparingScope&) = delete;

   private:
    TfrmMain& window_;
  };

 public slots:
  void rchArticle1Change();
  void rchArticle2Change();
  void btnCompareExClick();
  void btnReportClick();
  void btnPrintClick();
  void btnLibraryClick();
  void btnClearH1Click();
  void btnClearH2Click();
  void btnCalculateKwDensity1Click();
  void btnCalculateKwDensity2Click();
  void btnImport1Click();
  void btnImport2Click();
  void btnImportAddress1Click();
  void btnImportAddress2Click();
  void btnClear1Click();
  void btnClear2Click();
  void mnuPasteClick();
  void MenuItem1Click();
  void minNumWordsChange();
  void cbxTypeChange();
  void cbxMatchChange();
  void spnGapChange();
  void btnPassagesClick(bool expanded);
  void actNextPassageExecute();
  void actPreviousPassageExecute();

  void btnThanksClick();
  void imgBannerClick();
  void gifBannerClick();
  void btnMakeMoneyClick();
  void btnHelpClick();
  void btnAboutClick();
  void btnNewsClick();
  void btnUpdateClick();
  void Timer1Timer();
  // Puts a document's text into pane 1 or 2, names the pane after it and compares the panes in
  // the Anywhere mode (the library window asks for this).
  // With a minimum, the compare bar is first set as the library's check was: that minimum in
  // words, no gaps.
  void CompareWithDocument(int pane, const QString& title, const std::u16string& text,
                           std::int32_t minimum = 0);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormClose();
  void FormDestroy();
  void LoadBrandSettings();
  void ShowBrandBanner(const vellora::BrandLook& look);
  void CentreBanner();
  void prfWelcomeLinkClick(const QUrl& link);
  // Makes the window fit a screen of that size: when the designed layout is larger, the pages
  // scroll inside a smaller window.
  void FitToScreen(const QSize& available);

  // The article panes side by side and the panes above the passage list go into splitters, so
  // that they grow with the window; their shares and the window's place come from the settings.
  void SetUpSplitters();
  // A shortcut for every command and an access key on every button.
  void SetUpKeyboard();
  // Puts the window where it was last closed; false when no place is kept.
  bool RestoreWindowPlace();
  void SaveLengthChoice();

  // The controls of one article; the twin handlers differ only in this.
  struct Side {
    int number = 1;  // Article 1 or 2 of the session
    vellora::ArticlePane* pane = nullptr;
    vellora::NumericField* words = nullptr;
    vellora::NumericField* sentences = nullptr;
    vellora::NumericField* paragraphs = nullptr;
    QLineEdit* keyword = nullptr;
    vellora::NumericField* densityPercent = nullptr;
    vellora::NumericField* densityTotal = nullptr;
    // The pane shows the colours of the last Compare.
    bool showsComparison = false;
  };

  void SetUpPane(Side& side, vellora::ArticlePane* pane, const QString& menuName,
                 const QString& itemName);
  void ArticleChange(Side& side);
  // Empties every result of the last Compare that describes the texts as they were (the
  // duplicate share; whatever else shows a comparison's result belongs here too). The colours in
  // the panes stay. Runs on every change of either pane after a Compare.
  void ClearComparisonResults();
  void LinkLabelClick(const QString& link);
  void ClearHighlightCommand(Side& side);
  void CalculateKeywordDensity(Side& side);
  void Import(Side& side);
  // Reads the file into the side's pane, as Import does with the file chosen.
  void ImportFile(Side& side, const QString& path);
  // Runs the web page window, its address field holding address.
  void ImportFromAddress(Side& side, const QString& address = {});
  // The Import button's menu of the files imported last.
  void ShowRecentFiles(Side& side, QWidget* button, const QPoint& at);
  // Each pane's title names what it holds, and the window's title names both.
  void ShowArticleNames();
  QString ChooseFile();
  // What the last Compare found, as its report shows it; pane changes forget it.
  vellora::ComparisonReport CurrentReport() const;
  // Shows that the session forgot the last outcome: no blocks, no report.
  void ForgetComparison();

  // The shared-passage list and the navigation between blocks.
  void ShowBlocks(std::vector<vellora::MatchBlock> blocks);
  void ClearBlocks();
  void UpdatePassagesCaption();
  void ShowPassageList(bool shown);
  void GoToPassage(std::int32_t row);
  void MarkPassageRow(std::int32_t row);
  void RevealPassage(std::int32_t row);
  void ShowPassageWords(std::int32_t row);
  void ShowPartner(int side, std::int32_t position);
  void SaveMatchChoice();
  void EnableGap(bool enabled);
  void PasteInto(Side& side);
  // True when a text of that many UTF-16 units may go into the side's pane; otherwise tells the
  // user, naming what would have gone in, and the pane keeps its text.
  bool FitsInPane(std::size_t units, const QString& what, const Side& side);

  std::unique_ptr<Ui::TfrmMain> ui;
  vellora::ArticlePane* pane1_ = nullptr;
  vellora::ArticlePane* pane2_ = nullptr;
  Side side1_;
  Side side2_;
  QFileDialog* bsSkinOpenDialog1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QTimer* Timer1 = nullptr;
  FileChooser chooser_;
  vellora::ExclusionBar* exclusions_ = nullptr;  // what the modes beyond In order leave out
  std::filesystem::path libraryFile_;
  TfrmLibrary* libraryWindow_ = nullptr;
  AddressDialogRunner addressRunner_;
  bool shownOnce_ = false;
  QString baseTitle_;
  QStringList paneTitles_;
  QMenu* recentMenu_ = nullptr;
  vellora::ShareSplitter* splArticles_ = nullptr;
  vellora::ShareSplitter* splPassages_ = nullptr;
  QWidget* panPassages_ = nullptr;  // the passage list and its word view, below the splitter
  QScrollArea* scrMain_ = nullptr;  // only where the screen is too small for the layout
  vellora::ComparedBlocks blocks_;
  vellora::PassageListModel* passages_ = nullptr;
  QTextBrowser* passageWords_ = nullptr;  // below the list, while a passage has word pairs
  // Set while the list's current row is moved to follow the panes, not to lead them.
  bool followingPanes_ = false;
  // Both articles, the last outcome and the report's input.
  vellora::ComparisonSession session_;
  bool Comparing = false;

  // The closing flag outlives the client that reads it.
  bool isClosing = false;
  vellora::HttpClient IdHTTP1;
  std::vector<std::string> NewsList;
  vellora::MessageBalloon* LMDMessageHint1 = nullptr;
  vellora::MessageBoxPrompter messageBoxes_;  // how the online services reach the user
  vellora::OnlineContext online_;
};
