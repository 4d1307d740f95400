/*
 * Builds an overview page of a class of documents from a PairsReport. LayOutClass joins documents
 * into clusters with union-find over pairs at or above ClusterPercent, orders each cluster with
 * ChainOrder, chooses the heat-map members and ranks the pairs. RenderClassOverview turns the
 * report and that layout into one self-contained HTML string: a heat map in SVG, the cluster list,
 * and sortable tables of pairs and documents. WriteClassOverview runs the layout, writes
 * side-by-side reports for the top-ranked pairs in parallel into a folder beside the page, then
 * renders the page with links to them and saves it through QSaveFile.
 */
#include "ClassOverview.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>

#include "Comparison.h"
#include "ComparisonReport.h"
#include "HtmlReport.h"
#include "Parallel.h"
#include "ReportFile.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// A pair's weight is the larger of its two shares; for example, 30 % of the first and 80 % of the
// second gives 80. The weight is used for neighbour links, clustering, ranking ties and the
// documents' highest share.
double PairPercent(const PairHit& pair) {
  return std::max(pair.FirstShare.Percent, pair.SecondShare.Percent);
}

// Formats through printf with the given number of decimals; for example, Fixed(3.14159, 2) gives
// "3.14". It formats both SVG coordinates and percentages.
std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Returns utf8 passed through AppendEscapedHtml. Every title, name, source and link goes through
// it before it enters the page.
std::string Escaped(std::string_view utf8) {
  std::string out;
  AppendEscapedHtml(out, utf8);
  return out;
}

// How a document is named on the page: its file name and its id, which tells apart two files of
// the same name.
std::string DocumentName(const StoredDocument& doc) {
  // For example, "essay.docx (#12)".
  return doc.Title + " (#" + std::to_string(doc.Id) + ")";
}

// Ten shades from pale yellow to dark red, by share.
int ShadeOf(double percent) {
  // Each full 10 % moves one shade: 0 to 9.99 gives 1, 10 gives 2, 95 gives 10, and 100 would give
  // 11 but is clamped to 10. Negative values clamp to 1.
  return std::clamp(static_cast<int>(percent / 10.0) + 1, 1, 10);
}
// Indexed by ShadeOf(percent) - 1.
constexpr const char* kShades[] = {"#fff5d6", "#ffe3a3", "#ffcf75", "#ffb54d", "#fc9638",
                                   "#f4762c", "#e4552a", "#cc3a2a", "#a82428", "#7a1224"};

// Disjoint sets over member indices. Find halves the path as it climbs, since each node visited
// skips to its grandparent. Join links the higher root under the lower, so every set's root is its
// lowest index.
class UnionFind {
 public:
  explicit UnionFind(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  std::size_t Find(std::size_t x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

using Neighbours = std::vector<std::vector<std::pair<std::size_t, double>>>;

// Orders a group so that each document follows the one it is most similar to: start from the
// most linked document, then take the unplaced one most similar to the last placed, or else
// the one most similar to any placed (single linkage), or else the next by id.
std::vector<std::size_t> ChainOrder(const std::vector<std::size_t>& group,
                                    const Neighbours& neighbours) {
  // total[i] sums member i's weights to other members of the same group. best[i] holds the
  // strongest link of unplaced member i to any member placed so far.
  std::map<std::size_t, std::size_t> slot;  // member index -> place in group
  for (std::size_t i = 0; i < group.size(); ++i) slot[group[i]] = i;
  std::vector<double> total(group.size(), 0.0), best(group.size(), 0.0);
  for (std::size_t i = 0; i < group.size(); ++i) {
    for (const auto& [other, weight] : neighbours[group[i]]) {
      if (slot.count(other)) total[i] += weight;
    }
  }
  std::vector<bool> placed(group.size(), false);
  std::vector<std::size_t> order;
  order.reserve(group.size());
  // Starts from the most linked member; max_element returns the first maximum, so ties go to the
  // earliest in group order. For an empty group the loop never runs and the result is empty.
  std::size_t next =
      static_cast<std::size_t>(std::max_element(total.begin(), total.end()) - total.begin());
  while (order.size() < group.size()) {
    placed[next] = true;
    order.push_back(group[next]);
    double nearest = 0;
    std::size_t nearestSlot = group.size();
    // Looks only at neighbours of the member just placed, and updates best for each of them. Equal
    // weights pick the lower slot.
    for (const auto& [other, weight] : neighbours[group[next]]) {
      const auto it = slot.find(other);
      if (it == slot.end() || placed[it->second]) continue;
      best[it->second] = std::max(best[it->second], weight);
      if (weight > nearest || (weight == nearest && it->second < nearestSlot)) {
        nearest = weight;
        nearestSlot = it->second;
      }
    }
    // If the last member has no unplaced neighbour, the next is the unplaced member with the
    // highest best; when every best is 0, it is the first unplaced member in group order.
    if (nearestSlot == group.size()) {
      for (std::size_t i = 0; i < group.size(); ++i) {
        if (placed[i]) continue;
        if (nearestSlot == group.size() || best[i] > best[nearestSlot]) nearestSlot = i;
      }
    }
    if (nearestSlot == group.size()) break;
    next = nearestSlot;
  }
  return order;
}

// Embedded in the page, so the page needs no other file. The th[data-dir] rules draw the arrow
// that the sort script sets on the sorted column.
constexpr const char* kStyle = R"css(
body{font-family:system-ui,sans-serif;margin:1.5em;color:#222;background:#fff}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em}
.facts{color:#444}
table{border-collapse:collapse;font-size:.9em}
th,td{border:1px solid #ccc;padding:.2em .5em;text-align:left;vertical-align:top}
th{background:#f0f0f0}
td.n{text-align:right;font-variant-numeric:tabular-nums}
table.sortable th{cursor:pointer}
table.sortable th[data-dir=asc]::after{content:" \25B2"}
table.sortable th[data-dir=desc]::after{content:" \25BC"}
.legend span{display:inline-block;width:1.6em;height:1em;vertical-align:middle;border:1px solid #ccc}
svg text{font-size:10px;fill:#333}
.cluster{margin:.3em 0}
.note{color:#666;font-size:.9em}
)css";

// Sorting by a click on a column heading; the page reads the same without it.
constexpr const char* kScript = R"js(
document.querySelectorAll('table.sortable th').forEach(function (th) {
  th.addEventListener('click', function () {
    var table = th.closest('table'), body = table.tBodies[0], col = th.cellIndex;
    var numeric = th.getAttribute('data-type') === 'num';
    var dir = th.getAttribute('data-dir') === 'desc' ? 'asc' : 'desc';
    if (!numeric && !th.getAttribute('data-dir')) dir = 'asc';
    table.querySelectorAll('th').forEach(function (h) { h.removeAttribute('data-dir'); });
    th.setAttribute('data-dir', dir);
    var sign = dir === 'asc' ? 1 : -1;
    var key = function (row) {
      var cell = row.cells[col];
      var v = cell.getAttribute('data-value');
      return v !== null ? v : cell.textContent;
    };
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a), y = key(b);
      var c = numeric ? parseFloat(x) - parseFloat(y) : x.localeCompare(y);
      return c * sign;
    });
    rows.forEach(function (row) { body.appendChild(row); });
  });
});
)js";

}  // namespace

// Takes the larger of the two marked-word counts. It fills the "Shared words" column and is the
// first key for ranking pairs.
std::int32_t SharedWords(const PairHit& pair) {
  return std::max(pair.FirstShare.Marked, pair.SecondShare.Marked);
}

// The page's order is: clusters, largest first, each in chain order; then members in pairs but in
// no cluster, chained among themselves; then members without pairs, in index order. Matrix,
// ClusterOf and Ranked follow from it.
ClassLayout LayOutClass(const PairsReport& report, const ClassOverviewOptions& options) {
  const std::size_t n = report.Members.size();
  std::map<DocumentId, std::size_t> index;
  // Pairs whose documents are not among Members are skipped, here and in RenderClassOverview.
  for (std::size_t i = 0; i < n; ++i) index[report.Members[i].Id] = i;
  ClassLayout layout;
  layout.ClusterOf.assign(n, 0);

  Neighbours neighbours(n);
  UnionFind clusters(n);
  std::vector<bool> inPair(n, false);
  for (const PairHit& pair : report.Pairs) {
    const auto a = index.find(pair.First.Id);
    const auto b = index.find(pair.Second.Id);
    if (a == index.end() || b == index.end()) continue;
    const double weight = PairPercent(pair);
    neighbours[a->second].emplace_back(b->second, weight);
    neighbours[b->second].emplace_back(a->second, weight);
    // inPair marks every member that has any pair, even one below ClusterPercent.
    inPair[a->second] = inPair[b->second] = true;
    // Single linkage: with ClusterPercent 50, pairs A–B at 60 and B–C at 55 put A, B and C in one
    // cluster, though A and C form no pair.
    if (weight >= options.ClusterPercent) clusters.Join(a->second, b->second);
  }
  // groups is keyed by root, which is the lowest member index, and each member list is in
  // ascending order.
  std::map<std::size_t, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < n; ++i) groups[clusters.Find(i)].push_back(i);
  std::vector<std::vector<std::size_t>> found;
  std::vector<std::size_t> linked, alone;
  for (auto& [root, members] : groups) {
    if (members.size() >= 2) {
      found.push_back(std::move(members));
    } else if (inPair[members.front()]) {
      linked.push_back(members.front());
    } else {
      alone.push_back(members.front());
    }
  }
  // Sorts largest first. The sort is stable, so clusters of equal size keep lowest-index order.
  // The numbers c + 1 follow this order, and ClusterOf 0 means no cluster.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (std::size_t c = 0; c < found.size(); ++c) {
    std::vector<std::size_t> ordered = ChainOrder(found[c], neighbours);
    for (const std::size_t member : ordered) layout.ClusterOf[member] = static_cast<int>(c + 1);
    layout.Order.insert(layout.Order.end(), ordered.begin(), ordered.end());
    layout.Clusters.push_back(std::move(ordered));
  }
  const std::vector<std::size_t> chained = ChainOrder(linked, neighbours);
  layout.Order.insert(layout.Order.end(), chained.begin(), chained.end());
  layout.Order.insert(layout.Order.end(), alone.begin(), alone.end());

  // For example, with MatrixLimit 200 and 500 members, the matrix holds the first 200 members of
  // Order that are in a pair; members without pairs are never drawn then.
  if (n <= options.MatrixLimit) {
    layout.Matrix = layout.Order;
  } else {
    for (const std::size_t member : layout.Order) {
      if (inPair[member] && layout.Matrix.size() < options.MatrixLimit) {
        layout.Matrix.push_back(member);
      }
    }
  }
  // Ranked holds pair indices: most shared words first, then the higher pair percent. Any further
  // ties keep the report's order.
  layout.Ranked.resize(report.Pairs.size());
  std::iota(layout.Ranked.begin(), layout.Ranked.end(), 0);
  std::stable_sort(layout.Ranked.begin(), layout.Ranked.end(), [&](std::size_t a, std::size_t b) {
    const PairHit& x = report.Pairs[a];
    const PairHit& y = report.Pairs[b];
    if (SharedWords(x) != SharedWords(y)) return SharedWords(x) > SharedWords(y);
    return PairPercent(x) > PairPercent(y);
  });
  return layout;
}

// layout must come from LayOutClass on the same report. links is indexed like report.Pairs, and an
// empty entry or a missing one means no link.
std::string RenderClassOverview(const PairsReport& report, const ClassLayout& layout,
                                const ClassOverviewOptions& options,
                                const std::vector<std::string>& links) {
  const std::size_t n = report.Members.size();
  std::map<DocumentId, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) index[report.Members[i].Id] = i;
  // Counts, for each member, how many pairs include it and its highest pair percent, for the
  // documents table.
  std::vector<std::size_t> pairsOf(n, 0);
  std::vector<double> highest(n, 0.0);
  for (const PairHit& pair : report.Pairs) {
    for (const DocumentId id : {pair.First.Id, pair.Second.Id}) {
      const auto it = index.find(id);
      if (it == index.end()) continue;
      ++pairsOf[it->second];
      highest[it->second] = std::max(highest[it->second], PairPercent(pair));
    }
  }
  std::string page;
  // Reserves a fixed part plus about 400 bytes a pair, to limit reallocation while appending.
  page.reserve(64 * 1024 + report.Pairs.size() * 400);
  const std::string title = Escaped(options.Title);
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>Pairs of " + title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>Pairs of " + title + "</h1>\n";
  page += "<p class=\"facts\" id=\"facts\">" + std::to_string(n) + " documents; " +
          std::to_string(report.Pairs.size()) + " pairs share passages of " +
          std::to_string(options.Minimum) + " words or more; " +
          std::to_string(layout.Clusters.size()) + " clusters of documents linked by pairs of " +
          Fixed(options.ClusterPercent, 0) + " % or more.";
  // INT64_MAX means the report used no threshold for common phrases.
  if (report.CommonThreshold != INT64_MAX) {
    page += " Common phrases (held by more than " + std::to_string(report.CommonThreshold) +
            " documents) are not counted; " + std::to_string(report.CommonPairs.size()) +
            " more pairs share nothing else.";
  } else {
    page += " Common phrases are counted like any passage.";
  }
  if (report.Cancelled) page += " <strong>Stopped before the end: the pairs found so far.</strong>";
  page +=
      "</p>\n<p><a href=\"#similarity\">Similarity</a> · <a href=\"#clusters\">Clusters</a> · "
      "<a href=\"#pairs\">Pairs</a> · <a href=\"#documents\">Documents</a></p>\n";

  // The heat map: row document's share found in the column document.
  const std::size_t m = layout.Matrix.size();
  page +=
      "<h2 id=\"similarity\">Similarity</h2>\n<p class=\"note\">Each cell is the share of the "
      "row's document found in the column's; similar documents sit together. A cell links to "
      "the pair's report.";
  // Says how many documents were left out when the matrix was capped.
  if (n > options.MatrixLimit) {
    page += " Of " + std::to_string(n) + " documents, the " + std::to_string(m) +
            " in pairs are drawn (at most " + std::to_string(options.MatrixLimit) + ").";
  }
  page += "</p>\n<p class=\"legend\">";
  for (int shade = 1; shade <= 10; ++shade) {
    page += "<span style=\"background:" + std::string(kShades[shade - 1]) + "\" title=\"" +
            std::to_string((shade - 1) * 10) + " %\"></span>";
  }
  page += " 0 % to 100 %</p>\n";
  // Cells shrink so the map fits 760 pixels, at between 3 and 18 pixels each; 40 documents give 18
  // and 100 give 7.6. Names are drawn only when cells are at least 8 pixels, with 220-pixel
  // margins for them. An m of 0 is taken as 1.
  const double cell = std::clamp(760.0 / std::max<std::size_t>(m, 1), 3.0, 18.0);
  const bool labels = cell >= 8.0;
  const double left = labels ? 220.0 : 0.0;
  const double top = labels ? 220.0 : 0.0;
  const double side = cell * static_cast<double>(m);
  std::map<std::size_t, std::size_t> position;
  for (std::size_t i = 0; i < m; ++i) position[layout.Matrix[i]] = i;
  page += "<svg id=\"heatmap\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          Fixed(left + side + 2, 0) + "\" height=\"" + Fixed(top + side + 2, 0) +
          "\" role=\"img\" aria-label=\"similarity matrix\">\n";
  page += "<rect x=\"" + Fixed(left, 1) + "\" y=\"" + Fixed(top, 1) + "\" width=\"" +
          Fixed(side, 1) + "\" height=\"" + Fixed(side, 1) + "\" fill=\"#f7f7f7\"/>\n";
  // Draws a grey diagonal cell for each document against itself.
  for (std::size_t i = 0; i < m; ++i) {
    const StoredDocument& doc = report.Members[layout.Matrix[i]];
    const double at = cell * static_cast<double>(i);
    page += "<rect class=\"self\" x=\"" + Fixed(left + at, 1) + "\" y=\"" + Fixed(top + at, 1) +
            "\" width=\"" + Fixed(cell, 1) + "\" height=\"" + Fixed(cell, 1) +
            "\" fill=\"#999\"/>\n";
    if (labels) {
      // Long names are cut to fit beside the map; the documents table gives them whole.
      std::string shown = DocumentName(doc);
      // Cuts on bytes: 33 bytes are kept, moved back over UTF-8 continuation bytes (10xxxxxx) so
      // no character is split, and an ellipsis is added.
      if (shown.size() > 34) {
        std::size_t cut = 33;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "\u2026";
      }
      const std::string name = Escaped(shown);
      page += "<text class=\"row-label\" x=\"" + Fixed(left - 4, 1) + "\" y=\"" +
              Fixed(top + at + cell * 0.75, 1) + "\" text-anchor=\"end\">" + name + "</text>\n";
      page += "<text class=\"column-label\" transform=\"translate(" +
              Fixed(left + at + cell * 0.75, 1) + "," + Fixed(top - 4, 1) + ") rotate(-90)\">" +
              name + "</text>\n";
    }
  }
  for (std::size_t p = 0; p < report.Pairs.size(); ++p) {
    const PairHit& pair = report.Pairs[p];
    const auto a = index.find(pair.First.Id);
    const auto b = index.find(pair.Second.Id);
    if (a == index.end() || b == index.end()) continue;
    const auto pa = position.find(a->second);
    const auto pb = position.find(b->second);
    // Pairs with a member outside the matrix are not drawn.
    if (pa == position.end() || pb == position.end()) continue;
    // Both cells of the pair: the row's document's share.
    for (int side2 = 0; side2 < 2; ++side2) {
      // The two cells mirror each other about the diagonal: First's row shows First's share, and
      // Second's row shows Second's. For example, 30 % and 80 % give a cell of shade 4 and one of
      // shade 9.
      const std::size_t row = side2 == 0 ? pa->second : pb->second;
      const std::size_t column = side2 == 0 ? pb->second : pa->second;
      const StoredDocument& rowDoc = side2 == 0 ? pair.First : pair.Second;
      const StoredDocument& columnDoc = side2 == 0 ? pair.Second : pair.First;
      const double percent = side2 == 0 ? pair.FirstShare.Percent : pair.SecondShare.Percent;
      std::string rect =
          "<rect class=\"cell\" x=\"" + Fixed(left + cell * static_cast<double>(column), 1) +
          "\" y=\"" + Fixed(top + cell * static_cast<double>(row), 1) + "\" width=\"" +
          Fixed(cell, 1) + "\" height=\"" + Fixed(cell, 1) + "\" fill=\"" +
          kShades[ShadeOf(percent) - 1] + "\" data-row=\"" + std::to_string(rowDoc.Id) +
          "\" data-column=\"" + std::to_string(columnDoc.Id) + "\" data-percent=\"" +
          Fixed(percent, 2) + "\"><title>" + Escaped(DocumentName(rowDoc)) + ": " +
          Fixed(percent, 2) + " % found in " + Escaped(DocumentName(columnDoc)) + "</title></rect>";
      // links is indexed by pair index p, not by rank.
      if (p < links.size() && !links[p].empty()) {
        page += "<a href=\"" + Escaped(links[p]) + "\">" + rect + "</a>\n";
      } else {
        page += rect + "\n";
      }
    }
  }
  page += "</svg>\n";

  page += "<h2 id=\"clusters\">Clusters</h2>\n";
  if (layout.Clusters.empty()) {
    page += "<p>No documents are linked by pairs of " + Fixed(options.ClusterPercent, 0) +
            " % or more.</p>\n";
  }
  for (std::size_t c = 0; c < layout.Clusters.size(); ++c) {
    page += "<div class=\"cluster\" id=\"cluster-" + std::to_string(c + 1) + "\"><strong>Cluster " +
            std::to_string(c + 1) + "</strong> (" + std::to_string(layout.Clusters[c].size()) +
            " documents): ";
    for (std::size_t i = 0; i < layout.Clusters[c].size(); ++i) {
      page += (i ? ", " : "") + Escaped(DocumentName(report.Members[layout.Clusters[c][i]]));
    }
    page += "</div>\n";
  }

  // Columns with data-type="num" sort as numbers; the others sort as text.
  page +=
      "<h2 id=\"pairs\">Pairs</h2>\n<table class=\"sortable\" id=\"pair-table\">\n<thead><tr>"
      "<th data-type=\"num\">Rank</th><th>First document</th><th>Second document</th>"
      "<th data-type=\"num\">Shared words</th><th data-type=\"num\">% of the first</th>"
      "<th data-type=\"num\">% of the second</th><th data-type=\"num\">Longest passage</th>"
      "<th data-type=\"num\">Common passages</th><th>Report</th></tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < layout.Ranked.size(); ++r) {
    const std::size_t p = layout.Ranked[r];
    const PairHit& pair = report.Pairs[p];
    // Rows follow Ranked. Percent cells carry four decimals in data-value, so sorting sees more
    // than the two shown.
    page += "<tr><td class=\"n\" data-value=\"" + std::to_string(r + 1) + "\">" +
            std::to_string(r + 1) + "</td><td>" + Escaped(DocumentName(pair.First)) + "</td><td>" +
            Escaped(DocumentName(pair.Second)) + "</td><td class=\"n\">" +
            std::to_string(SharedWords(pair)) + "</td><td class=\"n\" data-value=\"" +
            Fixed(pair.FirstShare.Percent, 4) + "\">" + Fixed(pair.FirstShare.Percent, 2) +
            " %</td><td class=\"n\" data-value=\"" + Fixed(pair.SecondShare.Percent, 4) + "\">" +
            Fixed(pair.SecondShare.Percent, 2) + " %</td><td class=\"n\">" +
            std::to_string(pair.LongestPassage) + "</td><td class=\"n\">" +
            std::to_string(pair.CommonBlocks) + "</td><td>";
    if (p < links.size() && !links[p].empty()) {
      page += "<a class=\"pair-report\" href=\"" + Escaped(links[p]) + "\">side by side</a>";
    }
    page += "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";

  page +=
      "<h2 id=\"documents\">Documents</h2>\n<table class=\"sortable\" id=\"document-table\">\n"
      "<thead><tr><th data-type=\"num\">Place</th><th data-type=\"num\">Id</th><th>Title</th>"
      "<th>Source</th><th data-type=\"num\">Words</th><th data-type=\"num\">Pairs</th>"
      "<th data-type=\"num\">Highest share</th><th data-type=\"num\">Cluster</th></tr></thead>"
      "\n<tbody>\n";
  // Rows follow layout.Order, so Place follows clusters and chains. Cluster 0 shows an empty cell,
  // but its data-value 0 keeps numeric sorting working.
  for (std::size_t i = 0; i < layout.Order.size(); ++i) {
    const std::size_t member = layout.Order[i];
    const StoredDocument& doc = report.Members[member];
    page += "<tr><td class=\"n\">" + std::to_string(i + 1) + "</td><td class=\"n\">" +
            std::to_string(doc.Id) + "</td><td>" + Escaped(doc.Title) + "</td><td>" +
            Escaped(doc.Source) + "</td><td class=\"n\">" + std::to_string(doc.Words) +
            "</td><td class=\"n\">" + std::to_string(pairsOf[member]) +
            "</td><td class=\"n\" data-value=\"" + Fixed(highest[member], 4) + "\">" +
            Fixed(highest[member], 2) + " %</td><td class=\"n\" data-value=\"" +
            std::to_string(layout.ClusterOf[member]) + "\">" +
            (layout.ClusterOf[member] ? std::to_string(layout.ClusterOf[member]) : "") +
            "</td></tr>\n";
  }
  // With the script, the first click on a number heading sorts descending, and on a text heading
  // ascending; each further click reverses, and values come from data-value when present. Without
  // the script the tables keep this order.
  page += "</tbody>\n</table>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return page;
}

// For example, "out/class.html" gives "out/class-pairs"; stem drops only the last extension.
std::filesystem::path PairReportFolder(const std::filesystem::path& page) {
  return page.parent_path() / (page.stem().string() + "-pairs");
}

namespace {

OverviewResult WriteFailure(const std::filesystem::path& path, const std::string& cause) {
  OverviewResult result;
  result.Ok = false;
  result.Message = "cannot write \"" + path.string() + "\": " + cause;
  return result;
}

}  // namespace

// Writes the pair reports before the page, because the page links to them. A failure or a cancel
// while writing pair reports returns without writing the page.
OverviewResult WriteClassOverview(Library& library, const PairsReport& report,
                                  const std::filesystem::path& page,
                                  const ClassOverviewOptions& options,
                                  const OverviewProgress& progress) {
  const ClassLayout layout = LayOutClass(report, options);
  const std::filesystem::path folder = PairReportFolder(page);
  // Only the top PairReportLimit pairs by rank get reports; with a limit of 0, no folder is
  // created.
  const std::size_t count = std::min(options.PairReportLimit, layout.Ranked.size());
  std::vector<std::string> links(report.Pairs.size());
  OverviewResult result;
  if (count > 0) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return WriteFailure(folder, ec.message());
    // The texts are read from the store on this thread, then compared and written in parallel.
    std::map<DocumentId, std::u16string> texts;
    // Each document's text is read once, even when several top pairs share it.
    for (std::size_t r = 0; r < count; ++r) {
      const PairHit& pair = report.Pairs[layout.Ranked[r]];
      for (const DocumentId id : {pair.First.Id, pair.Second.Id}) {
        if (!texts.count(id)) texts[id] = library.Text(id);
      }
    }
    // Shared between workers: done counts written reports, stop skips items not yet started after
    // a failure or a cancel, and failureMutex guards failure and the progress calls.
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex failureMutex;
    std::string failure;
    ParallelFor(count, WorkerThreads(0), [&](std::size_t r, std::size_t) {
      if (stop) return;
      const std::size_t p = layout.Ranked[r];
      const PairHit& pair = report.Pairs[p];
      // Each worker rebuilds both articles and compares them anywhere, in words, with a minimum of
      // at least 1.
      Article first = MakeArticle(texts.at(pair.First.Id));
      Article second = MakeArticle(texts.at(pair.Second.Id));
      const CompareOutcome outcome = Compare(
          first, second,
          ComparisonSettings{MatchMode::Anywhere, std::max(options.Minimum, 1), Unit::Words, 0});
      ComparisonReport pairReport =
          MakeComparisonReport(FromUtf8(DocumentName(pair.First)), first,
                               FromUtf8(DocumentName(pair.Second)), second, outcome);
      char name[32];
      // Named by rank and zero-padded to five digits, so the highest-ranked pair writes
      // pair-00001.html.
      std::snprintf(name, sizeof name, "pair-%05zu.html", r + 1);
      const ReportResult written =
          WriteHtmlReport(pairReport, QString::fromStdString((folder / name).string()));
      if (!written.Ok()) {
        const std::lock_guard lock(failureMutex);
        // Only the first failure is kept.
        if (failure.empty()) failure = written.Message;
        stop = true;
        return;
      }
      // Ranked holds each pair index once, so each links[p] is written by a single worker. The
      // link is relative to the page's folder; for example, "class-pairs/pair-00001.html".
      links[p] = folder.filename().string() + "/" + name;
      const std::size_t now = ++done;
      if (progress) {
        // Progress calls run under the mutex, so they never overlap; a false return cancels the
        // rest.
        const std::lock_guard lock(failureMutex);
        if (!progress(now, count)) stop = true;
      }
    });
    // A failure takes precedence over a cancel.
    if (!failure.empty()) {
      result.Ok = false;
      result.Message = failure;
      return result;
    }
    if (stop) {
      result.Cancelled = true;
      return result;
    }
    result.PairReports = done;
  }
  const std::string html = RenderClassOverview(report, layout, options, links);
  // QSaveFile writes a temporary file and replaces the page only on commit. cancelWriting discards
  // the temporary file, so a failed write leaves any earlier page as it was.
  QSaveFile file(QString::fromStdString(page.string()));
  if (!file.open(QIODevice::WriteOnly)) {
    return WriteFailure(page, file.errorString().toStdString());
  }
  if (file.write(html.data(), static_cast<qint64>(html.size())) !=
          static_cast<qint64>(html.size()) ||
      !file.commit()) {
    const std::string cause = file.errorString().toStdString();
    file.cancelWriting();
    return WriteFailure(page, cause);
  }
  return result;
}

}  // namespace vellora
