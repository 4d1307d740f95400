// The class overview as a PDF: the same facts, heat map, clusters, pairs and documents as the
// web page, laid out for pages. Needs Qt Gui and a running graphical application.
#pragma once

#include <filesystem>

#include "ClassOverview.h"

namespace vellora {

// The pairs table lists at most this many pairs (the web page lists them all).
inline constexpr std::size_t kPdfPairRows = 1000;

OverviewResult WriteClassOverviewPdf(const PairsReport& report, const ClassOverviewOptions& options,
                                     const std::filesystem::path& pdf);

}  // namespace vellora
