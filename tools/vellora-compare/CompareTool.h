// vellora-compare: compares two article files without a window and prints the counts, the
// duplicate share and, on request, keyword density, as text or JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vellora {

// args excludes the program name. Each file (or http/https address) is read as the window's
// Import reads it. Exit codes: 0 done, 1 a file could not be read, 2 usage.
int RunCompareTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vellora
