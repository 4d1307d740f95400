// What a library keeps, behind a small interface: documents with their compressed text, and an
// inverted index from fingerprint to document. The embedded database is one implementation; a
// shared PostgreSQL server (one or several) is the other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vellora {

using DocumentId = std::int64_t;
using Sha256Digest = std::array<unsigned char, 32>;

struct StoredDocument {
  DocumentId Id = 0;
  std::string Source;  // absolute path of the file it was read from, UTF-8
  std::string Title;   // the file name
  Sha256Digest Sha256{};
  std::int64_t Words = 0;
  std::int64_t AddedMs = 0;  // milliseconds since 1970-01-01 UTC
  std::string Collection;    // on a server, the collection holding it; empty in a library file
};

struct NewDocument {
  StoredDocument Meta;  // Id is assigned by the store
  std::vector<unsigned char> CompressedText;
  std::vector<std::uint64_t> Fingerprints;  // sorted, without repeats
};

struct RemovedDocument {
  DocumentId Id = 0;
  std::vector<std::uint64_t> Fingerprints;  // the ones it was stored with
};

// One unit of change, applied whole or not at all.
struct StoreBatch {
  std::vector<RemovedDocument> Removals;  // applied first, so a changed file can be re-added
  std::vector<NewDocument> Additions;
};

struct AppliedAddition {
  DocumentId Id = 0;   // the document's id
  bool Stored = true;  // false: another client stored the same source first; Id is its document
};

// Called with the documents handled so far and the documents in all, while a long task runs.
using StoreProgress = std::function<void(std::size_t done, std::size_t total)>;

class LibraryStore {
 public:
  virtual ~LibraryStore() = default;

  // How messages name the library: its file, or wherever else it lives.
  virtual std::string Name() const = 0;

  // Applies the batch in one transaction; returns what became of each addition, in order. An
  // addition whose source the library already holds (added meanwhile by another client) is not
  // stored again.
  virtual std::vector<AppliedAddition> Apply(const StoreBatch& batch) = 0;

  // Called once an add has written its batches. A store whose query plans rest on statistics
  // brings them up to date when the add grew the library much; the default does nothing.
  virtual void AfterAdding() {}

  virtual std::vector<StoredDocument> Documents() = 0;
  virtual std::optional<StoredDocument> Document(DocumentId id) = 0;
  virtual std::vector<unsigned char> CompressedText(DocumentId id) = 0;
  // The texts of several documents, in the order of `ids` (empty for an id not stored). A store
  // across a network fetches them in one request; the default asks for each in turn.
  virtual std::vector<std::vector<unsigned char>> CompressedTexts(std::span<const DocumentId> ids) {
    std::vector<std::vector<unsigned char>> texts;
    texts.reserve(ids.size());
    for (const DocumentId id : ids) texts.push_back(CompressedText(id));
    return texts;
  }

  // Every document holding at least one of the fingerprints, ascending, without repeats.
  virtual std::vector<DocumentId> DocumentsWithAny(std::span<const std::uint64_t> fingerprints) = 0;

  // How many documents (of the collections in scope) hold each fingerprint, in the order given.
  virtual std::vector<std::int64_t> DocumentCounts(std::span<const std::uint64_t> fingerprints) = 0;

  // Calls back once per fingerprint held by two documents or more, with those documents.
  virtual void ForEachSharedFingerprint(
      const std::function<void(std::uint64_t, std::span<const DocumentId>)>& visit) = 0;
};

}  // namespace vellora
