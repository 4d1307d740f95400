#include "RealTexts.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "UPlainText.h"

namespace vellora::bench {

std::string Capture(const std::string& command) {
  std::string output;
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
  const std::string options = hyphenated ? "" : "--nh --nj ";
  return FromUtf8(Capture("MANWIDTH=80 man " + options + "-E UTF-8 -P cat -l '" + page.string() +
                          "' 2>/dev/null | col -bx"));
}

}  // namespace vellora::bench
