// A collection of documents that an article can be checked against, and whose documents can be
// checked against each other: add, remove, list, check and pairs over a LibraryStore.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonPhrases.h"
#include "LibraryStore.h"
#include "UMatchBlocks.h"

namespace vellora {

struct AddOptions {
  int BatchSize = 256;  // documents per transaction
  int Threads = 0;      // readers working in parallel; 0 means one per processor
};

// Called with the files handled so far and the files found.
using AddProgress = std::function<void(std::size_t done, std::size_t total)>;

struct AddFailure {
  std::string File;
  std::string Cause;  // a message for the user, naming the file
};

struct AddReport {
  std::size_t Added = 0;      // new documents
  std::size_t Replaced = 0;   // documents whose file changed since it was added
  std::size_t Unchanged = 0;  // same source and same text: nothing done
  std::vector<AddFailure> Failures;
  bool Cancelled = false;
};

struct RemoveReport {
  std::vector<StoredDocument> Removed;
  std::vector<std::string> NotFound;  // messages naming the id or path
};

// One passage shared by a library document (side 1) and the checked article or a second
// document (side 2): 0-based character offsets into each text (End just after the passage), its
// words on side 2, and whether it is left out as a common phrase.
struct LibraryPassage {
  std::int32_t Start1 = 0;
  std::int32_t End1 = 0;
  std::int32_t Start2 = 0;
  std::int32_t End2 = 0;
  std::int32_t Words = 0;
  bool Common = false;
};

// One library document that shares passages with the checked article. Article 2 of the
// comparison is the checked article, Article 1 the document.
struct CheckHit {
  StoredDocument Document;
  DuplicateShare ArticleShare;           // the share of the checked article found in the document
  DuplicateShare DocumentShare;          // the share of the document found in the article
  std::int32_t LongestPassage = 0;       // of the passages counted
  std::int32_t Blocks = 0;               // passages counted
  std::int32_t CommonWords = 0;          // words of the article in common passages only
  std::vector<LibraryPassage> Passages;  // in article order, counted and common
};

struct CheckReport {
  std::int64_t ArticleWords = 0;
  std::size_t Candidates = 0;  // documents compared exactly
  std::size_t Found = 0;       // documents that share counted passages, listed or not
  std::vector<CheckHit> Hits;  // most shared words of the article first; at most the top asked
  // The share of the article found in the library as a whole: words in a counted passage of
  // any document.
  DuplicateShare LibraryShare;
  // Words of the article inside common phrases, and how those were told: a fingerprint is
  // common when more than CommonThreshold documents of CommonOutOf hold it (INT64_MAX: off).
  std::int32_t CommonWords = 0;
  std::int64_t CommonThreshold = INT64_MAX;
  std::size_t CommonOutOf = 0;
  std::size_t CommonFingerprints = 0;  // of the article
  std::vector<CheckHit> CommonHits;    // documents that share common passages only
};

struct PairHit {
  StoredDocument First;  // the lower id
  StoredDocument Second;
  DuplicateShare FirstShare;             // the share of First found in Second
  DuplicateShare SecondShare;            // the share of Second found in First
  std::int32_t LongestPassage = 0;       // of the passages counted
  std::int32_t Blocks = 0;               // passages counted
  std::int32_t CommonBlocks = 0;         // passages left out as common
  std::vector<LibraryPassage> Passages;  // side 1 is First, side 2 Second
};

struct PairsReport {
  std::size_t Documents = 0;            // documents taking part
  std::vector<StoredDocument> Members;  // those documents, by id
  std::size_t Candidates = 0;           // pairs that shared a fingerprint that is not common
  std::vector<PairHit> Pairs;           // highest share first
  // A fingerprint held by more than CommonThreshold of the documents taking part is common
  // (INT64_MAX: the rule is off); pairs sharing only common passages are listed apart.
  std::int64_t CommonThreshold = INT64_MAX;
  std::size_t CommonFingerprints = 0;
  std::vector<PairHit> CommonPairs;
  bool Cancelled = false;  // stopped on request: the pairs found so far
};

struct PairsOptions {
  std::int32_t MinimumWords = 8;
  CommonPhraseRule Common;
  // Told the pairs compared so far and the pairs to compare.
  StoreProgress Progress;
  const std::atomic<bool>* Cancel = nullptr;
};

inline constexpr std::int32_t kDefaultMinimumWords = 8;

class Library {
 public:
  explicit Library(std::unique_ptr<LibraryStore> store);
  // The library in an SQLite file; `create` makes a new one when the file does not exist. A file
  // of an earlier version is upgraded first, telling `upgrade` how far it got.
  static Library OpenFile(const std::filesystem::path& file, bool create,
                          const StoreProgress& upgrade = {});

  // Files are added as they are; folders are searched recursively for article files; http and
  // https addresses are downloaded (on the calling thread, in Qt's event loop) and stored as the
  // page's readable text with the address as source. Each batch of documents is written in one
  // transaction. Unreadable files and failed downloads are listed with their cause.
  AddReport Add(const std::vector<std::filesystem::path>& paths, const AddOptions& options = {},
                const AddProgress& progress = {}, const std::atomic<bool>* cancel = nullptr);

  // Each item is a document id or the path of a file or folder whose documents are removed.
  RemoveReport Remove(const std::vector<std::string>& idsOrPaths);

  std::vector<StoredDocument> Documents();

  // The article's text as a pane holds it. Every document sharing a passage of at least
  // minimumWords words is found; at most `top` hits are returned (0 means all).
  // Passages made only of common phrases are listed apart and not counted (see `common`).
  CheckReport Check(std::u16string_view article, std::int32_t minimumWords = kDefaultMinimumWords,
                    std::size_t top = 0, const CommonPhraseRule& common = {});

  // Pairs among the documents from under the given files or folders (all when empty) that share
  // a passage of at least minimumWords words; at least kGuaranteeWords, as found by fingerprint.
  PairsReport Pairs(const std::vector<std::filesystem::path>& under,
                    std::int32_t minimumWords = kDefaultMinimumWords);
  // The same, with common phrases told by the documents taking part, progress and cancelling.
  PairsReport Pairs(const std::vector<std::filesystem::path>& under, const PairsOptions& options);

  // The stored text of a document, as it was added.
  std::u16string Text(DocumentId id);

  LibraryStore& Store() { return *store_; }

 private:
  std::unique_ptr<LibraryStore> store_;
};

// Absolute, normalised form of a path, as sources are stored.
std::string SourceKey(const std::filesystem::path& path);

}  // namespace vellora
