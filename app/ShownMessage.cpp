#include "ShownMessage.h"

#include <QCoreApplication>

#include "AnsiText.h"
#include "LiveUpdate.h"
#include "NewsCommands.h"
#include "NewsService.h"

namespace vellora {
namespace {

// The online commands' fixed messages (marked for translation where they are defined). Some
// are whole messages, others begin or end one around a cause, so each is replaced where it
// stands.
constexpr const char* kFixedMessages[] = {
    kNewUpdateQuestionStart, kNewUpdateQuestionEnd,       kUpdaterMissingMessage,
    kUpdateCloseQuestion,    kNoUpdatesMessage,           kUpdateCheckFailedStart,
    kNewsSiteTroubleMessage, kNewsSettingsTroubleMessage, kPublisherTroubleMessage,
    kProductTroubleMessage,  kNewsTroubleMessage,         kNoNewsMessage,
    kNewMessageTitle,
};

}  // namespace

QString ShownMessage(std::string_view text) {
  QString shown = AnsiToQString(text);
  for (const char* fixed : kFixedMessages) {
    const QString source = QString::fromLatin1(fixed);
    const QString translated = QCoreApplication::translate("Online", fixed);
    if (translated != source) shown.replace(source, translated);
  }
  return shown;
}

}  // namespace vellora
