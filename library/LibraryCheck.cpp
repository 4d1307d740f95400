// Checking an article: fingerprints find the candidates; the hashes of runs of the minimum length
// find the stretches of the article each candidate can share, and the exact Anywhere comparison
// of the candidate with those stretches gives the figures.
#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>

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

// Candidates are read from the store in groups of this many, to bound memory.
constexpr std::size_t kLoadGroup = 512;

// A hit with its article word ranges, counted and common, for the figures of the whole library.
struct FoundHit {
  CheckHit Hit;
  std::vector<std::pair<std::int32_t, std::int32_t>> Counted;
  std::vector<std::pair<std::int32_t, std::int32_t>> Common;
};

}  // namespace
CheckReport Library::Check(std::u16string_view article, std::int32_t minimumWords, std::size_t top,
                           const CommonPhraseRule& rule) {
  const std::int32_t minimum = std::max(minimumWords, 1);
  const PreparedText checked = PrepareText(std::u16string(article));
  CheckReport report;
  report.ArticleWords = checked.Spans.Words.Count();
  const auto articleWords = static_cast<std::int32_t>(checked.WordHashes.size());
  report.LibraryShare = ComputeDuplicateShare(0, articleWords);

  // Common phrases: the article's fingerprints that more documents hold than the rule allows.
  const std::vector<std::uint64_t> fingerprints = Fingerprints(checked.WordHashes);
  CommonFingerprints common;
  std::vector<std::uint64_t> searched = fingerprints;
  if (rule.Enabled && !fingerprints.empty()) {
    report.CommonOutOf = store_->Documents().size();
    report.CommonThreshold = CommonThreshold(rule, report.CommonOutOf);
    const std::vector<std::int64_t> counts = store_->DocumentCounts(fingerprints);
    searched.clear();
    for (std::size_t i = 0; i < fingerprints.size(); ++i) {
      if (counts[i] > report.CommonThreshold) {
        common.Add(fingerprints[i]);
      } else {
        searched.push_back(fingerprints[i]);
      }
    }
    report.CommonFingerprints = common.Size();
    // The article's words inside a gram that is a common fingerprint.
    const std::vector<std::uint64_t> grams = GramHashes(checked.WordHashes, kGramWords);
    std::vector<std::pair<std::int32_t, std::int32_t>> inCommon;
    for (std::size_t i = 0; i < grams.size(); ++i) {
      if (common.Contains(grams[i])) {
        inCommon.emplace_back(static_cast<std::int32_t>(i),
                              static_cast<std::int32_t>(i) + kGramWords - 1);
      }
    }
    report.CommonWords = WordsMarked(std::move(inCommon));
  }

  std::vector<DocumentId> candidates;
  if (minimum >= kGuaranteeWords) {
    // A passage that is not common holds a fingerprint that is not common.
    candidates = store_->DocumentsWithAny(searched);
  } else {
    // Below the guarantee, fingerprints may miss a passage: every document is looked at.
    for (const StoredDocument& doc : store_->Documents()) candidates.push_back(doc.Id);
  }
  const RunIndex runs(checked.WordHashes, minimum);
  if (runs.Empty()) return report;

  const int threads = WorkerThreads(0);
  std::vector<FoundHit> hits;
  std::mutex hitsMutex;
  for (std::size_t begin = 0; begin < candidates.size(); begin += kLoadGroup) {
    const std::size_t end = std::min(candidates.size(), begin + kLoadGroup);
    const std::vector<std::vector<unsigned char>> stored =
        store_->CompressedTexts(std::span(candidates).subspan(begin, end - begin));
    ParallelFor(stored.size(), threads, [&](std::size_t i, std::size_t) {
      const DocumentId id = candidates[begin + i];
      PreparedText doc = PrepareText(
          FromUtf8(DecompressText(stored[i], store_->Name() + ", document " + std::to_string(id))));
      const auto ranges = runs.Covered(doc.WordHashes);
      if (ranges.empty()) return;
      // A document holding every Ogham letter leaves no separator: it is compared with the whole
      // article.
      const std::optional<char16_t> separator = AbsentLetter(doc.Text);
      Stretches stretches;
      if (separator) {
        stretches = CoveredStretches(checked.Text, checked.WordPlaces, ranges, *separator);
      } else {
        stretches.Text = checked.Text;
        stretches.Pieces.push_back({0, 0, static_cast<std::int32_t>(checked.Text.size())});
      }
      PreparedText stretchArticle = PrepareText(stretches.Text);
      const CompareOutcome outcome = Compare(
          doc, stretchArticle, ComparisonSettings{MatchMode::Anywhere, minimum, Unit::Words, 0});
      if (outcome.Blocks.empty()) return;
      const std::vector<bool> leftOut = common.CommonBlocks(outcome.Blocks, doc.WordHashes);
      FoundHit found;
      CheckHit& hit = found.Hit;
      hit.Document.Id = id;
      for (std::size_t b = 0; b < outcome.Blocks.size(); ++b) {
        const MatchBlock& block = outcome.Blocks[b];
        const std::int32_t start2 =
            stretches.ArticleOffset(stretchArticle.WordPlaces[block.First2].Start);
        const std::int32_t end2 =
            stretches.ArticleOffset(stretchArticle.WordPlaces[block.Last2].End);
        hit.Passages.push_back({doc.WordPlaces[block.First1].Start, doc.WordPlaces[block.Last1].End,
                                start2, end2, block.Words2, leftOut[b]});
        (leftOut[b] ? found.Common : found.Counted).push_back(WordsIn(checked, start2, end2));
        if (!leftOut[b]) {
          ++hit.Blocks;
          hit.LongestPassage = std::max(hit.LongestPassage, block.LongestPassage);
        }
      }
      const std::int32_t counted = WordsMarked(found.Counted);
      hit.ArticleShare = ComputeDuplicateShare(counted, articleWords);
      hit.DocumentShare = ComputeDuplicateShare(
          CountedWords(outcome.Blocks, leftOut, 1, outcome.Share1.Total), outcome.Share1.Total);
      hit.CommonWords = WordsMarked(found.Common);
      const std::lock_guard lock(hitsMutex);
      hits.push_back(std::move(found));
    });
    report.Candidates += stored.size();
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> everywhere;
  std::vector<CheckHit> counted;
  for (FoundHit& found : hits) {
    everywhere.insert(everywhere.end(), found.Counted.begin(), found.Counted.end());
    (found.Hit.ArticleShare.Marked > 0 ? counted : report.CommonHits)
        .push_back(std::move(found.Hit));
  }
  report.LibraryShare = ComputeDuplicateShare(WordsMarked(std::move(everywhere)), articleWords);
  const auto byShare = [](const CheckHit& a, const CheckHit& b) {
    if (a.ArticleShare.Marked != b.ArticleShare.Marked) {
      return a.ArticleShare.Marked > b.ArticleShare.Marked;
    }
    if (a.DocumentShare.Marked != b.DocumentShare.Marked) {
      return a.DocumentShare.Marked > b.DocumentShare.Marked;
    }
    if (a.CommonWords != b.CommonWords) return a.CommonWords > b.CommonWords;
    if (a.LongestPassage != b.LongestPassage) return a.LongestPassage > b.LongestPassage;
    return a.Document.Id < b.Document.Id;
  };
  std::sort(counted.begin(), counted.end(), byShare);
  std::sort(report.CommonHits.begin(), report.CommonHits.end(), byShare);
  report.Found = counted.size();
  if (top > 0 && counted.size() > top) counted.resize(top);
  if (top > 0 && report.CommonHits.size() > top) report.CommonHits.resize(top);
  for (auto* list : {&counted, &report.CommonHits}) {
    for (CheckHit& hit : *list) {
      if (auto doc = store_->Document(hit.Document.Id)) hit.Document = std::move(*doc);
    }
  }
  report.Hits = std::move(counted);
  return report;
}

}  // namespace vellora
