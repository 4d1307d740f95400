// The library store on a PostgreSQL server shared by a team: named collections in one database,
// every batch one transaction, the schema version in a one-row library_meta table. A library
// whose postings are spread over several servers is opened the same way, through its
// coordinator.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LibraryStore.h"

namespace vellora {

class PgConnection;

// 1: fingerprints over the article's own words; 2: over reading words. A library of version 1
// is upgraded when a login that may change it opens it.
inline constexpr std::int64_t kServerLibrarySchemaVersion = 2;
// What library_meta.application holds in a Vellora library, so other databases are refused.
inline constexpr const char* kServerLibraryApplication = "vellora-library";
inline constexpr const char* kDefaultCollection = "default";

// The collections of a server library that a store reads, and the one it adds to.
struct CollectionScope {
  std::vector<std::string> Names{kDefaultCollection};  // ignored when All
  bool All = false;
};

class PostgresLibraryStore final : public LibraryStore {
 public:
  // `conninfo` is a libpq URI or key=value string. Throws LibraryError naming the server: it
  // cannot be reached or refuses the login, the database is empty (run init), it belongs to
  // another program, it holds a newer library version, or it is one shard of a library. A
  // library of an earlier version is upgraded first, in batches of one transaction each
  // (`upgrade` is told how far it got), and a stopped upgrade is taken up where it stopped;
  // `readsVersion` is the newest version this client reads (an older client is this one with
  // an older number, refusing what it does not know by the same rule).
  PostgresLibraryStore(const std::string& conninfo, CollectionScope scope,
                       const StoreProgress& upgrade = {},
                       std::int64_t readsVersion = kServerLibrarySchemaVersion);
  ~PostgresLibraryStore() override;

  std::string Name() const override;
  // Adds to the one collection in scope. A document whose source the collection already holds
  // (added by another client since the batch was prepared) is kept as it is, stored once.
  std::vector<AppliedAddition> Apply(const StoreBatch& batch) override;
  // Analyses the tables after an add that grew the postings by a tenth or more, when this
  // login owns them (only an owner may); the server's own autovacuum does it later otherwise.
  void AfterAdding() override;
  std::vector<StoredDocument> Documents() override;
  std::optional<StoredDocument> Document(DocumentId id) override;
  std::vector<unsigned char> CompressedText(DocumentId id) override;
  std::vector<std::vector<unsigned char>> CompressedTexts(std::span<const DocumentId> ids) override;
  std::vector<DocumentId> DocumentsWithAny(std::span<const std::uint64_t> fingerprints) override;
  std::vector<std::int64_t> DocumentCounts(std::span<const std::uint64_t> fingerprints) override;
  void ForEachSharedFingerprint(
      const std::function<void(std::uint64_t, std::span<const DocumentId>)>& visit) override;

  // Servers holding the postings besides this one (0 for a library on one server).
  int Shards() const { return shards_; }

 private:
  void CheckSchema(std::int64_t readsVersion);
  // The upgrade of an earlier version's fingerprints (library/PostgresLibraryUpgrade.cpp).
  void StartUpgrade(std::int64_t toVersion);
  void ContinueUpgrade(const StoreProgress& progress);
  void WritePostings(std::vector<std::pair<std::int64_t, DocumentId>> postings);

  std::unique_ptr<PgConnection> db_;
  CollectionScope scope_;
  int shards_ = 0;
  std::size_t postingsAdded_ = 0;  // by this client, since the last analysis
};

}  // namespace vellora
