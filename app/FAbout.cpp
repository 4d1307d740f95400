#include "FAbout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AppVersion.h"
#include "BrandText.h"
#include "UPlainText.h"
#include "ui_FAbout.h"

namespace {

QString FromAnsi(std::string_view bytes) {
  const std::u16string text = vellora::DecodeWindows1252(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The separate scroll bar beside a text area drives the area's own (hidden) vertical scroll bar
// and follows it, so wheel, caret and bar all scroll the same text.
void LinkScrollBar(QPlainTextEdit* area, QScrollBar* bar) {
  QScrollBar* own = area->verticalScrollBar();
  auto follow = [own, bar] {
    bar->setRange(own->minimum(), own->maximum());
    bar->setPageStep(own->pageStep());
    bar->setSingleStep(own->singleStep());
    bar->setValue(own->value());
  };
  QObject::connect(own, &QScrollBar::rangeChanged, bar, follow);
  // The text area sets its page step right after its range; pick that up once it has done so.
  QObject::connect(own, &QScrollBar::rangeChanged, bar, follow, Qt::QueuedConnection);
  QObject::connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
  QObject::connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  // Moving the caret scrolls the text with the own bar's signals blocked; the repaint request
  // that follows every scroll still tells.
  QObject::connect(area, &QPlainTextEdit::updateRequest, bar, [own, bar](const QRect&, int dy) {
    if (dy != 0) bar->setValue(own->value());
  });
  follow();
}

// The text area's height in the form, and the most it grows to before its scroll bar takes over.
constexpr int kDesignTextHeight = 71;
constexpr int kMaxTextHeight = 340;

// The height that shows as many whole lines of the area's text as fit in maxHeight. The area
// itself lays the text out at that height and is asked where each line lies, so the answer holds
// for whatever font the system gives for the skin's (a font of other metrics, glyphs taken from
// a fallback font); a text that fits whole gets the lower margin below it too.
int WholeLinesHeight(QPlainTextEdit& area, int maxHeight) {
  const int frame = area.height() - area.viewport()->height();
  area.resize(area.width(), maxHeight);
  area.verticalScrollBar()->setValue(0);
  const int view = maxHeight - frame;
  // Where each line lies in the view: its top as the caret shows it, its lower edge as laid out
  // (a fraction of a pixel where the font's metrics have one).
  struct Line {
    int top;
    qreal bottom;
  };
  std::vector<Line> lines;
  bool whole = true;
  for (QTextBlock block = area.document()->firstBlock(); block.isValid() && whole;
       block = block.next()) {
    QTextCursor start(block);
    // Asking for a position's rectangle lays out its block at the area's width.
    area.cursorRect(start);
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      start.setPosition(block.position() + line.textStart());
      const int top = area.cursorRect(start).top();
      if (top >= view) {
        whole = false;
        break;
      }
      lines.push_back({top, top + line.height()});
    }
  }
  if (whole && !lines.empty()) {
    // The area has nothing to scroll only with the lower margin and one pixel below its text.
    const int all =
        static_cast<int>(std::ceil(lines.back().bottom + area.document()->documentMargin())) + 1;
    if (all <= view) return all + frame;
  }
  // The view ends at a whole pixel on or below a line's lower edge and no lower than the next
  // line's top, so that no line shows in part.
  for (std::size_t k = lines.size(); k-- > 0;) {
    const int end = static_cast<int>(std::ceil(lines[k].bottom - 0.01));
    const bool nextBelow = k + 1 >= lines.size() || lines[k + 1].top >= end;
    if (end <= view && nextBelow) return end + frame;
  }
  return static_cast<int>(area.document()->documentMargin()) + frame;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmAbout(vellora::BrandSettings, parent) {}

TfrmAbout::TfrmAbout(const vellora::BrandSettingsRecord& settings, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAbout>()) {
  ui->setupUi(this);
  // A fixed dialog frame with a title but no title bar buttons: "Ok" is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kDesignWidth, kDesignHeight);
  LinkScrollBar(ui->memAbout, ui->bsSkinScrollBar1);
  connect(ui->editAbout, &QPushButton::clicked, this, &TfrmAbout::editAboutClick);
  FormCreate(settings);
  ui->editAbout->setFocus();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::FormCreate(const vellora::BrandSettingsRecord& settings) {
  setWindowTitle(vellora::AboutCaption(settings));
  ui->lblProductName->setText(FromAnsi(settings.ApplicationName));
  ui->lblProductVersion->setText(vellora::ProductVersionLine());
  ui->lblCopyright1->setText(vellora::CopyrightLine(settings));
  ui->memAbout->setPlainText(vellora::AboutTextForDisplay(settings.AboutText));
}

void TfrmAbout::editAboutClick() {
  accept();
}

void TfrmAbout::FitTextArea() {
  // The skin decides the area's font, so the text is measured once the box is polished.
  ensurePolished();
  ui->memAbout->ensurePolished();
  const int height = std::max(kDesignTextHeight, WholeLinesHeight(*ui->memAbout, kMaxTextHeight));
  const int grow = height - kDesignTextHeight;
  ui->memAbout->resize(ui->memAbout->width(), kDesignTextHeight);
  if (grow == 0) return;
  ui->bsSkinPanel1->resize(ui->bsSkinPanel1->width(), height);
  ui->memAbout->resize(ui->memAbout->width(), height);
  ui->bsSkinScrollBar1->resize(ui->bsSkinScrollBar1->width(), height);
  ui->editAbout->move(ui->editAbout->x(), ui->editAbout->y() + grow);
  setFixedSize(width(), height + (kDesignHeight - kDesignTextHeight));
}

void TfrmAbout::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    FitTextArea();
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                      screen->availableGeometry()));
    }
  }
  QDialog::showEvent(event);
}

namespace vellora {

QString AboutCaption(const BrandSettingsRecord& settings) {
  return QCoreApplication::translate("TfrmAbout", "About %1...")
      .arg(FromAnsi(settings.ApplicationName));
}

QString ProductVersionLine() {
  return QCoreApplication::translate("TfrmAbout", "Product Version: %1")
      .arg(QString::fromLatin1(AppVersion));
}

QString CopyrightLine(const BrandSettingsRecord& settings) {
  return QCoreApplication::translate("TfrmAbout", "Copyright (c) %1 %2")
      .arg(FromAnsi(settings.CopyrightYears), FromAnsi(settings.CopyrightCompany));
}

QString AboutTextForDisplay(std::string_view aboutText) {
  QStringList lines;
  for (const std::string& line : SplitSettingsLines(aboutText)) lines << FromAnsi(line);
  return lines.join(QLatin1Char('\n'));
}

void ShowAboutBox(QWidget* parent) {
  // Held by a guard: should the parent go away while the box is open, it takes the box with it.
  QPointer<TfrmAbout> box = new TfrmAbout(parent);
  box->exec();
  delete box;
}

}  // namespace vellora
