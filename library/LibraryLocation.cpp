/*
 * Tells a libpq server address from a file path, checks by letting libpq parse an address whether
 * it carries a password, and opens a library either as a PostgreSQL store or as a file. Both of
 * the other functions rely on IsServerAddress, so a location is classified the same way when it is
 * checked and when it is opened.
 */
#include "LibraryLocation.h"

#include <libpq-fe.h>

#include <cctype>

#include "LibraryError.h"

namespace vellora {

// Leading whitespace is skipped, then lowercase letters or underscores, then spaces, then '='.
// Example: " host = x" is true, while "Host=x" and "a.db" are false.
bool IsServerAddress(std::string_view location) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) return true;
  // A key=value string starts with a keyword of letters and underscores, then '='.
  std::size_t i = 0;
  while (i < location.size() && std::isspace(static_cast<unsigned char>(location[i]))) ++i;
  const std::size_t start = i;
  while (i < location.size() &&
         (std::islower(static_cast<unsigned char>(location[i])) || location[i] == '_')) {
    ++i;
  }
  while (i < location.size() && location[i] == ' ') ++i;
  return i > start && i < location.size() && location[i] == '=';
}

bool AddressHoldsPassword(const std::string& location) {
  if (!IsServerAddress(location)) return false;
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(location.c_str(), &error);
  // The parse error text is freed unread.
  PQfreemem(error);
  // An address libpq cannot read is refused when connecting, by libpq's own message.
  if (!options) return false;
  bool found = false;
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val && *option->val) {
      found = true;
    }
  }
  PQconninfoFree(options);
  return found;
}

Library OpenLibrary(const std::string& location, const CollectionScope& scope, bool create,
                    const StoreProgress& upgrade) {
  if (IsServerAddress(location)) {
    return Library(std::make_unique<PostgresLibraryStore>(location, scope, upgrade));
  }
  // A file library accepts only a scope naming exactly the default collection.
  if (scope.All || scope.Names.size() != 1 || scope.Names.front() != kDefaultCollection) {
    throw LibraryError("library \"" + location +
                       "\": a library file holds one collection; collections are kept by server "
                       "libraries");
  }
  return Library::OpenFile(location, create, upgrade);
}

}  // namespace vellora
