// The library store in one SQLite database file: WAL journal, a busy timeout for concurrent
// readers and writers, a schema version that refuses newer libraries untouched.
#pragma once

#include <filesystem>
#include <memory>

#include "LibraryStore.h"
#include "SqliteDatabase.h"

namespace vellora {

// 1: fingerprints over the article's own words; 2: over reading words. A library of version 1
// is upgraded when it is opened.
inline constexpr std::int64_t kLibrarySchemaVersion = 2;
// "VlLb": marks the file as a library, so that other SQLite databases are refused.
inline constexpr std::int64_t kLibraryApplicationId = 0x566C4C62;

enum class LibraryOpen { CreateIfMissing, MustExist };

class SqliteLibraryStore final : public LibraryStore {
 public:
  // Throws LibraryError naming the file: not a database, another program's database, a newer
  // library version, missing (with MustExist), or not writable. A library of an earlier version
  // is upgraded first, in batches of one transaction each (`upgrade` is told how far it got); an
  // upgrade that was stopped is taken up where it stopped. `readsVersion` is the newest version
  // this client reads: an older client is this one with an older number, refusing what it does
  // not know by the same rule.
  SqliteLibraryStore(const std::filesystem::path& file, LibraryOpen open,
                     const StoreProgress& upgrade = {},
                     std::int64_t readsVersion = kLibrarySchemaVersion);
  ~SqliteLibraryStore() override;

  std::string Name() const override;
  std::vector<AppliedAddition> Apply(const StoreBatch& batch) override;
  std::vector<StoredDocument> Documents() override;
  std::optional<StoredDocument> Document(DocumentId id) override;
  std::vector<unsigned char> CompressedText(DocumentId id) override;
  std::vector<DocumentId> DocumentsWithAny(std::span<const std::uint64_t> fingerprints) override;
  std::vector<std::int64_t> DocumentCounts(std::span<const std::uint64_t> fingerprints) override;
  void ForEachSharedFingerprint(
      const std::function<void(std::uint64_t, std::span<const DocumentId>)>& visit) override;

  SqliteDatabase& Database() { return db_; }

 private:
  void CheckOrCreateSchema(std::int64_t readsVersion);
  // Recomputes the fingerprints of the documents not yet upgraded
  // (library/SqliteLibraryUpgrade.cpp).
  void ContinueUpgrade(const StoreProgress& progress);
  struct Statements;

  SqliteDatabase db_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace vellora
