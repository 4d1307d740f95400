// The text of a message box or balloon as the user reads it: the online commands hand over their
// fixed messages in English (and in the Windows code page), the window shows them in the user's
// language.
#pragma once

#include <QString>
#include <string_view>

namespace vellora {

// text decoded from the Windows code page, with every fixed message of the online commands in it
// translated; causes, addresses and versions put between them stay as they are.
QString ShownMessage(std::string_view text);

}  // namespace vellora
