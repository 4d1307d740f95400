// Real texts for the quality benchmarks: a command's output, a UTF-8 file, a manual page as a
// reader sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "UMatchBlocks.h"
#include "UWords.h"

namespace vellora::bench {

// What a shell command writes to its standard output (empty when it cannot run).
std::string Capture(const std::string& command);
// A UTF-8 file's text (empty when it cannot be read).
std::u16string ReadUtf8File(const std::filesystem::path& file);
// A manual page as plain text, 80 columns wide. `hyphenated` lets the formatter break words at
// line ends as it does for a reader; without it a passage cut from the page by words keeps its
// words whole.
std::u16string RenderManPage(const std::filesystem::path& page, bool hyphenated = false);

// The share of the first file that `sim_text -r minimum -p` reports found in the second, in
// whole percent (0 when it reports none).
int SimTextShare(const std::filesystem::path& file2, const std::filesystem::path& file1,
                 int minimum);

// What a comparison found of one planted passage of Article 2, [start, end) in its text:
// characters of the words over it, those of them marked, and the blocks they belong to.
struct PassageFinding {
  double Copied = 0;
  double Found = 0;
  int Blocks = 0;
};
PassageFinding FindingOfPassage(const TListWords& words2, const std::vector<MatchBlock>& blocks,
                                std::size_t start, std::size_t end);

}  // namespace vellora::bench
