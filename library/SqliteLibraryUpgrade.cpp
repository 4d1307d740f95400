// Upgrading a library file of the first version: every document's fingerprints are taken again
// from its stored text, over reading words, a batch of documents per transaction. The mark of
// the last document done is written in the same transaction, so a killed upgrade loses at most
// the batch it was writing and the next opening goes on from the mark.
#include <bit>
#include <vector>

#include "Fingerprints.h"
#include "Parallel.h"
#include "SqliteLibraryStore.h"
#include "TextCodec.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Documents per transaction: about a second of work for documents of 1,000 words on one core.
constexpr int kUpgradeBatch = 64;

struct Recomputed {
  DocumentId Id = 0;
  std::vector<std::uint64_t> Earlier;  // what the first version stored
  std::vector<std::uint64_t> Now;
  bool Readable = false;
};

bool UpgradeUnfinished(SqliteDatabase& db) {
  return db.QueryInt(
             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
             "'fingerprint_upgrade'") > 0;
}

}  // namespace

void SqliteLibraryStore::ContinueUpgrade(const StoreProgress& progress) {
  if (!UpgradeUnfinished(db_)) return;
  const auto total = static_cast<std::size_t>(db_.QueryInt("SELECT count(*) FROM documents"));
  if (progress) progress(0, total);
  const int threads = WorkerThreads(0);
  for (;;) {
    SqliteTransaction transaction(db_);
    // Another process may have finished the upgrade, or gone further, while this one waited.
    if (!UpgradeUnfinished(db_)) {
      transaction.Commit();
      break;
    }
    const std::int64_t next = db_.QueryInt("SELECT next FROM fingerprint_upgrade");
    std::vector<Recomputed> batch;
    std::vector<std::vector<unsigned char>> texts;
    {
      SqliteStatement read(db_, "SELECT id, text FROM documents WHERE id > ? ORDER BY id LIMIT ?");
      read.Bind(1, next).Bind(2, std::int64_t{kUpgradeBatch});
      while (read.Step()) {
        batch.push_back({read.Int(0), {}, {}, false});
        const auto blob = read.Blob(1);
        texts.emplace_back(blob.begin(), blob.end());
      }
    }
    if (batch.empty()) {
      db_.Execute("DROP TABLE fingerprint_upgrade");
      transaction.Commit();
      break;
    }
    ParallelFor(batch.size(), threads, [&](std::size_t i, std::size_t) {
      try {
        const std::u16string text = FromUtf8(
            DecompressText(texts[i], Name() + ", document " + std::to_string(batch[i].Id)));
        batch[i].Earlier = FirstVersionFingerprints(text);
        batch[i].Now = TextFingerprints(text);
        batch[i].Readable = true;
      } catch (const LibraryError&) {
        // A damaged text keeps its document and its earlier postings; checking it names the
        // damage, as it did before.
      }
    });
    SqliteStatement remove(db_, "DELETE FROM fingerprints WHERE hash = ? AND doc = ?");
    SqliteStatement insert(db_, "INSERT OR IGNORE INTO fingerprints(hash, doc) VALUES(?, ?)");
    for (const Recomputed& doc : batch) {
      if (!doc.Readable) continue;
      for (const std::uint64_t hash : doc.Earlier)
        remove.Bind(1, std::bit_cast<std::int64_t>(hash)).Bind(2, doc.Id).Run();
      for (const std::uint64_t hash : doc.Now)
        insert.Bind(1, std::bit_cast<std::int64_t>(hash)).Bind(2, doc.Id).Run();
    }
    SqliteStatement mark(db_, "UPDATE fingerprint_upgrade SET next = ?");
    mark.Bind(1, batch.back().Id).Run();
    const auto done = static_cast<std::size_t>(db_.QueryInt(
        "SELECT count(*) FROM documents WHERE id <= " + std::to_string(batch.back().Id)));
    transaction.Commit();
    if (progress) progress(done, total);
  }
}

}  // namespace vellora
