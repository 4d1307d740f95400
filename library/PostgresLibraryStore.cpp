#include "PostgresLibraryStore.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "PgConnection.h"

namespace vellora {
namespace {

// Postings go to a coordinator in statements of this many rows; it sends them on to the shards
// in groups of the foreign servers' batch_size.
constexpr std::size_t kPostingsPerStatement = 100'000;
// Texts read per request: about 3.3 KB each for a document of 1,000 words.
constexpr std::size_t kTextsPerRequest = 1'000;
// Rows of shared fingerprints read per round trip.
constexpr int kGroupRows = 20'000;

// The server's integers are signed; fingerprints keep their bits.
std::int64_t ToSql(std::uint64_t value) {
  return std::bit_cast<std::int64_t>(value);
}

// The key of the lock that makes two clients adding the same source take turns: FNV-1a over the
// collection and the source.
std::int64_t SourceLockKey(const std::string& collection, const std::string& source) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  mix(collection);
  mix(std::string_view("\0", 1));
  mix(source);
  return ToSql(hash);
}

Sha256Digest DigestFromHex(const std::string& hex) {
  Sha256Digest digest{};
  const auto nibble = [](char c) {
    return c >= 'a' ? c - 'a' + 10 : (c >= 'A' ? c - 'A' + 10 : c - '0');
  };
  for (std::size_t i = 0; i < digest.size() && 2 * i + 1 < hex.size(); ++i) {
    digest[i] = static_cast<unsigned char>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
  }
  return digest;
}

constexpr const char* kDocumentColumns =
    "id, source, title, encode(sha256, 'hex'), words, added, collection FROM documents";

StoredDocument ReadDocument(const PgResult& rows, int row) {
  StoredDocument d;
  d.Id = rows.Int(row, 0);
  d.Source = rows.Text(row, 1);
  d.Title = rows.Text(row, 2);
  d.Sha256 = DigestFromHex(rows.Text(row, 3));
  d.Words = rows.Int(row, 4);
  d.AddedMs = rows.Int(row, 5);
  d.Collection = rows.Text(row, 6);
  return d;
}

std::string_view AsBytes(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<DocumentId> ParseIdArray(const std::string& text) {
  std::vector<DocumentId> ids;
  DocumentId value = 0;
  bool inNumber = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      ids.push_back(value);
      value = 0;
      inNumber = false;
    }
  }
  if (inNumber) ids.push_back(value);
  return ids;
}

}  // namespace

PostgresLibraryStore::PostgresLibraryStore(const std::string& conninfo, CollectionScope scope,
                                           const StoreProgress& upgrade, std::int64_t readsVersion)
    : db_(std::make_unique<PgConnection>(conninfo)), scope_(std::move(scope)) {
  if (!scope_.All && scope_.Names.empty()) scope_.Names.push_back(kDefaultCollection);
  CheckSchema(readsVersion);
  // With the postings spread over servers by hash, the grouping of pairs runs on each server.
  db_->Execute("SET enable_partitionwise_aggregate = on", "setting up the session");
  ContinueUpgrade(upgrade);
}

PostgresLibraryStore::~PostgresLibraryStore() = default;

std::string PostgresLibraryStore::Name() const {
  return "library server \"" + db_->ServerName() + "\"";
}

void PostgresLibraryStore::CheckSchema(std::int64_t readsVersion) {
  // Only reads here: a database that is refused is left exactly as it was.
  const PgResult found = db_->Query(
      "SELECT to_regclass('library_meta') IS NOT NULL, "
      "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'f', 'v', 'm'))",
      {}, "reading its tables");
  if (found.Text(0, 0) != "t") {
    if (found.Int(0, 1) == 0) {
      throw LibraryError(Name() +
                         ": the database holds no library yet (run \"vellora-library init\" to "
                         "create one)");
    }
    throw LibraryError(Name() +
                       ": it is not a Vellora library (its tables belong to another "
                       "program)");
  }
  const PgResult meta = db_->Query("SELECT application, schema_version FROM library_meta", {},
                                   "reading the library version");
  if (meta.Rows() != 1 || meta.Text(0, 0) != kServerLibraryApplication) {
    throw LibraryError(Name() +
                       ": it is not a Vellora library (library_meta names another "
                       "program)");
  }
  const std::int64_t version = meta.Int(0, 1);
  if (version > readsVersion) {
    throw LibraryError(Name() + ": it was made by a newer version (" + std::to_string(version) +
                       ") than this program reads (" + std::to_string(readsVersion) +
                       "); it was left unchanged");
  }
  if (version < 1) {
    throw LibraryError(Name() + ": unknown library version " + std::to_string(version));
  }
  const PgResult layout =
      db_->Query("SELECT role, shards FROM library_meta", {}, "reading the library version");
  if (layout.Text(0, 0) == "shard") {
    throw LibraryError(Name() +
                       ": it is one shard of a library spread over several servers; open the "
                       "library through its coordinator");
  }
  shards_ = static_cast<int>(layout.Int(0, 1));
  if (version < readsVersion) StartUpgrade(readsVersion);
}

std::vector<AppliedAddition> PostgresLibraryStore::Apply(const StoreBatch& batch) {
  PgConnection& db = *db_;
  std::vector<AppliedAddition> ids;
  try {
    PgTransaction transaction(db);
    for (const RemovedDocument& removal : batch.Removals) {
      std::vector<std::int64_t> hashes;
      for (const std::uint64_t hash : removal.Fingerprints) hashes.push_back(ToSql(hash));
      db.Query("DELETE FROM fingerprints WHERE hash = ANY($1::bigint[]) AND doc = $2",
               {PgParam::IntArray(hashes), PgParam::Int(removal.Id)}, "removing documents");
      db.Query("DELETE FROM documents WHERE id = $1", {PgParam::Int(removal.Id)},
               "removing documents");
    }
    if (!batch.Additions.empty()) {
      if (scope_.All || scope_.Names.size() != 1) {
        throw LibraryError(Name() + ": documents are added to one collection at a time");
      }
      const std::string& collection = scope_.Names.front();
      // Two clients adding the same source take turns on its lock; the second finds the first's
      // document committed and keeps it. Locks are taken in key order, so no two clients wait
      // on each other.
      std::vector<std::int64_t> keys;
      std::vector<std::string> sources;
      for (const NewDocument& doc : batch.Additions) {
        keys.push_back(SourceLockKey(collection, doc.Meta.Source));
        sources.push_back(doc.Meta.Source);
      }
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      db.Query("SELECT count(pg_advisory_xact_lock(k)) FROM unnest($1::bigint[]) AS k",
               {PgParam::IntArray(keys)}, "adding documents");
      std::map<std::string, DocumentId> existing;
      const PgResult stored = db.Query(
          "SELECT source, id FROM documents WHERE collection = $1 AND source = ANY($2::text[])",
          {PgParam::Text(collection), PgParam::TextArray(sources)}, "adding documents");
      for (int row = 0; row < stored.Rows(); ++row) {
        existing[stored.Text(row, 0)] = stored.Int(row, 1);
      }
      const PgResult fresh = db.Query(
          "SELECT nextval('document_ids') FROM generate_series(1, $1)",
          {PgParam::Int(static_cast<std::int64_t>(batch.Additions.size()))}, "adding documents");
      PgCopyRows documents;
      std::vector<std::pair<std::int64_t, DocumentId>> postings;
      for (std::size_t i = 0; i < batch.Additions.size(); ++i) {
        const NewDocument& doc = batch.Additions[i];
        const auto [it, added] =
            existing.emplace(doc.Meta.Source, fresh.Int(static_cast<int>(i), 0));
        ids.push_back({it->second, added});
        if (!added) continue;
        documents.StartRow(8);
        documents.Int(it->second);
        documents.Bytes(collection);
        documents.Bytes(doc.Meta.Source);
        documents.Bytes(doc.Meta.Title);
        documents.Bytes(AsBytes(doc.Meta.Sha256));
        documents.Int(doc.Meta.Words);
        documents.Int(doc.Meta.AddedMs);
        documents.Bytes(AsBytes(doc.CompressedText));
        for (const std::uint64_t hash : doc.Fingerprints)
          postings.emplace_back(ToSql(hash), it->second);
      }
      if (documents.Rows() > 0) {
        db.CopyIn(
            "COPY documents(id, collection, source, title, sha256, words, added, text) FROM "
            "STDIN (FORMAT binary)",
            std::move(documents), "adding documents");
      }
      WritePostings(std::move(postings));
    }
    transaction.Commit();
  } catch (const PgError& e) {
    if (e.SqlState() == "42501") {
      throw LibraryError(Name() + ": the role \"" + db.User() +
                         "\" may read and check this library but not add to it or remove from "
                         "it (" +
                         e.Detail() + ")");
    }
    throw;
  }
  return ids;
}

void PostgresLibraryStore::WritePostings(
    std::vector<std::pair<std::int64_t, DocumentId>> postings) {
  // In key order the inserts walk the index once instead of jumping about it.
  std::sort(postings.begin(), postings.end());
  postingsAdded_ += postings.size();
  if (shards_ == 0) {
    // On one server, COPY in binary: the cheapest way in for the server.
    PgCopyRows rows;
    for (const auto& [hash, doc] : postings) {
      rows.StartRow(2);
      rows.Int(hash);
      rows.Int(doc);
    }
    if (rows.Rows() > 0) {
      db_->CopyIn("COPY fingerprints(hash, doc) FROM STDIN (FORMAT binary)", std::move(rows),
                  "adding documents");
    }
    return;
  }
  // Through a coordinator, an INSERT: the foreign partitions take its rows in batches, where a
  // COPY would send every row to its shard on its own.
  for (std::size_t begin = 0; begin < postings.size(); begin += kPostingsPerStatement) {
    const std::size_t end = std::min(postings.size(), begin + kPostingsPerStatement);
    std::vector<std::int64_t> hashes, docs;
    for (std::size_t i = begin; i < end; ++i) {
      hashes.push_back(postings[i].first);
      docs.push_back(postings[i].second);
    }
    db_->Query(
        "INSERT INTO fingerprints(hash, doc) SELECT * FROM unnest($1::bigint[], $2::bigint[])",
        {PgParam::IntArray(hashes), PgParam::IntArray(docs)}, "adding documents");
  }
}

void PostgresLibraryStore::AfterAdding() {
  // A coordinator would analyse its foreign partitions by fetching every row from the shards;
  // the shards' own autovacuum keeps their statistics.
  if (postingsAdded_ == 0 || shards_ > 0) return;
  const PgResult table = db_->Query(
      "SELECT reltuples, pg_has_role(relowner, 'USAGE') FROM pg_class "
      "WHERE oid = 'fingerprints'::regclass",
      {}, "reading the table statistics");
  if (table.Rows() != 1 || table.Text(0, 1) != "t") return;
  const double counted = std::strtod(table.Text(0, 0).c_str(), nullptr);
  if (counted >= 0 && static_cast<double>(postingsAdded_) * 10 < counted) return;
  db_->Execute("ANALYZE documents, fingerprints", "updating the table statistics");
  postingsAdded_ = 0;
}

std::vector<StoredDocument> PostgresLibraryStore::Documents() {
  const PgResult rows =
      db_->Query(std::string("SELECT ") + kDocumentColumns +
                     " WHERE $1::boolean OR collection = ANY($2::text[]) ORDER BY id",
                 {PgParam::Text(scope_.All ? "true" : "false"), PgParam::TextArray(scope_.Names)},
                 "listing the documents");
  std::vector<StoredDocument> docs;
  docs.reserve(static_cast<std::size_t>(rows.Rows()));
  for (int row = 0; row < rows.Rows(); ++row) docs.push_back(ReadDocument(rows, row));
  return docs;
}

std::optional<StoredDocument> PostgresLibraryStore::Document(DocumentId id) {
  const PgResult rows = db_->Query(std::string("SELECT ") + kDocumentColumns + " WHERE id = $1",
                                   {PgParam::Int(id)}, "reading a document");
  if (rows.Rows() == 0) return std::nullopt;
  return ReadDocument(rows, 0);
}

std::vector<unsigned char> PostgresLibraryStore::CompressedText(DocumentId id) {
  const PgResult rows = db_->Query("SELECT text FROM documents WHERE id = $1", {PgParam::Int(id)},
                                   "reading a document", true);
  if (rows.Rows() == 0) return {};
  return rows.Bytes(0, 0);
}

std::vector<std::vector<unsigned char>> PostgresLibraryStore::CompressedTexts(
    std::span<const DocumentId> ids) {
  std::vector<std::vector<unsigned char>> texts(ids.size());
  for (std::size_t begin = 0; begin < ids.size(); begin += kTextsPerRequest) {
    const std::size_t end = std::min(ids.size(), begin + kTextsPerRequest);
    const std::vector<std::int64_t> wanted(ids.begin() + begin, ids.begin() + end);
    // Binary results: the ids come as 8 bytes in network order, the texts as they are.
    const PgResult rows = db_->Query("SELECT id, text FROM documents WHERE id = ANY($1::bigint[])",
                                     {PgParam::IntArray(wanted)}, "reading documents", true);
    std::map<DocumentId, int> rowOf;
    for (int row = 0; row < rows.Rows(); ++row) {
      std::uint64_t value = 0;
      for (const unsigned char byte : rows.Bytes(row, 0)) value = (value << 8) | byte;
      rowOf[static_cast<DocumentId>(value)] = row;
    }
    for (std::size_t i = begin; i < end; ++i) {
      const auto found = rowOf.find(ids[i]);
      if (found != rowOf.end()) texts[i] = rows.Bytes(found->second, 1);
    }
  }
  return texts;
}

std::vector<DocumentId> PostgresLibraryStore::DocumentsWithAny(
    std::span<const std::uint64_t> fingerprints) {
  std::vector<std::int64_t> hashes;
  hashes.reserve(fingerprints.size());
  for (const std::uint64_t hash : fingerprints) hashes.push_back(ToSql(hash));
  // One statement, so one snapshot and one round trip: a document is seen with all its postings
  // or not at all, and only documents of the collections in scope come back.
  //
  // On one server each fingerprint is looked up in the index on its own (the subquery is kept
  // apart by OFFSET 0, so the planner cannot turn it into a join). The plan then does not hang on
  // statistics: right after a large add, before the server has analysed the table, a plain
  // "hash = ANY(...)" is estimated to match most rows and read the whole table (0.6 s instead of
  // 11 ms at 4 million postings). Through a coordinator, one "hash = ANY(...)" per shard, sent to
  // all shards at once, costs fewer round trips than a look-up per fingerprint.
  const std::string holders =
      shards_ == 0 ? "SELECT f.doc FROM unnest($1::bigint[]) AS h(hash) CROSS JOIN LATERAL "
                     "(SELECT doc FROM fingerprints WHERE fingerprints.hash = h.hash OFFSET 0) AS f"
                   : "SELECT doc FROM fingerprints WHERE hash = ANY($1::bigint[])";
  // The holders are gathered first (an array the server computes once), then read from the
  // documents by id: through a coordinator, each shard is asked for its ids in one request.
  const PgResult found =
      db_->Query("SELECT id FROM documents WHERE id = ANY(ARRAY(" + holders +
                     ")) AND ($2::boolean OR collection = ANY($3::text[])) ORDER BY id",
                 {PgParam::IntArray(hashes), PgParam::Text(scope_.All ? "true" : "false"),
                  PgParam::TextArray(scope_.Names)},
                 "looking up fingerprints");
  std::vector<DocumentId> docs;
  docs.reserve(static_cast<std::size_t>(found.Rows()));
  for (int row = 0; row < found.Rows(); ++row) docs.push_back(found.Int(row, 0));
  return docs;
}

std::vector<std::int64_t> PostgresLibraryStore::DocumentCounts(
    std::span<const std::uint64_t> fingerprints) {
  std::vector<std::int64_t> hashes;
  hashes.reserve(fingerprints.size());
  for (const std::uint64_t hash : fingerprints) hashes.push_back(ToSql(hash));
  // One statement: the holders of each fingerprint counted where they are, the documents of the
  // collections in scope only. WITH ORDINALITY keeps the order asked for.
  const PgResult rows = db_->Query(
      "SELECT h.n, (SELECT count(*) FROM fingerprints f JOIN documents d ON d.id = f.doc "
      "WHERE f.hash = h.hash AND ($2::boolean OR d.collection = ANY($3::text[]))) "
      "FROM unnest($1::bigint[]) WITH ORDINALITY AS h(hash, n) ORDER BY h.n",
      {PgParam::IntArray(hashes), PgParam::Text(scope_.All ? "true" : "false"),
       PgParam::TextArray(scope_.Names)},
      "counting the holders of fingerprints");
  std::vector<std::int64_t> counts(fingerprints.size(), 0);
  for (int row = 0; row < rows.Rows(); ++row) {
    const std::int64_t n = rows.Int(row, 0);
    if (n >= 1 && static_cast<std::size_t>(n) <= counts.size()) {
      counts[static_cast<std::size_t>(n - 1)] = rows.Int(row, 1);
    }
  }
  return counts;
}

void PostgresLibraryStore::ForEachSharedFingerprint(
    const std::function<void(std::uint64_t, std::span<const DocumentId>)>& visit) {
  PgTransaction transaction(*db_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  // The whole result is read: a plan for the first rows (a cursor's default) walks the index and
  // visits the table in its order, row by row, where reading the table once and grouping it in
  // memory is many times faster.
  db_->Execute("SET LOCAL cursor_tuple_fraction = 1; SET LOCAL work_mem = '128MB'",
               "finding shared fingerprints");
  std::vector<PgParam> params;
  std::string filter;
  if (!scope_.All) {
    std::vector<std::int64_t> ids;
    for (const StoredDocument& doc : Documents()) ids.push_back(doc.Id);
    params.push_back(PgParam::IntArray(ids));
    filter = " WHERE doc = ANY($1::bigint[])";
  }
  // Grouped on the server (on each shard when the postings are spread by hash): only the groups
  // of two documents or more travel.
  db_->ForEachRowGroup("SELECT hash, array_agg(doc ORDER BY doc) FROM fingerprints" + filter +
                           " GROUP BY hash HAVING count(*) > 1",
                       params, kGroupRows, "finding shared fingerprints",
                       [&](const PgResult& rows) {
                         for (int row = 0; row < rows.Rows(); ++row) {
                           const std::vector<DocumentId> docs = ParseIdArray(rows.Text(row, 1));
                           visit(std::bit_cast<std::uint64_t>(rows.Int(row, 0)), docs);
                         }
                       });
  transaction.Commit();
}

}  // namespace vellora
