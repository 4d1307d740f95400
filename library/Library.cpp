/*
 * Opens libraries, builds source keys, reads stored texts and removes documents, all through the
 * owned LibraryStore. Text decompresses a document's stored bytes and decodes them from UTF-8.
 * Remove resolves each item to stored documents, first by id and then by source path. It then
 * hands the store a single batch that carries each chosen document's fingerprints, recomputed from
 * its stored text.
 */
#include "Library.h"

#include <algorithm>
#include <charconv>

#include "AddressArticles.h"
#include "Fingerprints.h"
#include "LibraryError.h"
#include "SqliteLibraryStore.h"
#include "TextCodec.h"
#include "UPlainText.h"

namespace vellora {

Library::Library(std::unique_ptr<LibraryStore> store) : store_(std::move(store)) {}

Library Library::OpenFile(const std::filesystem::path& file, bool create,
                          const StoreProgress& upgrade) {
  // The create flag picks between creating a missing file and requiring the file to exist; upgrade
  // receives progress if an older file is upgraded.
  return Library(std::make_unique<SqliteLibraryStore>(
      file, create ? LibraryOpen::CreateIfMissing : LibraryOpen::MustExist, upgrade));
}

std::string SourceKey(const std::filesystem::path& path) {
  // Each step falls back to its own input on error, so every path still yields a key.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  if (ec) canonical = absolute;
  std::string key = canonical.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

std::vector<StoredDocument> Library::Documents() {
  return store_->Documents();
}

std::u16string Library::Text(DocumentId id) {
  // The context string names the store and the id, so a decompression failure can be traced to a
  // document.
  return FromUtf8(DecompressText(store_->CompressedText(id),
                                 store_->Name() + ", document " + std::to_string(id)));
}

namespace {

std::optional<DocumentId> ParseId(const std::string& item) {
  DocumentId id = 0;
  const char* end = item.data() + item.size();
  const auto [ptr, ec] = std::from_chars(item.data(), end, id);
  // Only an item that parses completely as a number above 0 is an id; "", "12a", "0" and "-3" fall
  // through to path matching.
  if (item.empty() || ec != std::errc() || ptr != end || id <= 0) return std::nullopt;
  return id;
}

bool IsUnder(const std::string& source, const std::string& key) {
  // A source is under a key only at a separator: "/a/b" is under "/a", "/a/bc" is not, and with
  // key "/" every absolute source is under it.
  return source == key || (source.size() > key.size() && source.starts_with(key) &&
                           (key == "/" || source[key.size()] == '/'));
}

}  // namespace

RemoveReport Library::Remove(const std::vector<std::string>& idsOrPaths) {
  RemoveReport report;
  const std::vector<StoredDocument> documents = store_->Documents();
  std::vector<const StoredDocument*> chosen;
  for (const std::string& item : idsOrPaths) {
    std::size_t found = 0;
    const std::optional<DocumentId> id = ParseId(item);
    // A name made of digits is an id when such a document exists, a path otherwise.
    for (const StoredDocument& doc : documents) {
      if (id && doc.Id == *id) {
        chosen.push_back(&doc);
        ++found;
      }
    }
    if (found == 0) {
      // Page addresses are matched as written; other items go through SourceKey, so a relative
      // path matches the stored absolute sources.
      const std::string key = IsPageAddress(item) ? item : SourceKey(item);
      for (const StoredDocument& doc : documents) {
        if (IsUnder(doc.Source, key)) {
          chosen.push_back(&doc);
          ++found;
        }
      }
    }
    if (found == 0) {
      report.NotFound.push_back(id ? "no document with id " + item + " or from \"" + item + "\""
                                   : "no document from \"" + item + "\" in the library");
    }
  }
  // Sorting and deduplicating the pointers drops documents chosen by more than one item. The
  // pointers stay valid because documents is never changed.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  StoreBatch batch;
  for (const StoredDocument* doc : chosen) {
    // Fingerprints are recomputed from each document's stored text.
    batch.Removals.push_back(RemovedDocument{doc->Id, TextFingerprints(Text(doc->Id))});
    report.Removed.push_back(*doc);
  }
  // When nothing matched, the store is not called.
  if (!batch.Removals.empty()) store_->Apply(batch);
  return report;
}

}  // namespace vellora
