/*
 * Runs the News button's list fetch and the start-up sequence over one OnlineContext. Both look up
 * the active news level first and send no news request when there is none. The start-up sequence
 * ends with the silent update check whether or not a new message was found.
 */
#include "NewsCommands.h"

#include <charconv>

#include "LiveUpdate.h"
#include "NewsService.h"
#include "Prompter.h"

namespace vellora {

std::int32_t NewsIdValue(std::string_view text) {
  // std::from_chars accepts no '+', so a single one is stripped here; "+-5" would then parse as
  // negative, so it is refused and gives 0.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return 0;
  }
  std::int32_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

bool FetchNewsToShow(const OnlineContext& online, std::vector<std::string>& NewsList) {
  NewsList.clear();
  bool received = false;
  if (const auto level = ActiveNewsLevel(*online.brand))
    received = GetLastNews(online, level->PublisherId, online.brand->BranderCode,
                           level->ProductType, kNewsTarget, NewsList);
  // A successful request that returns no records counts as no news, the same as a failed request.
  if (received && !NewsList.empty()) return true;
  if (!OnlineClosing(online)) PrompterOf(online).Information(kNoNewsMessage);
  return false;
}

void RunStartupChecks(const OnlineContext& online,
                      const std::function<void(const std::string& Text)>& showNewsMessage) {
  if (const auto level = ActiveNewsLevel(*online.brand)) {
    std::string newsId;
    std::string message;
    if (GetLastNewsCode(online, level->PublisherId, online.brand->BranderCode, level->ProductType,
                        kNewsTarget, newsId, message, true)) {
      const std::int32_t lastRead = NewsIdValue(ReadLastNewsId(online.programDir));
      // A missing or unreadable last-read id counts as 0, so any positive newest id shows the
      // message; for example, newest "12" after last read "11" shows it.
      if (NewsIdValue(newsId) > lastRead && showNewsMessage)
        showNewsMessage(std::string(kNewMessageTitle) + "\r\n" + message);
    }
  }
  CheckForUpdate(online, true);
}

}  // namespace vellora
