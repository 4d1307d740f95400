// A class at a glance: the pairs of a library or folder as one self-contained web page (the
// documents, the pairs ranked by shared words, a heat map of the similarity matrix with similar
// documents side by side, the clusters) and the side-by-side report of each pair beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Library.h"

namespace vellora {

struct ClassOverviewOptions {
  std::string Title;                   // what the documents are: a library, a folder
  std::int32_t Minimum = 8;            // the shortest passage the pairs were found with
  double ClusterPercent = 20.0;        // a pair at or above this share links a cluster
  std::size_t MatrixLimit = 500;       // documents drawn in the heat map at most
  std::size_t PairReportLimit = 1000;  // pairs, in rank order, that get a report of their own
};

// Words the two documents of a pair share: the larger of the two sides' counts.
std::int32_t SharedWords(const PairHit& pair);

// Where everything goes on the page, computed once for the page and the PDF.
struct ClassLayout {
  std::vector<std::size_t> Order;                  // member indices, similar ones together
  std::vector<std::int32_t> ClusterOf;             // per member: its cluster from 1, or 0
  std::vector<std::vector<std::size_t>> Clusters;  // member indices, in Order, largest first
  std::vector<std::size_t> Matrix;                 // members drawn in the heat map, in Order
  std::vector<std::size_t> Ranked;                 // pair indices, most shared words first
};

ClassLayout LayOutClass(const PairsReport& report, const ClassOverviewOptions& options);

// The page as UTF-8; `links` holds per pair index the address of its report (empty: none).
std::string RenderClassOverview(const PairsReport& report, const ClassLayout& layout,
                                const ClassOverviewOptions& options,
                                const std::vector<std::string>& links);

// The folder the pair reports of a page go in: "class.html" gives "class-pairs" beside it.
std::filesystem::path PairReportFolder(const std::filesystem::path& page);

// Called with the pair reports written so far and the number to write; false cancels.
using OverviewProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct OverviewResult {
  bool Ok = true;
  bool Cancelled = false;
  std::string Message;  // names the file and the cause
  std::size_t PairReports = 0;
};

// Writes the page and the report of each of the first PairReportLimit pairs (in rank order),
// reading the documents' texts from the library and comparing them as the pairs were found.
OverviewResult WriteClassOverview(Library& library, const PairsReport& report,
                                  const std::filesystem::path& page,
                                  const ClassOverviewOptions& options,
                                  const OverviewProgress& progress = {});

}  // namespace vellora
