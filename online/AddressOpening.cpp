/*
 * Turns a failed attempt to open an address into a message. OpenAddressOrTell tries the context's
 * opener and, on failure, hands the address to the prompter. UnopenedAddressText builds the
 * message text, with its own wording for an empty address.
 */
#include "AddressOpening.h"

#include <QCoreApplication>

#include "OnlineContext.h"
#include "Prompter.h"

namespace vellora {

QString UnopenedAddressText(const std::string& address) {
  if (address.empty()) return QCoreApplication::translate("Online", kNoAddressMessage);
  return QCoreApplication::translate("Online", kNoBrowserMessage) + QStringLiteral("\n\n") +
         QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()));
}

bool OpenAddressOrTell(const OnlineContext& online, const std::string& address) {
  if (OpenAddress(online, address)) return true;
  PrompterOf(online).UnopenedAddress(address);
  return false;
}

}  // namespace vellora
