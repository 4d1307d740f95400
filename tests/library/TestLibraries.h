// Fresh libraries of each kind for the tests that must hold on all of them: an SQLite file, a
// database on one PostgreSQL server, and a coordinator with two shard servers. The servers are
// started once per test program and shared by its tests; every test gets new databases.
#pragma once

#include <string>

#include "PgCluster.h"
#include "TempFolder.h"

namespace vellora::test {

enum class Backend { File, Server, Shards };

std::string BackendName(Backend backend);

// The single server (offering TLS), and the coordinator with its two shards (without TLS).
PgCluster& SingleServer();
PgCluster& Coordinator();
PgCluster& Shard(int index);  // 0 or 1

struct TestLibrary {
  Backend Kind = Backend::File;
  std::string Location;         // what --library takes
  PgCluster* Server = nullptr;  // the server holding it (the coordinator for shards)
  std::string Schema;           // its schema in the server's database
  std::string ShardSchemas[2];  // for Backend::Shards
};

// A new library, initialised and empty; a file library lives in `folder`.
TestLibrary NewLibrary(Backend backend, const TempFolder& folder);

}  // namespace vellora::test
