/*
 * Supports the main-window tests. It converts and prints UTF-16 text, reads the character format
 * at a pane position, and cuts a pane's text into runs of equal background and weight. It also
 * answers modal message boxes and pumps events until a condition holds. WindowTest::SetUp clears
 * the stored program settings, builds a window on a temporary program folder whose update address
 * has nothing listening, shows it, and waits until the timer named Timer1 has fired once. The
 * Compare and CalculateDensity helpers set named controls first and click last, as a user would.
 * TearDown destroys the window before clearing BrandSettings.
 */
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>
#include <ostream>

#include "MatchChoice.h"

namespace vellora::test {

std::u16string U(const char16_t* text) {
  return std::u16string(text);
}
std::u16string U(const QString& text) {
  return text.toStdU16String();
}

std::string Printable(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

// cursor.charFormat() reports the format of the unit before the cursor, which is why the cursor is
// placed at pos + 1 rather than at pos.
QTextCharFormat FormatAt(ArticlePane& pane, int pos) {
  QTextDocument* doc = pane.Edit()->document();
  const QTextBlock block = doc->findBlock(pos);
  // A block's last position is its paragraph break. In "ab\ncd", block 0 has position 0 and length
  // 3, so pos 2 is that break and block 1's starting format is returned. The end of the last block
  // has no next block and takes the cursor path.
  if (pos == block.position() + block.length() - 1 && block.next().isValid()) {
    // A line break: its format is the one the following block starts with.
    return block.next().charFormat();
  }
  QTextCursor cursor(doc);
  cursor.setPosition(pos + 1);  // the format of the unit before the cursor
  return cursor.charFormat();
}

// Calls FormatAt twice for every unit and opens a new run whenever background or weight differs
// from the previous unit. An empty pane gives no runs.
std::vector<PaneRun> RunsOf(ArticlePane& pane) {
  std::vector<PaneRun> runs;
  const std::u16string text = pane.Text();
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const std::int32_t background = BackgroundAt(pane, i);
    const bool bold = BoldAt(pane, i);
    // For example "ab" plain followed by "c" bold gives {"ab", bg, false} and {"c", bg, true}.
    if (runs.empty() || runs.back().background != background || runs.back().bold != bold) {
      runs.push_back({std::u16string(), background, bold});
    }
    runs.back().text += text[static_cast<std::size_t>(i)];
  }
  return runs;
}

std::ostream& operator<<(std::ostream& out, const PaneRun& run) {
  return out << "{'" << QString::fromStdU16String(run.text).toStdString() << "' bg=0x" << std::hex
             << run.background << std::dec << (run.bold ? " bold}" : " plain}");
}

// Text with no brush gives NoHighlight. Any other colour is packed red in the low byte, so pure
// blue (0, 0, 255) gives 0xFF0000.
std::int32_t BackgroundAt(ArticlePane& pane, int pos) {
  const QTextCharFormat format = FormatAt(pane, pos);
  // Text without a background of its own shows on the pane's white.
  if (format.background().style() == Qt::NoBrush) return NoHighlight;
  const QColor c = format.background().color();
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool BoldAt(ArticlePane& pane, int pos) {
  // Any weight from QFont::Bold upward counts as bold; DemiBold does not.
  return FormatAt(pane, pos).fontWeight() >= QFont::Bold;
}

// The timer polls every 10 ms. It can only fire while an event loop runs, such as the nested loop
// a message box's exec() starts, so a command blocked on its box still gets answered. Modal
// widgets that are not QMessageBox are left alone.
ModalCatcher::ModalCatcher() : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts_.append(box->text());
      box->accept();
    }
  });
  timer_->start(10);
}

ModalCatcher::~ModalCatcher() {
  // The timer has no parent. Deleting it here stops the callback, which captures this, before
  // texts_ goes away.
  delete timer_;
}

bool ProcessEventsUntil(const std::function<bool()>& done) {
  // Waits at most 10,000 ms in passes of up to 20 ms each. done() is asked once more after the
  // loop, so a condition met on the last pass still counts.
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

std::string ClosedUpdateBaseURL() {
  // Loopback port 1: the connection is refused at once rather than timing out.
  return "http://127.0.0.1:1/liveupdate/vellora/";
}

::testing::AssertionResult InsertionIsPlain(ArticlePane& pane) {
  // currentCharFormat is the format the next typed text receives. An unset brush counts as the
  // default white ground and black text, and the weight must be at most Normal.
  const QTextCharFormat format = pane.Edit()->currentCharFormat();
  const bool whiteGround = format.background().style() == Qt::NoBrush ||
                           format.background().color() == QColor(Qt::white);
  const bool blackText = format.foreground().style() == Qt::NoBrush ||
                         format.foreground().color() == QColor(Qt::black);
  if (whiteGround && blackText && format.fontWeight() <= QFont::Normal) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "background " << format.background().color().name().toStdString() << ", text "
         << format.foreground().color().name().toStdString() << ", weight " << format.fontWeight();
}

// Lines are joined without a trailing break. Zero gives an empty string, and 2 gives "Paragraph 0
// …" and "Paragraph 1 …".
QString LongText(int paragraphs) {
  QStringList lines;
  for (int i = 0; i < paragraphs; ++i) {
    lines << QStringLiteral("Paragraph %1 tells of the river, the hills and the long road home.")
                 .arg(i);
  }
  return lines.join(QLatin1Char('\n'));
}

void WindowTest::SetUp() {
  // Clears brand data that an earlier test may have loaded.
  BrandSettings = {};
  // Every test starts from the default choices, whatever an earlier test left stored.
  OpenProgramSettings()->clear();
  ASSERT_TRUE(programDir_.isValid());
  window = NewWindow();
  bool checked = false;
  // Connected before show() so the first timeout cannot be missed. The lambda writes the local
  // checked, so it must be disconnected before SetUp returns.
  const QMetaObject::Connection watch =
      QObject::connect(window->findChild<QTimer*>(QStringLiteral("Timer1")), &QTimer::timeout,
                       window.get(), [&checked] { checked = true; });
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const bool ran = ProcessEventsUntil([&checked] { return checked; });
  // Disconnects ahead of the assertion, because a failing ASSERT returns at once and would
  // otherwise leave the lambda pointing at a dead local.
  QObject::disconnect(watch);
  ASSERT_TRUE(ran);
}

std::unique_ptr<TfrmMain> WindowTest::NewWindow() {
  // encodeName turns the folder path into the local 8-bit file name form that
  // std::filesystem::path takes.
  auto created = std::make_unique<TfrmMain>(
      std::filesystem::path(QFile::encodeName(programDir_.path()).toStdString()));
  // Set before the window is shown, so the start-up check that the timer triggers already uses the
  // closed address.
  created->Online().updateBaseURL = ClosedUpdateBaseURL();
  return created;
}

void WindowTest::KeyIn(ArticlePane& pane, const QString& text) {
  QTest::keyClicks(pane.Edit(), text);
}

void WindowTest::Click(const char* name) {
  Control<QAbstractButton>(name)->click();
}

void WindowTest::Compare(const QString& a1, const QString& a2, int minimum, MatchMode mode, int gap,
                         int unitRow) {
  Type(window->Pane1(), a1);
  Type(window->Pane2(), a2);
  Control<QSpinBox>("minNumWords")->setValue(minimum);
  Control<QComboBox>("cbxType")->setCurrentIndex(unitRow);
  // MatchModeRow gives the combo row for a mode. The gap spin box is only touched for Anywhere,
  // and the button is clicked after every control is set.
  Control<QComboBox>("cbxMatch")->setCurrentIndex(MatchModeRow(mode));
  if (mode == MatchMode::Anywhere) Control<QSpinBox>("spnGap")->setValue(gap);
  Click("btnCompareEx");
}

void WindowTest::CalculateDensity(ArticlePane& pane, const QString& keyword) {
  // Compared by address: any pane other than Pane1 drives the second keyword box and button.
  const bool first = &pane == &window->Pane1();
  Control<QLineEdit>(first ? "edtKw1" : "edtKw2")->setText(keyword);
  Click(first ? "btnCalculateKwDensity1" : "btnCalculateKwDensity2");
}

NumericField* WindowTest::Duplicate() {
  return Control<NumericField>("edtDuplicate");
}

void WindowTest::TearDown() {
  // The window is destroyed first, then the shared BrandSettings are cleared again for the next
  // test.
  window.reset();
  BrandSettings = {};
}

void WindowTest::Type(ArticlePane& pane, const QString& text) {
  // setPlainText replaces the whole document and drops its formats in one step, unlike KeyIn,
  // which sends key events at the caret.
  pane.Edit()->setPlainText(text);
}

}  // namespace vellora::test
