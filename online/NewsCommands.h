// The main window's news and start-up commands as plain functions, without their windows: the
// News button's list request and the one-shot start-up check (new message, then the silent
// update check). The news window and the balloon that show their results live with the window.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "OnlineContext.h"

namespace vellora {

inline constexpr char kNoNewsMessage[] =
    QT_TRANSLATE_NOOP("Online", "There's no news for this application!");
inline constexpr char kNewMessageTitle[] = QT_TRANSLATE_NOOP("Online", "You've Got A Message!");

// A news id as a signed 32-bit number: optional sign and decimal digits; anything else
// (empty, blanks, out of range) is 0.
std::int32_t NewsIdValue(std::string_view text);

// btnNewsClick up to the news window: clears NewsList and fetches the list for the active news
// level. True when there is a list for the window to show; otherwise tells the user there is no
// news (unless the main window is closing) and returns false.
bool FetchNewsToShow(const OnlineContext& online, std::vector<std::string>& NewsList);

// Timer1Timer after the timer has been stopped: the silent new-message check, which calls
// showNewsMessage with "You've Got A Message!", CR LF and the message when the service's newest
// id is greater than the last one read, then the silent update check.
void RunStartupChecks(const OnlineContext& online,
                      const std::function<void(const std::string& Text)>& showNewsMessage);

}  // namespace vellora
