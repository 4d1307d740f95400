/*
 * Keeps the library's documents and their fingerprint postings in one SQLite file. The constructor
 * opens the file, then CheckOrCreateSchema either fills an empty file or checks its application id
 * and version, marking an upgrade when the version is older; only then are the prepared statements
 * built and ContinueUpgrade run. Each query method binds, steps and resets one of the shared
 * prepared statements, so the next call finds it clean. Writes happen in Apply, in one
 * transaction, and look-ups of many fingerprints share one read transaction.
 */
#include "SqliteLibraryStore.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vellora {
namespace {

// The fingerprints table is keyed by (hash, doc) without a rowid, so a look-up by hash is a range
// scan of that key and a posting can be stored only once.
constexpr const char* kSchema = R"sql(
CREATE TABLE documents(
  id INTEGER PRIMARY KEY,
  source TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  sha256 BLOB NOT NULL,
  words INTEGER NOT NULL,
  added INTEGER NOT NULL,
  text BLOB NOT NULL
);
CREATE TABLE fingerprints(
  hash INTEGER NOT NULL,
  doc INTEGER NOT NULL,
  PRIMARY KEY(hash, doc)
) WITHOUT ROWID;
)sql";

// SQLite integers are signed; fingerprints keep their bits.
std::int64_t ToSql(std::uint64_t value) {
  // The bits are kept, not the value: 0xFFFFFFFFFFFFFFFF is stored as -1 and FromSql(-1) gives it
  // back. SQL orders these values as signed numbers, so hashes with the top bit set sort first.
  return std::bit_cast<std::int64_t>(value);
}
std::uint64_t FromSql(std::int64_t value) {
  return std::bit_cast<std::uint64_t>(value);
}

std::string PathText(const std::filesystem::path& file) {
  return "\"" + file.string() + "\"";
}

}  // namespace

struct SqliteLibraryStore::Statements {
  explicit Statements(SqliteDatabase& db)
      : insertDocument(db,
                       "INSERT INTO documents(source, title, sha256, words, added, text) "
                       "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(source) DO NOTHING"),
        idBySource(db, "SELECT id FROM documents WHERE source = ?"),
        insertFingerprint(db, "INSERT OR IGNORE INTO fingerprints(hash, doc) VALUES(?, ?)"),
        deleteDocument(db, "DELETE FROM documents WHERE id = ?"),
        deleteFingerprint(db, "DELETE FROM fingerprints WHERE hash = ? AND doc = ?"),
        listDocuments(db,
                      "SELECT id, source, title, sha256, words, added FROM documents ORDER BY id"),
        oneDocument(db,
                    "SELECT id, source, title, sha256, words, added FROM documents WHERE id = ?"),
        text(db, "SELECT text FROM documents WHERE id = ?"),
        docsWithHash(db, "SELECT doc FROM fingerprints WHERE hash = ?"),
        countWithHash(db, "SELECT count(*) FROM fingerprints WHERE hash = ?"),
        allFingerprints(db, "SELECT hash, doc FROM fingerprints ORDER BY hash, doc") {}

  SqliteStatement insertDocument;
  SqliteStatement idBySource;
  SqliteStatement insertFingerprint;
  SqliteStatement deleteDocument;
  SqliteStatement deleteFingerprint;
  SqliteStatement listDocuments;
  SqliteStatement oneDocument;
  SqliteStatement text;
  SqliteStatement docsWithHash;
  SqliteStatement countWithHash;
  SqliteStatement allFingerprints;
};

namespace {

// The error_code form of status reports a missing file as not_found instead of throwing. The
// MustExist test comes before opening because the database is always opened read-write-create,
// which would create the file.
SqliteDatabase OpenDatabase(const std::filesystem::path& file, LibraryOpen open) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    throw LibraryError("library " + PathText(file) + ": it is a folder, not a library file");
  }
  if (open == LibraryOpen::MustExist && !std::filesystem::exists(status)) {
    throw LibraryError("library " + PathText(file) +
                       ": no such file (add documents to create the library)");
  }
  return SqliteDatabase(file, OpenMode::ReadWriteCreate);
}

// Columns are read in the order listDocuments and oneDocument select them. At most the array's
// size is copied from the digest, so a blob of another length cannot overrun it.
StoredDocument ReadDocument(const SqliteStatement& row) {
  StoredDocument d;
  d.Id = row.Int(0);
  d.Source = row.Text(1);
  d.Title = row.Text(2);
  const auto digest = row.Blob(3);
  std::memcpy(d.Sha256.data(), digest.data(), std::min(digest.size(), d.Sha256.size()));
  d.Words = row.Int(4);
  d.AddedMs = row.Int(5);
  return d;
}

}  // namespace

SqliteLibraryStore::SqliteLibraryStore(const std::filesystem::path& file, LibraryOpen open,
                                       const StoreProgress& upgrade, std::int64_t readsVersion)
    : db_(OpenDatabase(file, open)) {
  CheckOrCreateSchema(readsVersion);
  // The statements are prepared only after the schema check, because the tables they name must
  // already exist.
  statements_ = std::make_unique<Statements>(db_);
  ContinueUpgrade(upgrade);
}

SqliteLibraryStore::~SqliteLibraryStore() = default;

void SqliteLibraryStore::CheckOrCreateSchema(std::int64_t readsVersion) {
  // These reads come before anything is written, so a file that is refused stays untouched.
  const std::int64_t applicationId = db_.QueryInt("PRAGMA application_id");
  const std::int64_t version = db_.QueryInt("PRAGMA user_version");
  const std::int64_t tables = db_.QueryInt("SELECT count(*) FROM sqlite_master");
  // All three values are zero only in a fresh, empty database file.
  if (applicationId == 0 && version == 0 && tables == 0) {
    // The journal mode is set here, before the transaction starts, because SQLite cannot switch to
    // WAL inside a transaction.
    db_.Execute("PRAGMA journal_mode = WAL");
    SqliteTransaction transaction(db_);
    // A second process may have created the schema while this one waited for the lock.
    if (db_.QueryInt("SELECT count(*) FROM sqlite_master") == 0) {
      db_.Execute(kSchema);
      db_.Execute("PRAGMA application_id = " + std::to_string(kLibraryApplicationId));
      db_.Execute("PRAGMA user_version = " + std::to_string(readsVersion));
    }
    transaction.Commit();
  } else if (applicationId != kLibraryApplicationId) {
    throw LibraryError("library " + PathText(db_.File()) +
                       ": it is a database of another program, not a library");
  } else if (version > readsVersion) {
    throw LibraryError("library " + PathText(db_.File()) + ": it was made by a newer version (" +
                       std::to_string(version) + ") than this program reads (" +
                       std::to_string(readsVersion) + "); it was left unchanged");
  } else if (version < 1) {
    throw LibraryError("library " + PathText(db_.File()) + ": unknown library version " +
                       std::to_string(version));
  } else if (version < readsVersion) {
    // The new version number goes in first, with the mark of an unfinished upgrade, in one
    // transaction: from then on older clients refuse the file, and a stopped upgrade resumes.
    SqliteTransaction transaction(db_);
    // The version is read again inside the transaction because another process may have upgraded
    // the file while this one waited. The INSERT ... WHERE NOT EXISTS keeps a single row, so the
    // mark left by a stopped upgrade survives.
    if (db_.QueryInt("PRAGMA user_version") < readsVersion) {
      db_.Execute(
          "CREATE TABLE IF NOT EXISTS fingerprint_upgrade(next INTEGER NOT NULL);"
          "INSERT INTO fingerprint_upgrade(next) SELECT 0 WHERE NOT EXISTS "
          "(SELECT 1 FROM fingerprint_upgrade)");
      db_.Execute("PRAGMA user_version = " + std::to_string(readsVersion));
    }
    transaction.Commit();
  }
  SqliteStatement mode(db_, "PRAGMA journal_mode = WAL");
  if (!mode.Step() || mode.Text(0) != "wal") {
    throw LibraryError("library " + PathText(db_.File()) +
                       ": cannot switch it to write-ahead logging (is the folder read-only?)");
  }
  // With write-ahead logging, NORMAL keeps every committed transaction across a crash of the
  // program; only a power failure may undo the last ones.
  db_.Execute("PRAGMA synchronous = NORMAL");
  // The fingerprint index is written at random places: a large page cache keeps it in memory.
  db_.Execute("PRAGMA cache_size = -131072");
  // This allows up to 1 GiB (2^30 bytes) of the file to be memory-mapped.
  db_.Execute("PRAGMA mmap_size = 1073741824");
}

std::string SqliteLibraryStore::Name() const {
  return "library " + PathText(db_.File());
}

// Removals run before additions, and everything is in one transaction, so an exception leaves the
// file as it was. A removal deletes only the postings listed in its Fingerprints, then the
// document row.
std::vector<AppliedAddition> SqliteLibraryStore::Apply(const StoreBatch& batch) {
  std::vector<AppliedAddition> ids;
  ids.reserve(batch.Additions.size());
  SqliteTransaction transaction(db_);
  Statements& s = *statements_;
  for (const RemovedDocument& removal : batch.Removals) {
    for (const std::uint64_t hash : removal.Fingerprints) {
      s.deleteFingerprint.Bind(1, ToSql(hash)).Bind(2, removal.Id).Run();
    }
    s.deleteDocument.Bind(1, removal.Id).Run();
  }
  std::vector<std::pair<std::int64_t, DocumentId>> rows;
  for (const NewDocument& doc : batch.Additions) {
    s.insertDocument.Bind(1, doc.Meta.Source)
        .Bind(2, doc.Meta.Title)
        .BindBlob(3, doc.Meta.Sha256)
        .Bind(4, doc.Meta.Words)
        .Bind(5, doc.Meta.AddedMs)
        .BindBlob(6, doc.CompressedText)
        .Run();
    // The insert ends with ON CONFLICT(source) DO NOTHING, so a source that is already stored
    // changes no row. Such an addition is reported with its existing id, or with 0 if no row is
    // found, and the flag set to false.
    if (db_.Changes() == 0) {
      // Another process added the same source since this batch was prepared: it is stored once,
      // as that process stored it.
      s.idBySource.Bind(1, doc.Meta.Source);
      ids.push_back({s.idBySource.Step() ? s.idBySource.Int(0) : 0, false});
      s.idBySource.Reset();
      continue;
    }
    const DocumentId id = db_.LastInsertId();
    ids.push_back({id, true});
    // Postings are gathered here rather than inserted one by one, so that they can be sorted
    // first.
    for (const std::uint64_t hash : doc.Fingerprints) rows.emplace_back(ToSql(hash), id);
  }
  // In key order the inserts walk the index once instead of jumping about it.
  std::sort(rows.begin(), rows.end());
  // INSERT OR IGNORE turns a hash listed twice for the same document into a single row.
  for (const auto& [hash, id] : rows) s.insertFingerprint.Bind(1, hash).Bind(2, id).Run();
  transaction.Commit();
  return ids;
}

std::vector<StoredDocument> SqliteLibraryStore::Documents() {
  std::vector<StoredDocument> docs;
  SqliteStatement& list = statements_->listDocuments;
  while (list.Step()) docs.push_back(ReadDocument(list));
  // Resetting after the last row rewinds the statement for the next call.
  list.Reset();
  return docs;
}

std::optional<StoredDocument> SqliteLibraryStore::Document(DocumentId id) {
  SqliteStatement& one = statements_->oneDocument;
  one.Bind(1, id);
  std::optional<StoredDocument> doc;
  if (one.Step()) doc = ReadDocument(one);
  one.Reset();
  return doc;
}

std::vector<unsigned char> SqliteLibraryStore::CompressedText(DocumentId id) {
  SqliteStatement& text = statements_->text;
  text.Bind(1, id);
  std::vector<unsigned char> bytes;
  if (text.Step()) {
    const auto blob = text.Blob(0);
    bytes.assign(blob.begin(), blob.end());
  }
  text.Reset();
  return bytes;
}

std::vector<DocumentId> SqliteLibraryStore::DocumentsWithAny(
    std::span<const std::uint64_t> fingerprints) {
  std::vector<DocumentId> docs;
  SqliteStatement& query = statements_->docsWithHash;
  // One read transaction for all look-ups: a consistent snapshot, and no lock taken per look-up.
  db_.Execute("BEGIN");
  try {
    for (const std::uint64_t hash : fingerprints) {
      query.Bind(1, ToSql(hash));
      while (query.Step()) docs.push_back(query.Int(0));
      query.Reset();
    }
  } catch (...) {
    query.Reset();
    db_.Execute("ROLLBACK");
    throw;
  }
  db_.Execute("COMMIT");
  // A document that holds several of the fingerprints is found once for each of them. For example,
  // hashes a and b both in document 7 give [7, 7], which becomes [7].
  std::sort(docs.begin(), docs.end());
  docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
  return docs;
}

std::vector<std::int64_t> SqliteLibraryStore::DocumentCounts(
    std::span<const std::uint64_t> fingerprints) {
  std::vector<std::int64_t> counts;
  counts.reserve(fingerprints.size());
  SqliteStatement& query = statements_->countWithHash;
  db_.Execute("BEGIN");
  try {
    for (const std::uint64_t hash : fingerprints) {
      query.Bind(1, ToSql(hash));
      // count(*) always returns one row, so counts[i] belongs to fingerprints[i].
      counts.push_back(query.Step() ? query.Int(0) : 0);
      query.Reset();
    }
  } catch (...) {
    query.Reset();
    db_.Execute("ROLLBACK");
    throw;
  }
  db_.Execute("COMMIT");
  return counts;
}

// Rows arrive ordered by hash and then by doc, so equal hashes are adjacent and each group is
// collected in one pass. For example, rows (5,1), (5,3), (9,2) give visit(5, [1,3]), and hash 9 is
// skipped because only one document holds it.
void SqliteLibraryStore::ForEachSharedFingerprint(
    const std::function<void(std::uint64_t, std::span<const DocumentId>)>& visit) {
  SqliteStatement& all = statements_->allFingerprints;
  std::vector<DocumentId> group;
  std::uint64_t current = 0;
  const auto flush = [&] {
    if (group.size() >= 2) visit(current, group);
    group.clear();
  };
  try {
    while (all.Step()) {
      const std::uint64_t hash = FromSql(all.Int(0));
      if (!group.empty() && hash != current) flush();
      current = hash;
      group.push_back(all.Int(1));
    }
  } catch (...) {
    all.Reset();
    throw;
  }
  all.Reset();
  // The last group has no following hash to flush it inside the loop, so it is flushed here.
  flush();
}

}  // namespace vellora
