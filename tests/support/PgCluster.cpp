/*
 * Starts a throwaway PostgreSQL server for database tests and gives them connections to it. The
 * constructor runs initdb into the fixture's folder, rewrites pg_hba.conf, optionally makes a
 * self-signed certificate, starts postgres on a free loopback port, waits until it answers, and
 * then creates the test database and the password role. Every child goes through RunAsServerUser,
 * which drops to an unprivileged user when run as root and ties the child's life to the test
 * process. NewSchema, Sql and Value open a new connection for each call, and the destructor stops
 * the server.
 */
#include "PgCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace vellora::test {
namespace {

namespace fs = std::filesystem;

// The unprivileged user the server runs as when the tests run as root ("nobody" on Debian).
constexpr uid_t kServerUser = 65534;
constexpr gid_t kServerGroup = 65534;

// The newest server of Debian's postgresql packages, or whatever PATH finds.
fs::path ServerProgram(const char* name) {
  // Picks the numerically highest version folder under /usr/lib/postgresql that holds the program,
  // so "16" beats "15". The error_code keeps a missing folder from throwing, and the bare name
  // makes execvp search PATH.
  fs::path best;
  int bestVersion = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string version = entry.path().filename().string();
    const fs::path program = entry.path() / "bin" / name;
    if (fs::exists(program) && std::atoi(version.c_str()) > bestVersion) {
      bestVersion = std::atoi(version.c_str());
      best = program;
    }
  }
  return best.empty() ? fs::path(name) : best;
}

int FreePort() {
  // Binding to port 0 lets the kernel choose a free port, which getsockname reads back before the
  // socket is closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void PgCluster::RunAsServerUser(const std::vector<std::string>& argv, bool wait) {
  const fs::path log = folder_ / "server.log";
  // The arguments are copied so execvp gets writable char pointers that stay alive until exec.
  std::vector<std::string> copy = argv;
  std::vector<char*> pointers;
  for (std::string& arg : copy) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // The parent's pid is taken before fork, so the child can tell whether it was already orphaned
  // before the death signal took effect.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + argv.front());
  if (pid == 0) {
    // Standard input comes from /dev/null; standard output and error are appended to server.log,
    // which the failure messages quote.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // setgroups and setgid must come before setuid, because after setuid the process may no longer
    // change its groups. Exit codes 99, 97 and 98 mark a failed user change, an orphaned child and
    // a failed exec.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kServerGroup) != 0 ||
                             ::setuid(kServerUser) != 0)) {
      ::_exit(99);
    }
    // Set after the change of user, which clears it: the server ends with this process.
    ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
    if (::getppid() != parent) ::_exit(97);
    ::execvp(pointers[0], pointers.data());
    ::_exit(98);
  }
  // A server that is not waited for is remembered in server_ for the startup loop and the
  // destructor.
  if (!wait) {
    server_ = pid;
    return;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv.front() + " failed: " + ReadAll(log));
  }
}

PgCluster::PgCluster(PgClusterOptions options) : data_(folder_ / "data") {
  // As root the folder is handed to the server's user, so that initdb, running as that user, can
  // create the data folder inside it.
  if (::geteuid() == 0 && ::chown(folder_.Path().c_str(), kServerUser, kServerGroup) != 0) {
    throw std::runtime_error("cannot hand " + folder_.Path().string() + " to the server's user");
  }
  RunAsServerUser({ServerProgram("initdb").string(), "--pgdata=" + data_.string(),
                   std::string("--username=") + kAdmin, "--auth=trust", "--no-sync",
                   "--encoding=UTF8", "--locale=C.UTF-8"},
                  true);
  {
    // Logins in the password role give a password; every other login from this machine is
    // trusted. The file keeps its owner: it is rewritten, not replaced.
    std::ofstream hba(data_ / "pg_hba.conf", std::ios::trunc);
    // pg_hba.conf uses the first line that matches, so members of the password role (the + prefix)
    // must come before the trust line.
    hba << "host all +" << kPasswordLogins << " 127.0.0.1/32 scram-sha-256\n"
        << "host all all 127.0.0.1/32 trust\n";
  }
  std::vector<std::string> settings;
  if (options.Tls) {
    RunAsServerUser({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                     "-subj", "/CN=127.0.0.1", "-keyout", (data_ / "server.key").string(), "-out",
                     (data_ / "server.crt").string()},
                    true);
    settings = {"-c", "ssl=on", "-c", "ssl_cert_file=server.crt", "-c", "ssl_key_file=server.key"};
  }
  // Up to three ports are tried. Each attempt waits at most 1200 × 50 ms, about 60 s, for the
  // server to answer.
  for (int attempt = 0;; ++attempt) {
    port_ = FreePort();
    std::vector<std::string> argv = {ServerProgram("postgres").string(),
                                     "-D",
                                     data_.string(),
                                     "-p",
                                     std::to_string(port_),
                                     "-c",
                                     "listen_addresses=127.0.0.1",
                                     "-c",
                                     "unix_socket_directories=",
                                     "-c",
                                     "fsync=off",
                                     "-c",
                                     "full_page_writes=off",
                                     "-c",
                                     "max_connections=60",
                                     "-c",
                                     "shared_buffers=64MB"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    RunAsServerUser(argv, false);
    const std::string address =
        "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=postgres user=" + kAdmin;
    bool exited = false;
    for (int wait = 0; wait < 1200; ++wait) {
      if (PQping(address.c_str()) == PQPING_OK) break;
      int status = 0;
      // A server that exited, for example because its port was taken, stops the wait at once
      // instead of pinging for the full minute.
      if (::waitpid(server_, &status, WNOHANG) == server_) {
        exited = true;
        server_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The second ping tells a server that answered apart from a loop that ran out of time.
    if (!exited && PQping(address.c_str()) == PQPING_OK) break;
    if (!exited) {
      ::kill(server_, SIGKILL);
      ::waitpid(server_, nullptr, 0);
      server_ = -1;
    }
    // Another program may have taken the port in between: try another one.
    if (attempt == 2)
      throw std::runtime_error("the server did not start: " + ReadAll(folder_ / "server.log"));
  }
  {
    // Connects to the postgres database, because kDatabase does not exist yet.
    PGconn* conn = PQconnectdb(
        ("host=127.0.0.1 port=" + std::to_string(port_) + " dbname=postgres user=" + kAdmin)
            .c_str());
    PGresult* made = PQexec(conn, (std::string("CREATE DATABASE ") + kDatabase).c_str());
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(conn);
    PQclear(made);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("cannot create the test database: " + message);
  }
  // The NOLOGIN role works as a group; the pg_hba.conf line above applies to its members.
  Sql("public", std::string("CREATE ROLE ") + kPasswordLogins + " NOLOGIN");
}

PgCluster::~PgCluster() {
  // SIGINT asks postgres for a fast shutdown, and waitpid keeps it from lingering as a zombie.
  if (server_ > 0) {
    // A fast shutdown: sessions are ended, the data folder is removed afterwards anyway.
    ::kill(server_, SIGINT);
    ::waitpid(server_, nullptr, 0);
  }
}

std::string PgCluster::Address(const std::string& schema, const std::string& user) const {
  // The options parameter sets search_path, so unqualified table names resolve in the given
  // schema.
  return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + kDatabase + " user=" + user +
         " options='-csearch_path=" + schema + "'";
}

std::string PgCluster::NewSchema() {
  // schemas_ counts up, so the schemas are library_1, library_2 and so on; USAGE for PUBLIC lets
  // every role reach them.
  const std::string name = "library_" + std::to_string(++schemas_);
  Sql("public", "CREATE SCHEMA " + name + "; GRANT USAGE ON SCHEMA " + name + " TO PUBLIC");
  return name;
}

void PgCluster::Sql(const std::string& schema, const std::string& sql) const {
  Value(schema, sql);
}

std::string PgCluster::Value(const std::string& schema, const std::string& sql) const {
  PGconn* conn = PQconnectdb(Address(schema).c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot connect to the test server: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  std::string value;
  // Only the first column of the first row is returned. Commands and empty results give an empty
  // string.
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    // The error quotes at most the first 80 characters of the SQL, followed by the server's
    // message.
    throw std::runtime_error(sql.substr(0, 80) + ": " + message);
  }
  return value;
}

}  // namespace vellora::test
