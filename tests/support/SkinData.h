// Skin files for tests: a style sheet compressed the way the program expects to find it.
#pragma once

#include <string>
#include <string_view>

namespace vellora {

// The style sheet zlib-compressed at the best level, as skin files are stored.
std::string DeflateSkin(std::string_view styleSheet);

}  // namespace vellora
