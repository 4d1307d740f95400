// Opening an address in the user's default web browser through the desktop, the opener the
// main window gives the online services.
#pragma once

#include <string>

namespace vellora {

// Asks the desktop to open address with the user's default browser, passing it unchanged.
// False when nothing could handle it (also without a running GUI application).
bool OpenURLInBrowser(const std::string& address);

}  // namespace vellora
