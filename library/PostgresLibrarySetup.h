// Creating a library on a PostgreSQL server: the tables on one server, or a coordinator whose
// documents (by id) and fingerprint postings (by hash) are partitioned over shard servers with
// the server's own declarative partitioning and foreign tables.
#pragma once

#include <string>
#include <vector>

namespace vellora {

// Creates the library schema in the database `conninfo` names, and grants it to the roles
// vellora_writer and vellora_checker when they exist. With shards, each shard gets the tables
// for its part and the coordinator reaches it as user and password the shard login used
// (from ~/.pgpass, PGPASSWORD or a service file, never a command line). Returns a line for the
// user; a database that already holds a library is left unchanged. Throws LibraryError naming
// the server: unreachable, another program's tables, or missing rights.
std::string InitialiseServerLibrary(const std::string& conninfo,
                                    const std::vector<std::string>& shards);

}  // namespace vellora
