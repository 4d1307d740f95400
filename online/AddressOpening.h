// Opening an address in the user's web browser from a click, with a message when that cannot be
// done: a link that does nothing visible would leave the user guessing.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

namespace vellora {

struct OnlineContext;

inline constexpr char kNoBrowserMessage[] =
    QT_TRANSLATE_NOOP("Online", "No web browser could be started to open this address:");
inline constexpr char kNoAddressMessage[] =
    QT_TRANSLATE_NOOP("Online", "This link has no address to open.");

// The text of the message for an address that could not be opened: the cause and, on a line of
// its own, the address.
QString UnopenedAddressText(const std::string& address);

// Opens address through online's opener; when that fails, tells the user through online's
// prompter. True when the address was handed on.
bool OpenAddressOrTell(const OnlineContext& online, const std::string& address);

}  // namespace vellora
