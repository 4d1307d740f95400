// Upgrading a server library of the first version: every document's fingerprints are taken again
// from its stored text, over reading words, a batch of documents per transaction. The version
// number goes up first, with a one-row table marking the last document done, so older clients
// refuse the library from then on, and an upgrade that was stopped goes on from the mark the next
// time a login that may add to the library opens it.
#include <bit>
#include <vector>

#include "Fingerprints.h"
#include "Parallel.h"
#include "PgConnection.h"
#include "PostgresLibraryStore.h"
#include "TextCodec.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Documents per transaction.
constexpr int kUpgradeBatch = 64;
// Two clients starting the upgrade at once take turns on this lock; the second finds it begun.
constexpr std::int64_t kUpgradeLockKey = 0x566C4C62'75706772;

std::int64_t FromBigEndian(const std::vector<unsigned char>& bytes) {
  std::uint64_t value = 0;
  for (const unsigned char byte : bytes) value = (value << 8) | byte;
  return static_cast<std::int64_t>(value);
}

std::string MayNotUpgrade(const std::string& name, const std::string& user, const PgError& e) {
  return name +
         ": it was made by an earlier version and must be upgraded for this one by a login that "
         "may change its tables (its owner begins the upgrade; a login that may add to it can "
         "finish one); the role \"" +
         user + "\" may not (" + e.Detail() + ")";
}

}  // namespace

void PostgresLibraryStore::StartUpgrade(std::int64_t toVersion) {
  try {
    PgTransaction transaction(*db_);
    db_->Query("SELECT pg_advisory_xact_lock($1)", {PgParam::Int(kUpgradeLockKey)},
               "upgrading the library");
    const PgResult meta = db_->Query("SELECT schema_version FROM library_meta FOR UPDATE", {},
                                     "upgrading the library");
    if (meta.Int(0, 0) < toVersion) {
      db_->Execute(R"sql(
CREATE TABLE IF NOT EXISTS fingerprint_upgrade(next bigint NOT NULL, finished boolean NOT NULL);
INSERT INTO fingerprint_upgrade(next, finished)
  SELECT 0, false WHERE NOT EXISTS (SELECT FROM fingerprint_upgrade);
DO $$
BEGIN
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_checker') THEN
    GRANT SELECT ON fingerprint_upgrade TO vellora_checker;
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_writer') THEN
    GRANT SELECT, UPDATE ON fingerprint_upgrade TO vellora_writer;
  END IF;
END
$$;
)sql",
                   "upgrading the library");
      db_->Query("UPDATE library_meta SET schema_version = $1", {PgParam::Int(toVersion)},
                 "upgrading the library");
    }
    transaction.Commit();
  } catch (const PgError& e) {
    if (e.SqlState() == "42501") throw LibraryError(MayNotUpgrade(Name(), db_->User(), e));
    throw;
  }
}

void PostgresLibraryStore::ContinueUpgrade(const StoreProgress& progress) {
  const PgResult marked = db_->Query("SELECT to_regclass('fingerprint_upgrade') IS NOT NULL", {},
                                     "reading the library version");
  if (marked.Text(0, 0) != "t") return;
  if (db_->Query("SELECT finished FROM fingerprint_upgrade", {}, "reading the library version")
          .Text(0, 0) == "t") {
    return;
  }
  const auto total = static_cast<std::size_t>(
      db_->Query("SELECT count(*) FROM documents", {}, "upgrading the library").Int(0, 0));
  if (progress) progress(0, total);
  const int threads = WorkerThreads(0);
  try {
    for (;;) {
      PgTransaction transaction(*db_);
      // The row lock makes clients upgrading at once take the batches in turn.
      const PgResult mark = db_->Query("SELECT next, finished FROM fingerprint_upgrade FOR UPDATE",
                                       {}, "upgrading the library");
      if (mark.Text(0, 1) == "t") {
        transaction.Commit();
        break;
      }
      const PgResult rows =
          db_->Query("SELECT id, text FROM documents WHERE id > $1 ORDER BY id LIMIT $2",
                     {PgParam::Int(mark.Int(0, 0)), PgParam::Int(kUpgradeBatch)},
                     "upgrading the library", true);
      if (rows.Rows() == 0) {
        db_->Execute("UPDATE fingerprint_upgrade SET finished = true", "upgrading the library");
        transaction.Commit();
        break;
      }
      const auto count = static_cast<std::size_t>(rows.Rows());
      std::vector<DocumentId> ids(count);
      std::vector<std::vector<std::uint64_t>> earlier(count), now(count);
      std::vector<bool> readable(count, false);
      for (std::size_t i = 0; i < count; ++i) {
        ids[i] = FromBigEndian(rows.Bytes(static_cast<int>(i), 0));
      }
      ParallelFor(count, threads, [&](std::size_t i, std::size_t) {
        try {
          const std::u16string text = FromUtf8(DecompressText(
              rows.Bytes(static_cast<int>(i), 1), Name() + ", document " + std::to_string(ids[i])));
          earlier[i] = FirstVersionFingerprints(text);
          now[i] = TextFingerprints(text);
          readable[i] = true;
        } catch (const LibraryError&) {
          // A damaged text keeps its document and its earlier postings; checking it names the
          // damage, as it did before.
        }
      });
      std::vector<std::pair<std::int64_t, DocumentId>> postings;
      for (std::size_t i = 0; i < count; ++i) {
        if (!readable[i]) continue;
        std::vector<std::int64_t> hashes;
        for (const std::uint64_t hash : earlier[i])
          hashes.push_back(std::bit_cast<std::int64_t>(hash));
        db_->Query("DELETE FROM fingerprints WHERE hash = ANY($1::bigint[]) AND doc = $2",
                   {PgParam::IntArray(hashes), PgParam::Int(ids[i])}, "upgrading the library");
        for (const std::uint64_t hash : now[i])
          postings.emplace_back(std::bit_cast<std::int64_t>(hash), ids[i]);
      }
      WritePostings(std::move(postings));
      db_->Query("UPDATE fingerprint_upgrade SET next = $1", {PgParam::Int(ids.back())},
                 "upgrading the library");
      const auto done =
          static_cast<std::size_t>(db_->Query("SELECT count(*) FROM documents WHERE id <= $1",
                                              {PgParam::Int(ids.back())}, "upgrading the library")
                                       .Int(0, 0));
      transaction.Commit();
      if (progress) progress(done, total);
    }
  } catch (const PgError& e) {
    if (e.SqlState() == "42501") throw LibraryError(MayNotUpgrade(Name(), db_->User(), e));
    throw;
  }
}

}  // namespace vellora
