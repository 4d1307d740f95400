#include "PostgresLibrarySetup.h"

#include <libpq-fe.h>

#include <map>
#include <memory>

#include "PgConnection.h"
#include "PostgresLibraryStore.h"

namespace vellora {
namespace {

constexpr const char* kDocumentColumns = R"sql(
  id bigint NOT NULL,
  collection text NOT NULL,
  source text NOT NULL,
  title text NOT NULL,
  sha256 bytea NOT NULL,
  words bigint NOT NULL,
  added bigint NOT NULL,
  text bytea NOT NULL
)sql";

// The tables that hold documents and postings, on a single server and on each shard. The texts
// are compressed already; the server stores them as they are.
const std::string kStorageTables = std::string("CREATE TABLE documents(") + kDocumentColumns +
                                   R"sql(, PRIMARY KEY(id));
ALTER TABLE documents ALTER COLUMN text SET STORAGE EXTERNAL;
CREATE UNIQUE INDEX documents_source ON documents(collection, source);
CREATE TABLE fingerprints(hash bigint NOT NULL, doc bigint NOT NULL, PRIMARY KEY(hash, doc));
)sql";

// The same two tables on a coordinator, partitioned: documents by id, postings by hash.
const std::string kPartitionedTables =
    std::string("CREATE TABLE documents(") + kDocumentColumns + R"sql() PARTITION BY HASH (id);
CREATE TABLE fingerprints(hash bigint NOT NULL, doc bigint NOT NULL) PARTITION BY HASH (hash);
)sql";

constexpr const char* kMetaTable = R"sql(
CREATE TABLE library_meta(
  single boolean PRIMARY KEY DEFAULT true CHECK (single),
  application text NOT NULL,
  schema_version integer NOT NULL,
  role text NOT NULL,
  shards integer NOT NULL
);
)sql";

constexpr const char* kSequence = "CREATE SEQUENCE document_ids;";

// The rights of the two roles a team grants to its logins, for the roles that exist.
constexpr const char* kGrants = R"sql(
DO $$
BEGIN
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_checker') THEN
    GRANT SELECT ON library_meta, documents, fingerprints TO vellora_checker;
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_writer') THEN
    GRANT SELECT ON library_meta TO vellora_writer;
    GRANT SELECT, INSERT, DELETE ON documents, fingerprints TO vellora_writer;
    GRANT USAGE ON SEQUENCE document_ids TO vellora_writer;
  END IF;
END
$$;
)sql";

// Two sessions running init at once take turns on this lock; the second finds the library.
constexpr std::int64_t kInitLockKey = 0x566C4C62'696E6974;

enum class DatabaseState { Empty, Library, Shard, Other };

DatabaseState StateOf(PgConnection& db) {
  const PgResult found = db.Query(
      "SELECT to_regclass('library_meta') IS NOT NULL, "
      "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'f', 'v', 'm'))",
      {}, "reading its tables");
  if (found.Text(0, 0) != "t") {
    return found.Int(0, 1) == 0 ? DatabaseState::Empty : DatabaseState::Other;
  }
  const PgResult meta = db.Query("SELECT application, schema_version FROM library_meta", {},
                                 "reading the library version");
  if (meta.Rows() != 1 || meta.Text(0, 0) != kServerLibraryApplication) {
    return DatabaseState::Other;
  }
  if (meta.Int(0, 1) > kServerLibrarySchemaVersion) {
    throw LibraryError("library server \"" + db.ServerName() +
                       "\": it holds a library made by a newer version (" + meta.Text(0, 1) +
                       ") than this program reads (" + std::to_string(kServerLibrarySchemaVersion) +
                       "); it was left unchanged");
  }
  const PgResult layout = db.Query("SELECT role FROM library_meta", {}, "reading the library");
  return layout.Text(0, 0) == "shard" ? DatabaseState::Shard : DatabaseState::Library;
}

void WriteMeta(PgConnection& db, const char* role, int shards) {
  db.Query(
      "INSERT INTO library_meta(application, schema_version, role, shards) VALUES($1, $2, $3, $4)",
      {PgParam::Text(kServerLibraryApplication), PgParam::Int(kServerLibrarySchemaVersion),
       PgParam::Text(role), PgParam::Int(shards)},
      "creating the library");
}

// How the coordinator reaches one shard: the address's connection options, less the login.
struct ShardAddress {
  std::map<std::string, std::string> ServerOptions;
  std::string User;
  std::optional<std::string> Password;
  std::string Schema;
};

// Prepares one shard: its tables, marked as a shard so that no one opens it as a library by
// mistake. A shard made by an earlier init that stopped half way is taken as it is.
ShardAddress PrepareShard(const std::string& conninfo) {
  PgConnection shard(conninfo);
  PgTransaction transaction(shard);
  shard.Query("SELECT pg_advisory_xact_lock($1)", {PgParam::Int(kInitLockKey)},
              "preparing a shard");
  switch (StateOf(shard)) {
    case DatabaseState::Empty:
      shard.Execute(kStorageTables, "preparing a shard");
      shard.Execute(kMetaTable, "preparing a shard");
      WriteMeta(shard, "shard", 0);
      break;
    case DatabaseState::Shard:
      break;
    case DatabaseState::Library:
      throw LibraryError("library server \"" + shard.ServerName() +
                         "\": it holds a library of its own and cannot be a shard of another");
    case DatabaseState::Other:
      throw LibraryError("library server \"" + shard.ServerName() +
                         "\": its database holds tables of another program; a shard needs an "
                         "empty database");
  }
  ShardAddress address;
  address.Schema = shard.Query("SELECT current_schema()").Text(0, 0);
  transaction.Commit();
  address.User = shard.User();
  address.Password = shard.UsedPassword();

  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  if (!options) {
    const std::string cause = error ? error : "out of memory";
    PQfreemem(error);
    throw LibraryError("shard address: " + cause);
  }
  // The options a foreign server takes from an address; the login goes to the user mapping.
  static const char* const kServerKeys[] = {"host",       "hostaddr",        "port",
                                            "dbname",     "sslmode",         "sslrootcert",
                                            "sslcrl",     "connect_timeout", "target_session_attrs",
                                            "gssencmode", "requiressl",      "sslcompression"};
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (!option->val || !*option->val) continue;
    for (const char* key : kServerKeys) {
      if (std::string_view(option->keyword) == key) address.ServerOptions[key] = option->val;
    }
  }
  PQconninfoFree(options);
  // A shard address without a database name means the login's own database, as for libpq.
  if (!address.ServerOptions.count("dbname")) address.ServerOptions["dbname"] = address.User;
  return address;
}

}  // namespace

std::string InitialiseServerLibrary(const std::string& conninfo,
                                    const std::vector<std::string>& shards) {
  auto db = std::make_unique<PgConnection>(conninfo);
  const std::string name = "library server \"" + db->ServerName() + "\"";
  {
    const DatabaseState state = StateOf(*db);
    if (state == DatabaseState::Library && shards.empty()) {
      return name + " already holds a library; it was left unchanged";
    }
    if (state != DatabaseState::Empty) {
      throw LibraryError(name + (state == DatabaseState::Library
                                     ? ": it already holds a library; shards are chosen when a "
                                       "library is created"
                                 : state == DatabaseState::Shard
                                     ? ": it is a shard of another library"
                                     : ": its database holds tables of another program"));
    }
  }
  std::vector<ShardAddress> addresses;
  for (const std::string& shard : shards) addresses.push_back(PrepareShard(shard));

  PgTransaction transaction(*db);
  db->Query("SELECT pg_advisory_xact_lock($1)", {PgParam::Int(kInitLockKey)},
            "creating the library");
  if (StateOf(*db) == DatabaseState::Library && shards.empty()) {
    return name + " already holds a library; it was left unchanged";
  }
  db->Execute(kMetaTable, "creating the library");
  db->Execute(kSequence, "creating the library");
  if (addresses.empty()) {
    db->Execute(kStorageTables, "creating the library");
  } else {
    db->Execute(kPartitionedTables, "creating the library");
    db->Execute("CREATE EXTENSION IF NOT EXISTS postgres_fdw",
                "creating the postgres_fdw extension (a right the coordinator's role needs)");
    const std::string modulus = std::to_string(addresses.size());
    // Foreign servers belong to the database, not the schema: their names carry the schema's, so
    // that libraries in several schemas of one database each reach their own shards.
    const std::string schema = db->Query("SELECT current_schema()").Text(0, 0);
    // Statements that define servers take no parameters: every value is quoted by libpq.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      const ShardAddress& shard = addresses[i];
      const std::string server =
          db->Identifier("vellora_" + schema + "_shard_" + std::to_string(i + 1));
      std::string options = "batch_size '1000', fetch_size '10000', async_capable 'true'";
      for (const auto& [key, value] : shard.ServerOptions) {
        options += ", " + key + " " + db->Literal(value);
      }
      db->Execute("CREATE SERVER " + server + " FOREIGN DATA WRAPPER postgres_fdw OPTIONS (" +
                      options + ")",
                  "defining shard " + std::to_string(i + 1));
      std::string login = "user " + db->Literal(shard.User);
      if (shard.Password) login += ", password " + db->Literal(*shard.Password);
      db->Execute("CREATE USER MAPPING FOR PUBLIC SERVER " + server + " OPTIONS (" + login + ")",
                  "defining shard " + std::to_string(i + 1));
      const std::string bounds = " FOR VALUES WITH (MODULUS " + modulus + ", REMAINDER " +
                                 std::to_string(i) + ") SERVER " + server +
                                 " OPTIONS (schema_name " + db->Literal(shard.Schema) +
                                 ", table_name ";
      db->Execute("CREATE FOREIGN TABLE documents_shard_" + std::to_string(i + 1) +
                      " PARTITION OF documents" + bounds + "'documents')",
                  "defining shard " + std::to_string(i + 1));
      db->Execute("CREATE FOREIGN TABLE fingerprints_shard_" + std::to_string(i + 1) +
                      " PARTITION OF fingerprints" + bounds + "'fingerprints')",
                  "defining shard " + std::to_string(i + 1));
    }
  }
  WriteMeta(*db, "library", static_cast<int>(addresses.size()));
  db->Execute(kGrants, "granting the library to vellora_writer and vellora_checker");
  transaction.Commit();
  if (addresses.empty()) return "created a library on " + name;
  return "created a library on " + name + " with its postings on " +
         std::to_string(addresses.size()) + " shards";
}

}  // namespace vellora
