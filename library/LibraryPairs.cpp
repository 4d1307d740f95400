// All pairs of documents that share a passage: the pairs come from fingerprints held by both
// documents, never from trying every pair; each is then compared exactly.
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "AddressArticles.h"
#include "Comparison.h"
#include "Fingerprints.h"
#include "Library.h"
#include "Parallel.h"
#include "PreparedText.h"
#include "Stretches.h"
#include "TextCodec.h"
#include "UCompare.h"
#include "UPlainText.h"

namespace vellora {
namespace {

bool IsUnderAny(const std::string& source, const std::vector<std::string>& keys) {
  if (keys.empty()) return true;
  for (const std::string& key : keys) {
    if (source == key || (source.size() > key.size() && source.starts_with(key) &&
                          (key == "/" || source[key.size()] == '/'))) {
      return true;
    }
  }
  return false;
}

}  // namespace

PairsReport Library::Pairs(const std::vector<std::filesystem::path>& under,
                           std::int32_t minimumWords) {
  PairsOptions options;
  options.MinimumWords = minimumWords;
  return Pairs(under, options);
}

PairsReport Library::Pairs(const std::vector<std::filesystem::path>& under,
                           const PairsOptions& options) {
  const std::int32_t minimum = std::max(options.MinimumWords, kGuaranteeWords);
  const auto cancelled = [&] { return options.Cancel != nullptr && options.Cancel->load(); };
  std::vector<std::string> keys;
  for (const auto& path : under) {
    keys.push_back(IsPageAddress(path.string()) ? path.string() : SourceKey(path));
  }
  std::map<DocumentId, StoredDocument> documents;
  for (StoredDocument& doc : store_->Documents()) {
    if (IsUnderAny(doc.Source, keys)) documents.emplace(doc.Id, std::move(doc));
  }
  PairsReport report;
  report.Documents = documents.size();
  for (const auto& [id, doc] : documents) report.Members.push_back(doc);
  report.CommonThreshold = CommonThreshold(options.Common, documents.size());
  CommonFingerprints common;

  std::unordered_set<std::uint64_t> seen;
  std::vector<std::pair<DocumentId, DocumentId>> candidates;
  std::vector<DocumentId> chosen;
  store_->ForEachSharedFingerprint([&](std::uint64_t fingerprint,
                                       std::span<const DocumentId> holders) {
    chosen.clear();
    for (const DocumentId id : holders) {
      if (documents.count(id)) chosen.push_back(id);
    }
    // A fingerprint that many of the documents hold is a common phrase: it makes no pairs (and
    // would make most of them, quadratically, in a library of licences).
    if (static_cast<std::int64_t>(chosen.size()) > report.CommonThreshold) {
      common.Add(fingerprint);
      return;
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      for (std::size_t j = i + 1; j < chosen.size(); ++j) {
        const std::uint64_t key =
            (static_cast<std::uint64_t>(chosen[i]) << 32) ^ static_cast<std::uint64_t>(chosen[j]);
        if (seen.insert(key).second) candidates.emplace_back(chosen[i], chosen[j]);
      }
    }
  });
  std::sort(candidates.begin(), candidates.end());
  report.Candidates = candidates.size();
  report.CommonFingerprints = common.Size();
  if (cancelled()) {
    report.Cancelled = true;
    return report;
  }

  // The stored texts of every document in a candidate pair, read once.
  std::map<DocumentId, std::vector<unsigned char>> stored;
  {
    std::vector<DocumentId> ids;
    for (const auto& [a, b] : candidates) ids.insert(ids.end(), {a, b});
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::vector<unsigned char>> texts = store_->CompressedTexts(ids);
    for (std::size_t i = 0; i < ids.size(); ++i) stored[ids[i]] = std::move(texts[i]);
  }
  const auto textOf = [&](DocumentId id) {
    return NormalizedArticleText(FromUtf8(
        DecompressText(stored.at(id), store_->Name() + ", document " + std::to_string(id))));
  };
  const auto prepare = [&](DocumentId id) {
    return PrepareText(FromUtf8(
        DecompressText(stored.at(id), store_->Name() + ", document " + std::to_string(id))));
  };

  std::vector<DocumentId> involved;
  for (const auto& [id, bytes] : stored) involved.push_back(id);
  const auto slotOf = [&](DocumentId id) {
    return static_cast<std::size_t>(std::lower_bound(involved.begin(), involved.end(), id) -
                                    involved.begin());
  };
  // Per document taking part, prepared once: its runs of the minimum length (sorted), and its
  // reading words' hashes and places, from which the stretches of the second document of each
  // pair are cut.
  struct DocumentWords {
    std::vector<std::uint64_t> Runs;
    std::vector<std::uint64_t> Hashes;
    std::vector<PreparedText::Place> Places;
  };
  std::vector<DocumentWords> words(involved.size());
  // Progress counts the documents prepared and then the pairs compared, one scale for both.
  std::atomic<std::size_t> done{0};
  std::size_t total = involved.size();
  std::mutex progressMutex;
  const auto tell = [&] {
    const std::size_t now = ++done;
    if (!options.Progress) return;
    const std::lock_guard lock(progressMutex);
    options.Progress(now, total);
  };
  const int threads = WorkerThreads(0);
  ParallelFor(involved.size(), threads, [&](std::size_t i, std::size_t) {
    if (cancelled()) return;
    PreparedText prepared = prepare(involved[i]);
    words[i].Runs = SortedRunHashes(prepared.WordHashes, minimum);
    words[i].Hashes = std::move(prepared.WordHashes);
    words[i].Places = std::move(prepared.WordPlaces);
    tell();
  });
  if (cancelled()) {
    report.Cancelled = true;
    return report;
  }
  // Most candidate pairs share a fingerprint by chance and no run, which comparing two sorted
  // lists settles without preparing either text again.
  const auto shareARun = [](const std::vector<std::uint64_t>& a,
                            const std::vector<std::uint64_t>& b) {
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
      if (*i == *j) return true;
      if (*i < *j) {
        ++i;
      } else {
        ++j;
      }
    }
    return false;
  };
  std::vector<std::pair<DocumentId, DocumentId>> sharing;
  for (const auto& [a, b] : candidates) {
    if (shareARun(words[slotOf(a)].Runs, words[slotOf(b)].Runs)) sharing.emplace_back(a, b);
  }
  for (DocumentWords& w : words) std::vector<std::uint64_t>().swap(w.Runs);
  total += sharing.size();

  // The pairs in groups of one first document, whose text and runs are read once for all its
  // partners; each comparison reads only the stretches of both that can share a passage.
  std::vector<std::pair<std::size_t, std::size_t>> groups;
  for (std::size_t i = 0; i < sharing.size();) {
    std::size_t j = i;
    while (j < sharing.size() && sharing[j].first == sharing[i].first) ++j;
    groups.emplace_back(i, j);
    i = j;
  }
  std::mutex pairsMutex;
  ParallelFor(groups.size(), threads, [&](std::size_t g, std::size_t) {
    if (cancelled()) return;
    const auto [from, to] = groups[g];
    const DocumentId firstId = sharing[from].first;
    const DocumentWords& firstWords = words[slotOf(firstId)];
    const std::u16string firstText = textOf(firstId);
    const RunIndex firstRuns(firstWords.Hashes, minimum);
    for (std::size_t k = from; k < to && !cancelled(); ++k) {
      const DocumentId secondId = sharing[k].second;
      const DocumentWords& secondWords = words[slotOf(secondId)];
      const std::u16string secondText = textOf(secondId);
      // Both documents cut to the stretches that hold a run of the other: every shared passage
      // of the minimum length lies whole inside one stretch of each, and no passage crosses a
      // separator, so the comparison of the cuts finds the passages of the whole texts.
      const RunIndex secondRuns(secondWords.Hashes, minimum);
      const auto rangesIn1 = firstRuns.Covered(secondWords.Hashes);
      const auto rangesIn2 = secondRuns.Covered(firstWords.Hashes);
      // Each side's separator is a letter neither text holds, and not the other side's: no
      // separator matches anything.
      std::u16string both = firstText + secondText;
      const std::optional<char16_t> separator1 = AbsentLetter(both);
      if (separator1) both += *separator1;
      const std::optional<char16_t> separator2 = AbsentLetter(both);
      const auto cut = [&](const std::u16string& text, const DocumentWords& w,
                           const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges,
                           std::optional<char16_t> separator) {
        Stretches stretches;
        if (separator1 && separator2 && !ranges.empty()) {
          stretches = CoveredStretches(text, w.Places, ranges, *separator);
        } else {
          // Texts holding every Ogham letter leave no separator: the whole text.
          stretches.Text = text;
          stretches.Pieces.push_back({0, 0, static_cast<std::int32_t>(text.size())});
        }
        return stretches;
      };
      const Stretches stretches1 = cut(firstText, firstWords, rangesIn1, separator1);
      const Stretches stretches2 = cut(secondText, secondWords, rangesIn2, separator2);
      PreparedText cut1 = PrepareText(stretches1.Text);
      PreparedText cut2 = PrepareText(stretches2.Text);
      const CompareOutcome outcome =
          Compare(cut1, cut2, ComparisonSettings{MatchMode::Anywhere, minimum, Unit::Words, 0});
      tell();
      if (outcome.Blocks.empty()) continue;
      const std::vector<bool> leftOut = common.CommonBlocks(outcome.Blocks, cut1.WordHashes);
      PairHit hit;
      hit.First = documents.at(firstId);
      hit.Second = documents.at(secondId);
      for (std::size_t b = 0; b < outcome.Blocks.size(); ++b) {
        const MatchBlock& block = outcome.Blocks[b];
        hit.Passages.push_back({stretches1.ArticleOffset(cut1.WordPlaces[block.First1].Start),
                                stretches1.ArticleOffset(cut1.WordPlaces[block.Last1].End),
                                stretches2.ArticleOffset(cut2.WordPlaces[block.First2].Start),
                                stretches2.ArticleOffset(cut2.WordPlaces[block.Last2].End),
                                block.Words2, leftOut[b]});
        if (leftOut[b]) {
          ++hit.CommonBlocks;
        } else {
          ++hit.Blocks;
          hit.LongestPassage = std::max(hit.LongestPassage, block.LongestPassage);
        }
      }
      hit.FirstShare =
          ComputeDuplicateShare(CountedWords(outcome.Blocks, leftOut, 1, outcome.Share1.Total),
                                static_cast<std::int32_t>(firstWords.Hashes.size()));
      hit.SecondShare =
          ComputeDuplicateShare(CountedWords(outcome.Blocks, leftOut, 2, outcome.Share.Total),
                                static_cast<std::int32_t>(secondWords.Hashes.size()));
      const std::lock_guard lock(pairsMutex);
      (hit.Blocks > 0 ? report.Pairs : report.CommonPairs).push_back(std::move(hit));
    }
  });
  report.Cancelled = cancelled();
  const auto byShare = [](const PairHit& a, const PairHit& b) {
    const double shareA = std::max(a.FirstShare.Percent, a.SecondShare.Percent);
    const double shareB = std::max(b.FirstShare.Percent, b.SecondShare.Percent);
    if (shareA != shareB) return shareA > shareB;
    if (a.LongestPassage != b.LongestPassage) return a.LongestPassage > b.LongestPassage;
    if (a.CommonBlocks != b.CommonBlocks) return a.CommonBlocks > b.CommonBlocks;
    return std::pair(a.First.Id, a.Second.Id) < std::pair(b.First.Id, b.Second.Id);
  };
  std::sort(report.Pairs.begin(), report.Pairs.end(), byShare);
  std::sort(report.CommonPairs.begin(), report.CommonPairs.end(), byShare);
  return report;
}

}  // namespace vellora
