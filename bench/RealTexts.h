// Real texts for the quality benchmarks: a command's output, a UTF-8 file, a manual page as a
// reader sees it.
#pragma once

#include <filesystem>
#include <string>

namespace vellora::bench {

// What a shell command writes to its standard output (empty when it cannot run).
std::string Capture(const std::string& command);
// A UTF-8 file's text (empty when it cannot be read).
std::u16string ReadUtf8File(const std::filesystem::path& file);
// A manual page as plain text, 80 columns wide. `hyphenated` lets the formatter break words at
// line ends as it does for a reader; without it a passage cut from the page by words keeps its
// words whole.
std::u16string RenderManPage(const std::filesystem::path& page, bool hyphenated = false);

}  // namespace vellora::bench
