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
  // A key=value address of a database on this server, as `user`.
  std::string Address(const std::string& database, const std::string& user = kAdmin) const;
  // A database made fresh, with a name never used before on this server.
  std::string NewDatabase();

  // Runs statements as the superuser; throws std::runtime_error with the server's message.
  void Sql(const std::string& database, const std::string& sql) const;
  // The first column of the first row of a query, as text ("" when no row).
  std::string Value(const std::string& database, const std::string& sql) const;

 private:
  void RunAsServerUser(const std::vector<std::string>& argv, bool wait);

  TempFolder folder_;
  std::filesystem::path data_;
  int port_ = 0;
  pid_t server_ = -1;
  int databases_ = 0;
};

}  // namespace vellora::test
