// Small shared text routines of the brand settings and the news service: caret-separated records,
// "$" escapes of news replies and the browser path in a registered browser command. Opening an
// address lives with the window (BrowserOpening.h), the container's file routines with the
// container (ContainerFiles.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora {

// Clears list and refills it with the fields of text separated by separator. Empty fields count
// except a trailing one; an empty text gives an empty list.
void SplitByChar(char separator, std::string_view text, std::vector<std::string>& list);

// Decodes "$" followed by one or two hexadecimal digits into that byte; any other byte is copied.
// A malformed escape makes the whole result empty.
std::string DecodeHexEscapes(std::string_view text);

// The program path in a registered browser command: the command lower-cased (A-Z only), cut
// before the first ".exe", ".exe" appended, double quotes removed.
std::string BrowserPathFromCommand(std::string_view command);

}  // namespace vellora
