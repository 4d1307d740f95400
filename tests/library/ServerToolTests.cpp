// vellora-library on PostgreSQL servers the tests start themselves, as users run it: init and
// every command, an empty or foreign database, a newer schema, the checking role, passwords from
// libpq's own places, TLS, a refused and a dropped connection, a killed add, several clients at
// once (also on a library file), and the postings spread over shards.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "Fingerprints.h"
#include "Library.h"
#include "LibraryLocation.h"
#include "LibraryTestText.h"
#include "TestLibraries.h"
#include "TextCodec.h"
#include "ToolChild.h"
#include "UPlainText.h"

namespace vellora {
namespace {

using test::Args;
using test::Backend;
using test::Child;
using test::Join;
using test::PgCluster;
using test::RandomWords;
using test::RunTool;
using test::Slice;
using test::TestLibrary;
using test::ToolRun;

void WriteDocs(const test::TempFolder& folder, const std::string& sub, int count, int words,
               std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    folder.Write(
        sub + "/" + sub + std::to_string(i) + ".txt",
        Join(RandomWords(seed + static_cast<std::uint32_t>(i), static_cast<std::size_t>(words))));
  }
}

QJsonObject JsonObject(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Everything in the library: all its collections on a server, the one collection of a file.
CollectionScope Everything(Backend backend) {
  return backend == Backend::File ? CollectionScope{} : CollectionScope{{}, true};
}

std::int64_t Count(const TestLibrary& library, const std::string& sql) {
  return std::stoll(library.Server->Value(library.Schema, sql));
}

// Every stored document is whole: its text matches its hash, every one of its fingerprints finds
// it, and no posting belongs to a document that is not there.
void ExpectEveryDocumentWhole(const TestLibrary& where) {
  Library library = OpenLibrary(where.Location, Everything(where.Kind), false);
  for (const StoredDocument& doc : library.Documents()) {
    const std::u16string text = library.Text(doc.Id);
    EXPECT_EQ(HexDigest(Sha256Of(ToUtf8(text))), HexDigest(doc.Sha256)) << doc.Source;
    const std::vector<std::uint64_t> prints = TextFingerprints(text);
    for (const std::uint64_t print : prints) {
      const std::vector<DocumentId> holders =
          library.Store().DocumentsWithAny(std::span(&print, 1));
      ASSERT_TRUE(std::binary_search(holders.begin(), holders.end(), doc.Id)) << doc.Source;
    }
  }
  if (where.Kind != Backend::File) {
    EXPECT_EQ(
        Count(where,
              "SELECT count(*) FROM fingerprints WHERE doc NOT IN (SELECT id FROM documents)"),
        0);
  }
}

// The session of our program that waits for a lock in the library's database, once there is one.
std::string WaitingSession(const TestLibrary& library, Child& child) {
  for (int i = 0; i < 3000 && !child.Finished(); ++i) {
    const std::string pid = library.Server->Value(
        library.Schema,
        "SELECT pid FROM pg_stat_activity WHERE application_name = 'vellora-library' AND "
        "datname = current_database() AND wait_event_type = 'Lock'");
    if (!pid.empty()) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

// An administrator's session holding a lock on the postings until it is released: adding waits
// there, with its documents written and not yet committed.
class PostingsLock {
 public:
  explicit PostingsLock(const TestLibrary& library)
      : conn_(PQconnectdb(library.Server->Address(library.Schema).c_str())) {
    PQclear(PQexec(conn_, "BEGIN"));
    PGresult* locked = PQexec(conn_, "LOCK TABLE fingerprints IN SHARE MODE");
    ok_ = PQresultStatus(locked) == PGRES_COMMAND_OK;
    PQclear(locked);
  }
  ~PostingsLock() { PQfinish(conn_); }
  bool Ok() const { return ok_; }
  void Release() { PQclear(PQexec(conn_, "ROLLBACK")); }

 private:
  PGconn* conn_;
  bool ok_ = false;
};

class ServerLibraryTool : public ::testing::Test {
 protected:
  test::TempFolder folder_;
};

TEST_F(ServerLibraryTool, InitThenEveryCommandWorksOnTheServer) {
  PgCluster& server = test::SingleServer();
  const std::string address = server.Address(server.NewSchema());
  ToolRun run = RunTool(Args({"--library", address, "init"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("created"), std::string::npos) << run.out;
  run = RunTool(Args({"--library", address, "init"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("left unchanged"), std::string::npos) << run.out;

  const test::Words a = RandomWords(1, 300);
  const test::Words b = RandomWords(2, 300);
  folder_.Write("docs/a.txt", Join(a));
  folder_.Write("docs/b.txt", Join(test::Concat({Slice(a, 0, 20), Slice(b, 20, 280)})));
  folder_.Write("article.txt", Join(test::Concat({RandomWords(3, 50), Slice(b, 100, 30)})));
  run = RunTool(Args({"--library", address, "add", (folder_ / "docs").string()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("added 2"), std::string::npos) << run.out;
  run = RunTool(Args({"--library", address, "--collection", "essays", "add",
                      (folder_ / "docs" / "b.txt").string()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  run = RunTool(Args({"--library", address, "list", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array().size(), 2);
  run = RunTool(Args({"--library", address, "list", "--all-collections", "--json"}));
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array().size(), 3);

  run = RunTool(Args({"--library", address, "check", (folder_ / "article.txt").string(), "--json",
                      "--all-collections"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonArray results = JsonObject(run.out)["results"].toArray();
  ASSERT_EQ(results.size(), 2);
  for (const auto& result : results) {
    EXPECT_EQ(result.toObject()["document"].toObject()["title"].toString(), "b.txt");
    EXPECT_EQ(result.toObject()["shared_words"].toInt(), 30);
    EXPECT_DOUBLE_EQ(result.toObject()["article_percent"].toDouble(), 37.5);
  }
  run = RunTool(Args({"--library", address, "pairs", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonArray pairs = JsonObject(run.out)["pairs"].toArray();
  ASSERT_EQ(pairs.size(), 1);
  EXPECT_EQ(pairs[0].toObject()["longest_passage"].toInt(), 20);

  run = RunTool(Args({"--library", address, "remove", (folder_ / "docs" / "a.txt").string()}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  run = RunTool(Args({"--library", address, "list"}));
  EXPECT_EQ(run.out.find("a.txt"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("b.txt"), std::string::npos) << run.out;

  // Collections are for server libraries; adding goes to one collection.
  for (const QStringList& args :
       {Args({"--library", address, "--collection", "x", "--collection", "y", "add", "f"}),
        Args({"--library", address, "--all-collections", "add", "f"}),
        Args({"--library", address, "--shards", "list"}),
        Args({"--library", (folder_ / "l.sqlite").string(), "init", "--shards", address})}) {
    run = RunTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
  }
  run = RunTool(Args({"--library", (folder_ / "l.sqlite").string(), "--collection", "x", "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("collection"), std::string::npos) << run.err;
}

TEST_F(ServerLibraryTool, AnEmptyDatabaseSaysToRunInitAndStaysEmpty) {
  PgCluster& server = test::SingleServer();
  const std::string schema = server.NewSchema();
  const std::string address = server.Address(schema);
  folder_.Write("docs/a.txt", Join(RandomWords(5, 100)));
  for (const QStringList& args :
       {Args({"--library", address, "list"}),
        Args({"--library", address, "add", (folder_ / "docs").string()}),
        Args({"--library", address, "check", (folder_ / "docs" / "a.txt").string()}),
        Args({"--library", address, "pairs"}), Args({"--library", address, "remove", "1"})}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_NE(run.err.find("vellora-library init"), std::string::npos) << run.err;
    EXPECT_NE(
        run.err.find("127.0.0.1:" + std::to_string(server.Port()) + "/" + PgCluster::kDatabase),
        std::string::npos)
        << run.err;
  }
  EXPECT_EQ(server.Value(schema,
                         "SELECT count(*) FROM pg_class WHERE relnamespace = "
                         "current_schema()::regnamespace"),
            "0");
}

TEST_F(ServerLibraryTool, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
  PgCluster& server = test::SingleServer();
  const std::string schema = server.NewSchema();
  server.Sql(schema, "CREATE TABLE invoices(id int PRIMARY KEY, total numeric)");
  const std::string address = server.Address(schema);
  ToolRun run = RunTool(Args({"--library", address, "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("not a Vellora library"), std::string::npos) << run.err;
  run = RunTool(Args({"--library", address, "init"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("another program"), std::string::npos) << run.err;
  EXPECT_EQ(server.Value(schema, "SELECT to_regclass('library_meta') IS NULL"), "t");

  // A library_meta of someone else's is no library either.
  const std::string other = server.NewSchema();
  server.Sql(other,
             "CREATE TABLE library_meta(application text, schema_version int); "
             "INSERT INTO library_meta VALUES('bookshop', 1)");
  run = RunTool(Args({"--library", server.Address(other), "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("not a Vellora library"), std::string::npos) << run.err;
}

TEST_F(ServerLibraryTool, ANewerSchemaIsRefusedAndLeftUnchanged) {
  const TestLibrary library = test::NewLibrary(Backend::Server, folder_);
  folder_.Write("docs/a.txt", Join(RandomWords(7, 200)));
  ASSERT_EQ(
      RunTool(Args({"--library", library.Location, "add", (folder_ / "docs").string()})).exitCode,
      0);
  library.Server->Sql(library.Schema, "UPDATE library_meta SET schema_version = 99");
  folder_.Write("docs/b.txt", Join(RandomWords(8, 200)));
  for (const QStringList& args :
       {Args({"--library", library.Location, "add", (folder_ / "docs").string()}),
        Args({"--library", library.Location, "list"}),
        Args({"--library", library.Location, "init"})}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_NE(run.err.find("newer"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Count(library, "SELECT count(*) FROM documents"), 1);
  EXPECT_EQ(library.Server->Value(library.Schema, "SELECT schema_version FROM library_meta"), "99");
}

// The two roles as the README creates them: a team's writers and its checking desks.
void CreateTeamRoles(PgCluster& server) {
  server.Sql("public", R"sql(
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_writer') THEN
    CREATE ROLE vellora_writer NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_checker') THEN
    CREATE ROLE vellora_checker NOLOGIN;
  END IF;
END
$$;)sql");
}

TEST_F(ServerLibraryTool, TheCheckingRoleMayCheckButNotAddOrRemove) {
  PgCluster& server = test::SingleServer();
  CreateTeamRoles(server);
  server.Sql("public",
             "CREATE ROLE desk LOGIN IN ROLE vellora_checker; "
             "CREATE ROLE editor LOGIN IN ROLE vellora_writer");
  const std::string schema = server.NewSchema();
  ASSERT_EQ(RunTool(Args({"--library", server.Address(schema), "init"})).exitCode, 0);
  const test::Words text = RandomWords(9, 300);
  folder_.Write("docs/a.txt", Join(text));
  folder_.Write("more/b.txt", Join(RandomWords(10, 300)));
  folder_.Write("article.txt", Join(Slice(text, 30, 40)));
  const std::string editor = server.Address(schema, "editor");
  const std::string desk = server.Address(schema, "desk");

  ToolRun run = RunTool(Args({"--library", editor, "add", (folder_ / "docs").string()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  run = RunTool(Args({"--library", desk, "check", (folder_ / "article.txt").string(), "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(JsonObject(run.out)["results"].toArray().size(), 1);
  run = RunTool(Args({"--library", desk, "pairs"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;

  run = RunTool(Args({"--library", desk, "add", (folder_ / "more").string()}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the role \"desk\" may read and check this library but not add to it"),
            std::string::npos)
      << run.err;
  run = RunTool(Args({"--library", desk, "remove", "1"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("may read and check"), std::string::npos) << run.err;
  EXPECT_EQ(server.Value(schema, "SELECT count(*) FROM documents"), "1");
  EXPECT_EQ(server.Value(schema,
                         "SELECT count(*) FROM fingerprints WHERE doc NOT IN (SELECT id FROM "
                         "documents)"),
            "0");
}

TEST_F(ServerLibraryTool, PasswordsComeFromLibpqsOwnPlacesAndAWrongOneIsRefused) {
  PgCluster& server = test::SingleServer();
  CreateTeamRoles(server);
  server.Sql("public", std::string("CREATE ROLE reader LOGIN PASSWORD 'right horse' IN ROLE ") +
                           PgCluster::kPasswordLogins + ", vellora_checker");
  const std::string schema = server.NewSchema();
  ASSERT_EQ(RunTool(Args({"--library", server.Address(schema), "init"})).exitCode, 0);
  const std::string reader = server.Address(schema, "reader");
  const std::string noPassFile = "PGPASSFILE=" + (folder_ / "none").string();

  ToolRun run = RunTool(Args({"--library", reader, "list"}), {"PGPASSWORD=wrong", noPassFile});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("password authentication failed"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("reader@127.0.0.1:" + std::to_string(server.Port())), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("wrong"), std::string::npos) << run.err;

  run = RunTool(Args({"--library", reader, "list"}), {noPassFile});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("password"), std::string::npos) << run.err;

  run = RunTool(Args({"--library", reader, "list"}), {"PGPASSWORD=right horse", noPassFile});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  const std::filesystem::path passFile =
      folder_.Write("pgpass", "127.0.0.1:" + std::to_string(server.Port()) + ":" +
                                  PgCluster::kDatabase + ":reader:right horse\n");
  std::filesystem::permissions(
      passFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  run = RunTool(Args({"--library", reader, "list"}), {"PGPASSFILE=" + passFile.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(ServerLibraryTool, APasswordOnTheCommandLineIsRefusedWithoutBeingShown) {
  const TestLibrary library = test::NewLibrary(Backend::Server, folder_);
  for (const QStringList& args :
       {Args({"--library", library.Location + " password=hush-7", "list"}),
        Args({"--library",
              "postgresql://vellora_admin:hush-7@127.0.0.1:" +
                  std::to_string(library.Server->Port()) + "/" + PgCluster::kDatabase,
              "list"}),
        Args({"--library", test::SingleServer().Address(test::SingleServer().NewSchema()), "init",
              "--shards", "host=127.0.0.1 dbname=x password=hush-7"})}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_NE(run.err.find("PGPASSWORD"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("hush-7"), std::string::npos) << run.err;
  }
}

TEST_F(ServerLibraryTool, ARefusedConnectionNamesTheServerAndTheCause) {
  // A port nothing listens on: taken from the system, then let go.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  ::close(fd);
  const std::string port = std::to_string(ntohs(address.sin_port));
  const ToolRun run =
      RunTool(Args({"--library", "postgresql://someone@127.0.0.1:" + port + "/lib", "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("someone@127.0.0.1:" + port + "/lib"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
}

TEST_F(ServerLibraryTool, TlsIsUsedWhenTheServerOffersItAndRequiredWhenAsked) {
  const TestLibrary library = test::NewLibrary(Backend::Server, folder_);
  {
    Library open = OpenLibrary(library.Location + " sslmode=require", {}, false);
    EXPECT_TRUE(open.Documents().empty());
    EXPECT_EQ(library.Server->Value(
                  library.Schema,
                  "SELECT bool_and(s.ssl) FROM pg_stat_ssl s JOIN pg_stat_activity a USING (pid) "
                  "WHERE a.application_name = 'vellora-library' AND a.datname = "
                  "current_database()"),
              "t");
  }
  const ToolRun run = RunTool(
      Args({"--library", test::Coordinator().Address("public") + " sslmode=require", "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("SSL"), std::string::npos) << run.err;
}

TEST_F(ServerLibraryTool, ADroppedConnectionRollsTheBatchBackAndNamesTheServer) {
  const TestLibrary library = test::NewLibrary(Backend::Server, folder_);
  WriteDocs(folder_, "first", 5, 200, 100);
  WriteDocs(folder_, "second", 30, 200, 200);
  ASSERT_EQ(
      RunTool(Args({"--library", library.Location, "add", (folder_ / "first").string()})).exitCode,
      0);
  PostingsLock lock(library);
  ASSERT_TRUE(lock.Ok());
  Child add(VELLORA_LIBRARY_TOOL, Args({"--library", library.Location, "--batch-size", "10", "add",
                                        (folder_ / "second").string()}));
  const std::string session = WaitingSession(library, add);
  ASSERT_FALSE(session.empty()) << "adding never reached the postings";
  // The server ends the session in the middle of its batch.
  library.Server->Sql(library.Schema, "SELECT pg_terminate_backend(" + session + ")");
  lock.Release();
  const ToolRun run = add.Wait();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("127.0.0.1:" + std::to_string(library.Server->Port()) + "/" +
                         PgCluster::kDatabase),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("connection to the server was lost"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("terminating connection"), std::string::npos) << run.err;
  EXPECT_EQ(Count(library, "SELECT count(*) FROM documents"), 5);
  ExpectEveryDocumentWhole(library);
}

TEST_F(ServerLibraryTool, AKilledAddLeavesNothingOfItsBatch) {
  const TestLibrary library = test::NewLibrary(Backend::Server, folder_);
  WriteDocs(folder_, "first", 5, 200, 300);
  WriteDocs(folder_, "second", 30, 200, 400);
  ASSERT_EQ(
      RunTool(Args({"--library", library.Location, "add", (folder_ / "first").string()})).exitCode,
      0);
  {
    PostingsLock lock(library);
    ASSERT_TRUE(lock.Ok());
    Child add(VELLORA_LIBRARY_TOOL, Args({"--library", library.Location, "--batch-size", "10",
                                          "add", (folder_ / "second").string()}));
    ASSERT_FALSE(WaitingSession(library, add).empty()) << "adding never reached the postings";
    ::kill(add.Pid(), SIGKILL);
    add.Wait();
    EXPECT_TRUE(add.Killed());
    lock.Release();
  }
  // The server notices the client is gone when its session next reads from it.
  for (int i = 0; i < 3000; ++i) {
    if (Count(library,
              "SELECT count(*) FROM pg_stat_activity WHERE application_name = "
              "'vellora-library' AND datname = current_database()") == 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Count(library, "SELECT count(*) FROM documents"), 5);
  ExpectEveryDocumentWhole(library);
  const ToolRun again =
      RunTool(Args({"--library", library.Location, "add", (folder_ / "second").string()}));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Count(library, "SELECT count(*) FROM documents"), 35);
}

TEST_F(ServerLibraryTool, ShardsEachHoldTheirPartAndAreNotLibrariesThemselves) {
  const TestLibrary library = test::NewLibrary(Backend::Shards, folder_);
  WriteDocs(folder_, "docs", 20, 300, 500);
  ASSERT_EQ(
      RunTool(Args({"--library", library.Location, "add", (folder_ / "docs").string()})).exitCode,
      0);
  const std::int64_t postings = Count(library, "SELECT count(*) FROM fingerprints");
  std::int64_t spread = 0;
  for (int i = 0; i < 2; ++i) {
    const std::int64_t onShard = std::stoll(
        test::Shard(i).Value(library.ShardSchemas[i], "SELECT count(*) FROM fingerprints"));
    const std::int64_t docsOnShard =
        std::stoll(test::Shard(i).Value(library.ShardSchemas[i], "SELECT count(*) FROM documents"));
    EXPECT_GT(onShard, postings / 4) << "shard " << i;
    EXPECT_GT(docsOnShard, 0) << "shard " << i;
    spread += onShard;
  }
  EXPECT_EQ(spread, postings);
  EXPECT_GT(postings, 20 * 300 / 4);

  const ToolRun run =
      RunTool(Args({"--library", test::Shard(0).Address(library.ShardSchemas[0]), "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("shard"), std::string::npos) << run.err;
  // A shard of one library cannot join another, nor can a library be made a second time.
  const ToolRun twice = RunTool(Args({"--library", library.Location, "init", "--shards",
                                      test::Shard(1).Address(test::Shard(1).NewSchema())}));
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.err.find("already holds a library"), std::string::npos) << twice.err;
}

// Three processes add overlapping folders at the same time, in small batches, while two others
// keep checking: every process succeeds, every source is stored once, and every check sees the
// planted document whole.
class ConcurrentClients : public ::testing::TestWithParam<Backend> {};

TEST_P(ConcurrentClients, OverlappingAddsStoreEachSourceOnceWhileChecksSeeWholeDocuments) {
  test::TempFolder folder;
  const TestLibrary library = test::NewLibrary(GetParam(), folder);
  const test::Words planted = RandomWords(77, 300);
  folder.Write("planted/planted.txt", Join(planted));
  folder.Write("article.txt", Join(test::Concat({RandomWords(5, 40), Slice(planted, 10, 25)})));
  WriteDocs(folder, "a", 40, 150, 1000);
  WriteDocs(folder, "b", 40, 150, 2000);
  WriteDocs(folder, "c", 40, 150, 3000);
  const std::string& lib = library.Location;
  ASSERT_EQ(RunTool(Args({"--library", lib, "add", (folder / "planted").string()})).exitCode, 0);

  std::vector<std::unique_ptr<Child>> adders;
  for (const auto& [x, y] : {std::pair("a", "b"), std::pair("b", "c"), std::pair("c", "a")}) {
    adders.push_back(std::make_unique<Child>(VELLORA_LIBRARY_TOOL,
                                             Args({"--library", lib, "--batch-size", "4", "add",
                                                   (folder / x).string(), (folder / y).string()})));
  }
  const auto adding = [&] {
    bool any = false;
    for (auto& adder : adders) any = !adder->Finished() || any;
    return any;
  };
  int checks = 0;
  while (adding()) {
    std::vector<std::unique_ptr<Child>> checkers;
    for (int i = 0; i < 2; ++i) {
      checkers.push_back(std::make_unique<Child>(
          VELLORA_LIBRARY_TOOL,
          Args({"--library", lib, "check", (folder / "article.txt").string(), "--json"})));
    }
    for (auto& checker : checkers) {
      const ToolRun check = checker->Wait();
      ASSERT_EQ(check.exitCode, 0) << check.err;
      const QJsonArray results = JsonObject(check.out)["results"].toArray();
      ASSERT_EQ(results.size(), 1) << check.out;
      EXPECT_EQ(results[0].toObject()["shared_words"].toInt(), 25);
      ++checks;
    }
  }
  // Each source is counted as added by exactly one of the three, unchanged by the other.
  int added = 0;
  for (auto& adder : adders) {
    const ToolRun run = adder->Wait();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int count = 0, replaced = 0, unchanged = 0, failed = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "added %d, replaced %d, unchanged %d, failed %d", &count,
                          &replaced, &unchanged, &failed),
              4)
        << run.out;
    EXPECT_EQ(count + unchanged, 80) << run.out;
    added += count;
  }
  EXPECT_EQ(added, 120);
  EXPECT_GT(checks, 0);

  Library result = OpenLibrary(lib, Everything(GetParam()), false);
  const std::vector<StoredDocument> docs = result.Documents();
  std::set<std::string> sources;
  for (const StoredDocument& doc : docs) sources.insert(doc.Source);
  EXPECT_EQ(docs.size(), 121u);
  EXPECT_EQ(sources.size(), docs.size());
  ExpectEveryDocumentWhole(library);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentClients,
                         ::testing::Values(Backend::File, Backend::Server, Backend::Shards),
                         [](const auto& info) { return test::BackendName(info.param); });

}  // namespace
}  // namespace vellora
