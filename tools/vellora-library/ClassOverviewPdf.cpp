/*
 * Builds the class overview as one HTML string and prints it through a QTextDocument into a PDF.
 * The layout from LayOutClass is computed once and feeds the heat map, the clusters, the ranked
 * pairs table and the documents table. The heat map is drawn into a QImage and registered with the
 * document under the name its img tag uses. The file is written through QSaveFile, so the target
 * is replaced only when commit succeeds. Failures come back as an OverviewResult whose message
 * names the file.
 */
#include "ClassOverviewPdf.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>
#include <map>

#include "HtmlReport.h"
#include "PdfReport.h"

namespace vellora {
namespace {

std::string Escaped(std::string_view utf8) {
  std::string out;
  AppendEscapedHtml(out, utf8);
  return out;
}

std::string Fixed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// The heat map as a picture: one square per document pair, darker for a larger share.
QImage HeatMap(const PairsReport& report, const ClassLayout& layout) {
  // Cell size is 1200 pixels over the document count, kept between 1 and 24: 100 documents give
  // 12, 10 give 24, 2000 give 1; max(m, 1) avoids dividing by zero, and an empty matrix still
  // yields a 1 by 1 image.
  const auto m = static_cast<int>(layout.Matrix.size());
  const int cell = std::clamp(1200 / std::max(m, 1), 1, 24);
  QImage image(std::max(m * cell, 1), std::max(m * cell, 1), QImage::Format_RGB32);
  image.fill(QColor(0xf7, 0xf7, 0xf7));
  // Maps each drawn document's Id to its row and column; pairs involving documents left out of
  // Matrix are skipped below.
  std::map<DocumentId, int> position;
  for (int i = 0; i < m; ++i)
    position[report.Members[layout.Matrix[static_cast<std::size_t>(i)]].Id] = i;
  QPainter painter(&image);
  // The diagonal, each document against itself, is a fixed grey.
  for (int i = 0; i < m; ++i)
    painter.fillRect(i * cell, i * cell, cell, cell, QColor(0x99, 0x99, 0x99));
  for (const PairHit& pair : report.Pairs) {
    const auto a = position.find(pair.First.Id);
    const auto b = position.find(pair.Second.Id);
    if (a == position.end() || b == position.end()) continue;
    // The colour runs from pale (1.0, 0.96, 0.84) at 0 % to dark (0.48, 0.07, 0.14) at 100 %; 50 %
    // gives about (0.74, 0.52, 0.49), and shares outside 0 to 100 are clamped.
    const auto shade = [](double percent) {
      const double t = std::clamp(percent / 100.0, 0.0, 1.0);
      return QColor::fromRgbF(1.0 - 0.52 * t, 0.96 - 0.89 * t, 0.84 - 0.70 * t);
    };
    // Row of First, column of Second, holds First's share, so the picture is not symmetric,
    // matching the caption that a square is the row document's share found in the column's.
    painter.fillRect(b->second * cell, a->second * cell, cell, cell,
                     shade(pair.FirstShare.Percent));
    painter.fillRect(a->second * cell, b->second * cell, cell, cell,
                     shade(pair.SecondShare.Percent));
  }
  return image;
}

OverviewResult Failure(const std::filesystem::path& path, const std::string& cause) {
  OverviewResult result;
  result.Ok = false;
  result.Message = "cannot write \"" + path.string() + "\": " + cause;
  return result;
}

}  // namespace

OverviewResult WriteClassOverviewPdf(const PairsReport& report, const ClassOverviewOptions& options,
                                     const std::filesystem::path& pdf) {
  // Without a QGuiApplication, including when only a QCoreApplication runs, the call fails early
  // instead of drawing.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return Failure(pdf, "a PDF needs the graphical application to be running");
  }
  const ClassLayout layout = LayOutClass(report, options);
  std::string html = "<h1>Pairs of " + Escaped(options.Title) + "</h1><p>" +
                     std::to_string(report.Members.size()) + " documents; " +
                     std::to_string(report.Pairs.size()) + " pairs share passages of " +
                     std::to_string(options.Minimum) + " words or more; " +
                     std::to_string(layout.Clusters.size()) + " clusters.";
  // INT64_MAX is taken as no threshold, and then the sentence is left out.
  if (report.CommonThreshold != INT64_MAX) {
    html += " Common phrases (held by more than " + std::to_string(report.CommonThreshold) +
            " documents) are not counted.";
  }
  html +=
      "</p><h2>Similarity</h2><p>Rows and columns in the order of the documents table; each "
      "square is the share of the row's document found in the column's.</p>"
      "<p><img src=\"vellora-heatmap\" width=\"500\"></p><h2>Clusters</h2>";
  // Clusters are numbered from 1, as in ClusterOf, so these numbers match the Cluster column of
  // the documents table.
  for (std::size_t c = 0; c < layout.Clusters.size(); ++c) {
    html += "<p><b>Cluster " + std::to_string(c + 1) + "</b>: ";
    for (std::size_t i = 0; i < layout.Clusters[c].size(); ++i) {
      const StoredDocument& doc = report.Members[layout.Clusters[c][i]];
      html += (i ? ", " : "") + Escaped(doc.Title) + " (#" + std::to_string(doc.Id) + ")";
    }
    html += "</p>";
  }
  if (layout.Clusters.empty()) html += "<p>None.</p>";
  html += "<h2>Pairs</h2>";
  // The note appears only when rows were actually cut.
  if (layout.Ranked.size() > kPdfPairRows) {
    html += "<p>The " + std::to_string(kPdfPairRows) + " pairs sharing the most words.</p>";
  }
  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Rank</th><th>First</th>"
      "<th>Second</th><th>Shared words</th><th>% of the first</th><th>% of the second</th>"
      "<th>Longest</th></tr>";
  for (std::size_t r = 0; r < std::min(layout.Ranked.size(), kPdfPairRows); ++r) {
    const PairHit& pair = report.Pairs[layout.Ranked[r]];
    html += "<tr><td>" + std::to_string(r + 1) + "</td><td>" + Escaped(pair.First.Title) + " (#" +
            std::to_string(pair.First.Id) + ")</td><td>" + Escaped(pair.Second.Title) + " (#" +
            std::to_string(pair.Second.Id) + ")</td><td>" + std::to_string(SharedWords(pair)) +
            "</td><td>" + Fixed(pair.FirstShare.Percent) + " %</td><td>" +
            Fixed(pair.SecondShare.Percent) + " %</td><td>" + std::to_string(pair.LongestPassage) +
            "</td></tr>";
  }
  html +=
      "</table><h2>Documents</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>"
      "<th>Place</th><th>Id</th><th>Title</th><th>Words</th><th>Cluster</th></tr>";
  // Documents follow layout.Order, so Place is the position shared with the heat map; a ClusterOf
  // of 0 leaves the cell empty.
  for (std::size_t i = 0; i < layout.Order.size(); ++i) {
    const std::size_t member = layout.Order[i];
    const StoredDocument& doc = report.Members[member];
    html +=
        "<tr><td>" + std::to_string(i + 1) + "</td><td>" + std::to_string(doc.Id) + "</td><td>" +
        Escaped(doc.Title) + "</td><td>" + std::to_string(doc.Words) + "</td><td>" +
        (layout.ClusterOf[member] ? std::to_string(layout.ClusterOf[member]) : "") + "</td></tr>";
  }
  html += "</table>";

  QTextDocument document;
  // The resource name must equal the img src above for the picture to appear.
  document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("vellora-heatmap")),
                       HeatMap(report, layout));
  document.setHtml(QString::fromStdString(html));
  QSaveFile file(QString::fromStdString(pdf.string()));
  if (!file.open(QIODevice::WriteOnly)) return Failure(pdf, file.errorString().toStdString());
  {
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("Pairs of %1").arg(QString::fromStdString(options.Title)));
    writer.setPageSize(ReportPageSize());
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    document.print(&writer);
  }
  if (!file.commit()) return Failure(pdf, file.errorString().toStdString());
  // A default result means Ok, not cancelled, and zero pair reports.
  return {};
}

}  // namespace vellora
