// Where a library lives: an SQLite file on this machine, or a database on a PostgreSQL server
// named by a libpq address (postgresql://… or host=… dbname=…). One place opens either.
#pragma once

#include <string>
#include <string_view>

#include "Library.h"
#include "PostgresLibraryStore.h"

namespace vellora {

// True for a libpq connection URI or key=value connection string, false for a file path.
bool IsServerAddress(std::string_view location);

// True when a server address carries a password itself (password=… or user:password@ in a URI).
// Programs refuse such addresses on their command lines and in saved settings: the password
// belongs in ~/.pgpass, PGPASSWORD or a service file, where libpq finds it.
bool AddressHoldsPassword(const std::string& location);

// Opens the library at `location`. A file is created when missing if `create` is set (a server
// library is created by InitialiseServerLibrary instead). Collections exist only on servers: a
// file library refuses a scope other than the default collection. A library of an earlier
// version is upgraded first, telling `upgrade` how far it got.
Library OpenLibrary(const std::string& location, const CollectionScope& scope, bool create,
                    const StoreProgress& upgrade = {});

}  // namespace vellora
