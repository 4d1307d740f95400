/*
 * Test libraries of three kinds, chosen by a Backend value. NewLibrary fills a TestLibrary with a
 * Location that --library accepts. File libraries only get a path, and the file is made when it is
 * first opened. Server and shard libraries get a new schema on servers held in function-local
 * statics, so each server starts on first use and is shared by every later test in the program.
 * The server library is initialised before NewLibrary returns it.
 */
#include "TestLibraries.h"

#include <iterator>
#include <memory>

#include "PostgresLibrarySetup.h"

namespace vellora::test {

std::string BackendName(Backend backend) {
  constexpr const char* kNames[] = {"File", "Server", "Shards"};
  const auto index = static_cast<std::size_t>(backend);
  // A value outside the three known kinds gives "Unknown" instead of indexing past the array.
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

PgCluster& SingleServer() {
  // Only this server is built with TLS; the coordinator and shards use default options.
  static PgCluster server(PgClusterOptions{.Tls = true});
  return server;
}

PgCluster& Coordinator() {
  static PgCluster server;
  return server;
}

PgCluster& Shard(int index) {
  static PgCluster first;
  static PgCluster second;
  // Any index other than 0 gives the second shard.
  return index == 0 ? first : second;
}

TestLibrary NewLibrary(Backend backend, const TempFolder& folder) {
  TestLibrary library;
  library.Kind = backend;
  switch (backend) {
    case Backend::File:
      library.Location = (folder / "library.sqlite").string();
      break;
    case Backend::Server:
      library.Server = &SingleServer();
      library.Schema = library.Server->NewSchema();
      library.Location = library.Server->Address(library.Schema);
      // An empty shard list makes a library on one server.
      InitialiseServerLibrary(library.Location, {});
      break;
    case Backend::Shards: {
      library.Server = &Coordinator();
      library.Schema = library.Server->NewSchema();
      library.Location = library.Server->Address(library.Schema);
      std::vector<std::string> shards;
      for (int i = 0; i < 2; ++i) {
        // Each library gets a fresh schema on both shards, so tests never share shard data.
        library.ShardSchemas[i] = Shard(i).NewSchema();
        shards.push_back(Shard(i).Address(library.ShardSchemas[i]));
      }
      InitialiseServerLibrary(library.Location, shards);
      break;
    }
  }
  return library;
}

}  // namespace vellora::test
