/*
 * Collects real-text helpers for the quality benchmarks by running shell pipelines and reading
 * what they write: man renders a page as plain text, sim_text gives a reference share, and planted
 * passages are measured against marked words character by character. Capture is the only route to
 * outside programs, and its failures come back as empty output, which callers read as empty text
 * or a share of 0.
 */
#include "RealTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "UPlainText.h"

namespace vellora::bench {

std::string Capture(const std::string& command) {
  std::string output;
  // When popen fails the result stays empty; the command's exit status from pclose is not looked
  // at.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::u16string ReadUtf8File(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::u16string RenderManPage(const std::filesystem::path& page, bool hyphenated) {
  // --nh and --nj turn off hyphenation and justification, so words are neither split nor padded
  // apart; col -bx then removes backspace overstrikes and turns tabs into spaces.
  const std::string options = hyphenated ? "" : "--nh --nj ";
  return FromUtf8(Capture("MANWIDTH=80 man " + options + "-E UTF-8 -P cat -l '" + page.string() +
                          "' 2>/dev/null | col -bx"));
}

int SimTextShare(const std::filesystem::path& file2, const std::filesystem::path& file1,
                 int minimum) {
  const std::string output = Capture("sim_text -r " + std::to_string(minimum) + " -p '" +
                                     file2.string() + "' '" + file1.string() + "' 2>/dev/null");
  const auto at = output.find("consists for ");
  // 13 is the length of "consists for ", so atoi reads the number right after it and stops at the
  // first non-digit.
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + 13);
}

PassageFinding FindingOfPassage(const TListWords& words2, const std::vector<MatchBlock>& blocks,
                                std::size_t start, std::size_t end) {
  PassageFinding finding;
  std::set<std::int32_t> found;
  for (std::int32_t w = 0; w < words2.Count(); ++w) {
    // Word positions are taken as one-based, so 1 is subtracted: StartPos 11 and EndPos 16 against
    // the passage [12, 20) give 12 to 15, which is 3 copied characters.
    const auto from =
        std::max<std::size_t>(static_cast<std::size_t>(words2[w].StartPos - 1), start);
    const auto to = std::min<std::size_t>(static_cast<std::size_t>(words2[w].EndPos - 1), end);
    if (from >= to) continue;
    finding.Copied += static_cast<double>(to - from);
    if (words2[w].Color != NoHighlight) {
      finding.Found += static_cast<double>(to - from);
      // Blocks counts distinct block indices of marked words, so two marked words of one block add
      // one.
      found.insert(BlockAtWord(blocks, 2, w));
    }
  }
  finding.Blocks = static_cast<int>(found.size());
  return finding;
}

}  // namespace vellora::bench
