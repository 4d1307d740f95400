/*
 * Lays a comparison report out as a QTextDocument and paints it page by page onto a paged device.
 * BuildReportDocument inserts the header as rich text, then the block table as tabbed lines, then
 * both articles run by run in their colours. PaintReport sets the document's page size from the
 * device, cuts the layout into pages and adds a page-number footer. Both report progress as a
 * percentage through an optional callback, and a false answer from that callback stops the work
 * and makes the function return false.
 */
#include "PdfReport.h"

#include <algorithm>
#include <cstdio>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "Exclusions.h"
#include "HtmlReport.h"

namespace vellora {

namespace {

QString FromUtf16(std::u16string_view text) {
  // char16_t and QChar are both 16-bit UTF-16 units, so the units are taken over as they are,
  // surrogate pairs included.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(std::int32_t color) {
  // Uses the same byte order as CssColor: red is the low byte.
  const auto c = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// The term is bold and unescaped; the value must already be escaped.
void AppendRow(std::string& out, std::string_view term, const std::string& escapedValue) {
  out += "<tr><td><b>";
  out += term;
  out += "</b></td><td>";
  out += escapedValue;
  out += "</td></tr>\n";
}

// Serves both the UTF-8 and the UTF-16 overloads of AppendEscapedHtml.
template <typename Text>
std::string Escaped(const Text& text) {
  std::string out;
  AppendEscapedHtml(out, text);
  return out;
}

// The header and the table in the rich-text subset QTextDocument reads.
std::string SummaryHtml(const ComparisonReport& report) {
  const CompareOutcome& outcome = report.Outcome;
  std::string out = "<html><body><h1>";
  AppendEscapedHtml(out, report.Brand);
  if (!report.Version.empty()) out += " " + Escaped(report.Version);
  out += " &#8212; comparison report</h1>\n<table cellspacing=\"0\" cellpadding=\"2\">\n";
  for (const ReportFact& fact : HeaderFacts(report)) AppendRow(out, fact.Term, Escaped(fact.Value));
  out += "</table>\n<h2>Shared passages</h2>\n";
  // The rows follow as tabbed lines (AppendPassageRows): a rich-text table slows down with
  // every row added and would take minutes for tens of thousands of blocks.
  if (outcome.Blocks.empty()) out += "<p><i>No shared passages.</i></p>\n";
  out += "</body></html>";
  return out;
}

// The table of shared passages, one tabbed line per block with a swatch of its colour.
bool AppendPassageRows(QTextCursor& cursor, const ComparisonReport& report, double pointSize,
                       const std::function<bool(int)>& progress) {
  const auto& blocks = report.Outcome.Blocks;
  if (blocks.empty()) return true;
  QTextBlockFormat row;
  // The tab stops are given in points times pointSize. The block number is right-aligned at 28,
  // the swatch starts at 38, the two word counts end at 150 and 235, and the first words start at
  // 245. With pointSize 96/72 the first stop is at about 37.3 pixels.
  row.setTabPositions({QTextOption::Tab(28 * pointSize, QTextOption::RightTab),
                       QTextOption::Tab(38 * pointSize, QTextOption::LeftTab),
                       QTextOption::Tab(150 * pointSize, QTextOption::RightTab),
                       QTextOption::Tab(235 * pointSize, QTextOption::RightTab),
                       QTextOption::Tab(245 * pointSize, QTextOption::LeftTab)});
  row.setTopMargin(1);
  QTextCharFormat text;
  text.setFontPointSize(9);
  QTextCharFormat heading = text;
  heading.setFontWeight(QFont::Bold);
  // The heading is one line starting with a tab, so each label lines up with its column's stop.
  cursor.insertBlock(row, heading);
  cursor.insertText(QStringLiteral("\tBlock\tColour\tWords in 1\tWords in 2\tFirst words"));
  QTextCharFormat swatch = text;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const MatchBlock& block = blocks[b];
    cursor.insertBlock(row, text);
    cursor.insertText(QStringLiteral("\t%1\t").arg(b + 1), text);
    swatch.setBackground(ToQColor(block.Color));
    // The three characters with the block's colour as background form the swatch.
    cursor.insertText(QStringLiteral("\u2003\u2003\u2003"), swatch);
    // A left-out block says why before its first words.
    const QString reason = block.Excluded == Exclusion::None
                               ? QString()
                               : QStringLiteral("[left out: %1] ")
                                     .arg(QString::fromUtf8(ExclusionName(block.Excluded)));
    // The two arg calls fill %1 and %2 in turn, one word count each.
    cursor.insertText(QStringLiteral("\t%1\t%2\t").arg(block.Words1).arg(block.Words2) + reason +
                          FromUtf16(BlockOpening(report, block, 6)),
                      text);
    // Progress is checked every 1024 rows and maps the rows onto 0 to 10: row 1024 of 4096 reports
    // 2. A false answer stops the table there.
    if (progress && b % 1024 == 1023 && !progress(static_cast<int>(10 * (b + 1) / blocks.size()))) {
      return false;
    }
  }
  return true;
}

// Appends one article: a heading, then its text run by run in its colours. The article follows
// on the page where the table or the other article ends: a page break there would leave most of
// a page empty after the table's last rows.
bool AppendArticle(QTextCursor& cursor, const ReportArticle& article, int side,
                   const std::vector<MatchBlock>& blocks, const std::function<bool(int)>& progress,
                   int progressFrom, int progressTo) {
  QTextBlockFormat headingBlock;
  headingBlock.setTopMargin(18);
  headingBlock.setBottomMargin(8);
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  heading.setFontPointSize(13);
  // The heading gets its own block, and the empty block after it resets both formats so that the
  // article text is not bold 13 pt.
  cursor.insertBlock(headingBlock, heading);
  cursor.insertText(QStringLiteral("Article %1: ").arg(side) + FromUtf16(article.Source));
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());

  const std::vector<ReportRun> runs = SplitIntoRuns(article, blocks, side);
  const QString text = FromUtf16(article.Text);
  QTextCharFormat plain;
  QTextCharFormat marked;
  // The runs tile the text, so inserting them in order writes the whole article exactly once.
  // marked is one format reused for every run, with only its background changed.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const ReportRun& run = runs[i];
    const QString piece = text.mid(run.Begin, run.End - run.Begin);
    if (run.Color == NoHighlight) {
      cursor.insertText(piece, plain);
    } else {
      marked.setBackground(ToQColor(run.Color));
      cursor.insertText(piece, marked);
    }
    // Progress every 2048 runs is mapped into progressFrom..progressTo. With 10..55 and 8192 runs,
    // run 2048 reports 10 + 45 × 2048 / 8192 = 21 in integer division.
    if (progress && i % 2048 == 2047) {
      const int percent =
          progressFrom + static_cast<int>((progressTo - progressFrom) * (i + 1) / runs.size());
      if (!progress(percent)) return false;
    }
  }
  return true;
}

}  // namespace

QPageSize ReportPageSize(const QLocale& locale) {
  // Letter for the listed territories, and A4 for every other territory, including an unknown one.
  switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::PuertoRico:
    case QLocale::Guatemala:
    case QLocale::CostaRica:
      return QPageSize(QPageSize::Letter);
    default:
      return QPageSize(QPageSize::A4);
  }
}

bool BuildReportDocument(const ComparisonReport& report, QTextDocument& document,
                         const std::function<bool(int)>& progress) {
  // Undo is switched off so that the large inserts below keep no undo history.
  document.setUndoRedoEnabled(false);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10);
  // No ligatures: text copied out of the PDF must read "first", not "\uFB01rst".
  font.setStyleStrategy(QFont::PreferNoShaping);
  document.setDefaultFont(font);
  QTextCursor cursor(&document);
  // The edit block groups all the inserts into one document change.
  cursor.beginEditBlock();
  cursor.insertHtml(QString::fromStdString(SummaryHtml(report)));
  // Tab positions are in pixels at 96 per inch; the layout scales them to the device.
  const double pointSize = 96.0 / 72.0;
  if (!AppendPassageRows(cursor, report, pointSize, progress)) return false;
  // The building steps split the range: the table takes 0 to 10, Article 1 takes 10 to 55, and
  // Article 2 takes 55 to 100.
  if (progress && !progress(10)) return false;
  if (!AppendArticle(cursor, report.Article1, 1, report.Outcome.Blocks, progress, 10, 55)) {
    return false;
  }
  if (!AppendArticle(cursor, report.Article2, 2, report.Outcome.Blocks, progress, 55, 100)) {
    return false;
  }
  cursor.endEditBlock();
  // Without a callback, building ends true; with one, its answer to 100 decides the result.
  return !progress || progress(100);
}

bool PaintReport(const ComparisonReport& report, QPagedPaintDevice& device,
                 const std::function<bool(int)>& progress) {
  // Building takes about a third of the time, layout a sixth, painting the rest.
  const auto scaled = [&](int from, int to) {
    // scaled maps a step's 0..100 onto from..to of the whole: scaled(50, 100) given 25 reports 62.
    // With no callback it always answers true.
    return [&progress, from, to](int percent) {
      return !progress || progress(from + (to - from) * percent / 100);
    };
  };
  QTextDocument document;
  // Laying out against the device makes fonts and the page count follow the device's resolution.
  document.documentLayout()->setPaintDevice(&device);
  if (!BuildReportDocument(report, document, scaled(0, 35))) return false;

  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dpi = device.logicalDpiY();
  const QRectF page(0, 0, device.width(), device.height());
  QFont footerFont = document.defaultFont();
  footerFont.setPointSizeF(9);
  // The footer gets room for two lines of the 9 pt footer font, measured on the device.
  const double footer = QFontMetricsF(footerFont, &device).height() * 2.0;
  // The body keeps at least one inch of height, even on a page too short for the footer.
  const QSizeF body(page.width(), std::max(page.height() - footer, dpi));
  document.setPageSize(body);
  // pageCount lays the whole document out with the body size just set; this is the step reported
  // as 35 to 50.
  const int pages = document.pageCount();
  if (!scaled(35, 50)(100)) {
    painter.end();
    return false;
  }

  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int i = 0; i < pages; ++i) {
    // The device starts on its first page, so newPage is called only before the second and later
    // pages; if it fails, painting stops.
    if (i > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    painter.save();
    // Page i shows the document's slice starting at i × body height. Translating by minus the
    // slice's top and clipping to it paints only that slice, at the top of the page.
    const QRectF view(0, i * body.height(), body.width(), body.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    context.clip = view;
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    // After restore, the footer is drawn in page coordinates, centred in the strip below the body,
    // for example "2 / 7".
    painter.setFont(footerFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, body.height(), page.width(), footer), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
    // Painting maps the pages onto 50..100: page 1 of 4 reports 62.
    if (!scaled(50, 100)((i + 1) * 100 / pages)) {
      painter.end();
      return false;
    }
  }
  painter.end();
  return true;
}

}  // namespace vellora
