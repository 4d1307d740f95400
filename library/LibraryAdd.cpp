// Adding files and pages: pages are downloaded first, on the calling thread whose event loop the
// downloads wait in; then a batch is read and fingerprinted in parallel while the previous batch
// is written.
#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <optional>

#include "AddressArticles.h"
#include "Article.h"
#include "ArticleFiles.h"
#include "DocumentImport.h"
#include "Fingerprints.h"
#include "Library.h"
#include "LibraryError.h"
#include "Parallel.h"
#include "TextCodec.h"
#include "UPlainText.h"
#include "USegment.h"

namespace vellora {
namespace {

// The id and content digest of a document already stored under a source, looked up by source so
// that a file added again can be recognised as unchanged or as a replacement.
struct Existing {
  DocumentId Id = 0;
  Sha256Digest Sha256{};
};

// The outcome of preparing one item away from the writing loop. Failed carries Cause, Unchanged
// carries nothing, and Ready carries the document to store plus, when the source was stored
// before, the id it replaces. The default state is Failed, so the reset in the catch block reads
// as a failure.
struct PreparedFile {
  enum class Kind { Failed, Unchanged, Ready } State = Kind::Failed;
  std::string Cause;
  NewDocument Document;
  std::optional<DocumentId> Replaces;
};

// A file to read, or a page already downloaded.
struct SourceItem {
  std::string Source;
  std::string Title;
  std::optional<std::u16string> Text;  // set for a page
};

// Imports the file unless the item already holds downloaded page text, then normalises it and
// digests its UTF-8 form. A digest equal to the stored one gives Unchanged. Any exception becomes
// Failed, with a message naming the source.
PreparedFile PrepareFile(const SourceItem& item, const std::optional<Existing>& existing,
                         std::int64_t nowMs) {
  const std::string& source = item.Source;
  PreparedFile prepared;
  try {
    std::u16string read;
    if (!item.Text) {
      ImportResult imported = ImportDocument(source);
      if (!imported.Ok()) {
        prepared.Cause = imported.Message;
        return prepared;
      }
      read = std::move(imported.Value.Text);
    }
    // The digest covers the normalised text, so two reads that differ only in what
    // NormalizedArticleText changes count as unchanged.
    const std::string utf8 = ToUtf8(NormalizedArticleText(item.Text ? *item.Text : read));
    const Sha256Digest digest = Sha256Of(utf8);
    // A source with no stored document always goes on to be prepared; only an equal digest stops
    // early.
    if (existing && existing->Sha256 == digest) {
      prepared.State = PreparedFile::Kind::Unchanged;
      return prepared;
    }
    // The words are taken from the stored form of the text, so that the fingerprints can be
    // computed again from what is stored.
    const Article article = MakeArticle(FromUtf8(utf8));
    if (article.Spans.Words.Count() == 0 || TrimControlAndSpace(article.Text).empty()) {
      // A document without words could never share a passage; storing it would only count it.
      prepared.Cause = "skipped \"" + source + "\": it is empty (it holds no words)";
      return prepared;
    }
    NewDocument& doc = prepared.Document;
    doc.Fingerprints = ArticleFingerprints(article);
    doc.CompressedText = CompressText(utf8);
    doc.Meta.Source = source;
    doc.Meta.Title = item.Title;
    doc.Meta.Sha256 = digest;
    doc.Meta.Words = article.Spans.Words.Count();
    doc.Meta.AddedMs = nowMs;
    if (existing) prepared.Replaces = existing->Id;
    prepared.State = PreparedFile::Kind::Ready;
  } catch (const std::exception& e) {
    // Resetting drops any Document or Replaces already filled before the throw, so they cannot
    // ride along with a Failed result.
    prepared = PreparedFile{};
    prepared.Cause = "cannot add \"" + source + "\": " + e.what();
  }
  return prepared;
}

// Wall-clock milliseconds since the system clock's epoch.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Splits the paths into files and page addresses, lists the files, then downloads the pages one by
// one. It then prepares the items in batches on a background task while the previous batch is
// written.
AddReport Library::Add(const std::vector<std::filesystem::path>& paths, const AddOptions& options,
                       const AddProgress& progress, const std::atomic<bool>* cancel) {
  AddReport report;
  std::vector<std::filesystem::path> filePaths;
  std::vector<std::string> addresses;
  for (const std::filesystem::path& path : paths) {
    const std::string text = path.string();
    // Page addresses are deduplicated by exact text; file paths are passed on as given to
    // ListArticleFiles.
    if (!IsPageAddress(text)) {
      filePaths.push_back(path);
    } else if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(text);
    }
  }
  FileListing listing = ListArticleFiles(filePaths);
  for (auto& [file, cause] : listing.Failures) report.Failures.push_back({file, cause});
  std::vector<SourceItem> items;
  for (const std::filesystem::path& file : listing.Files) {
    items.push_back({file.string(), file.filename().string(), std::nullopt});
  }
  for (const std::string& address : addresses) {
    // Cancelling during downloads returns at once, before anything is written.
    if (cancel && cancel->load()) {
      report.Cancelled = true;
      return report;
    }
    ReadOutcome<std::u16string> page = DownloadArticle(address);
    if (!page.Ok()) {
      report.Failures.push_back({address, page.Message});
    } else {
      items.push_back({address, AddressTitle(address), std::move(page.Value)});
    }
  }

  // A snapshot taken once, before any batch is written: every batch compares with it, not with
  // what earlier batches stored.
  std::map<std::string, Existing> existing;
  for (const StoredDocument& doc : store_->Documents()) {
    existing[doc.Source] = Existing{doc.Id, doc.Sha256};
  }
  const std::vector<SourceItem>& files = items;
  // A BatchSize of zero or below is treated as 1.
  const std::size_t batchSize = static_cast<std::size_t>(std::max(options.BatchSize, 1));
  const int threads = WorkerThreads(options.Threads);
  const std::int64_t now = NowMs();

  // Each worker writes only its own slot of batch, and existing is only read. `next` is declared
  // after everything this lambda reads, so its destructor, which waits for a running std::async
  // task, runs first, also when Apply throws.
  const auto prepareBatch = [&](std::size_t begin) {
    const std::size_t end = std::min(files.size(), begin + batchSize);
    std::vector<PreparedFile> batch(end - begin);
    ParallelFor(batch.size(), threads, [&](std::size_t i, std::size_t) {
      const auto found = existing.find(files[begin + i].Source);
      batch[i] = PrepareFile(
          files[begin + i],
          found == existing.end() ? std::nullopt : std::optional<Existing>(found->second), now);
    });
    return batch;
  };

  std::size_t written = 0;
  if (progress) progress(0, files.size());
  std::future<std::vector<PreparedFile>> next;
  // Example: 250 items with a batch size of 100 give batches at 0, 100 and 200, and batch 100 is
  // prepared while batch 0 is written.
  if (!files.empty()) next = std::async(std::launch::async, prepareBatch, 0);
  for (std::size_t begin = 0; begin < files.size(); begin += batchSize) {
    std::vector<PreparedFile> batch = next.get();
    // Cancellation is checked before the next batch is started, so no task is left running;
    // batches already written stay.
    if (cancel && cancel->load()) {
      report.Cancelled = true;
      break;
    }
    if (begin + batchSize < files.size()) {
      next = std::async(std::launch::async, prepareBatch, begin + batchSize);
    }

    StoreBatch write;
    // replacing[i] is pushed together with write.Additions[i], so it tells which counter to undo
    // for applied[i].
    std::vector<bool> replacing;  // per addition
    for (std::size_t i = 0; i < batch.size(); ++i) {
      PreparedFile& file = batch[i];
      switch (file.State) {
        case PreparedFile::Kind::Failed:
          report.Failures.push_back({files[begin + i].Source, file.Cause});
          break;
        case PreparedFile::Kind::Unchanged:
          ++report.Unchanged;
          break;
        case PreparedFile::Kind::Ready:
          if (file.Replaces) {
            write.Removals.push_back(
                RemovedDocument{*file.Replaces, TextFingerprints(Text(*file.Replaces))});
            ++report.Replaced;
          } else {
            ++report.Added;
          }
          write.Additions.push_back(std::move(file.Document));
          replacing.push_back(file.Replaces.has_value());
          break;
      }
    }
    if (!write.Additions.empty() || !write.Removals.empty()) {
      try {
        const std::vector<AppliedAddition> applied = store_->Apply(write);
        // What another client stored meanwhile under the same source was kept as it stored it.
        for (std::size_t i = 0; i < applied.size(); ++i) {
          if (applied[i].Stored) continue;
          // Example: a new source that the store did not store moves one count from Added to
          // Unchanged.
          --(replacing[i] ? report.Replaced : report.Added);
          ++report.Unchanged;
        }
      } catch (const LibraryError& e) {
        // written grows only after Apply returns, so the count excludes this failed batch.
        throw LibraryError(std::string(e.what()) + "; the " + std::to_string(written) +
                           " documents added or replaced before it are kept");
      }
      written += write.Additions.size();
    }
    // Example: for 250 items with a batch size of 100, progress reports 100, 200, then 250 (capped
    // at the total).
    if (progress) progress(std::min(files.size(), begin + batchSize), files.size());
  }
  // Runs only when some batch was applied. Removals only ever come with additions, so written
  // counts every applied batch.
  if (written > 0) store_->AfterAdding();
  return report;
}

}  // namespace vellora
