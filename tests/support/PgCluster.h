// A temporary PostgreSQL server for tests and benchmarks: a cluster made by initdb in a
// temporary folder, run as an unprivileged user when this process is root, listening on a free
// port of 127.0.0.1 only. Stopped and removed on destruction; if this process dies first, the
// kernel stops the server with it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace vellora::test {

struct PgClusterOptions {
  bool Tls = false;  // offer TLS with a self-signed certificate made for the cluster
};

class PgCluster {
 public:
  // The superuser, trusted from 127.0.0.1 without a password.
  static constexpr const char* kAdmin = "vellora_admin";
  // Members of this role must give their password (SCRAM) to log in.
  static constexpr const char* kPasswordLogins = "vellora_password_logins";

  explicit PgCluster(PgClusterOptions options = {});  // throws std::runtime_error
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  int Port() const { return port_; }
  // The database every test works in; each library gets a schema of its own there, which costs
  // a few files where a database costs hundreds.
  static constexpr const char* kDatabase = "vellora";

  // A key=value address of the database, with `schema` as the session's current schema.
  std::string Address(const std::string& schema, const std::string& user = kAdmin) const;
  // A schema made fresh (every role may use it), with a name never used before on this server.
  std::string NewSchema();

  // Runs statements as the superuser with `schema` current; throws std::runtime_error with the
  // server's message.
  void Sql(const std::string& schema, const std::string& sql) const;
  // The first column of the first row of a query, as text ("" when no row).
  std::string Value(const std::string& schema, const std::string& sql) const;

 private:
  void RunAsServerUser(const std::vector<std::string>& argv, bool wait);

  TempFolder folder_;
  std::filesystem::path data_;
  int port_ = 0;
  pid_t server_ = -1;
  int schemas_ = 0;
};

}  // namespace vellora::test
