#include "OnlineContext.h"

#include "HttpClient.h"
#include "Prompter.h"

namespace vellora {

// Without a prompter in the context, messages go to one shared prompter that writes to standard
// error.
Prompter& PrompterOf(const OnlineContext& online) {
  static StandardErrorPrompter standardError;
  return online.prompter != nullptr ? *online.prompter : standardError;
}

bool OnlineClosing(const OnlineContext& online) {
  // With no client there is nothing that can be closing, so this gives false.
  return online.client != nullptr && online.client->IsClosing();
}

bool OpenAddress(const OnlineContext& online, const std::string& address) {
  // Gives false when no opener was set.
  return online.openURL && online.openURL(address);
}

}  // namespace vellora
