/*
 * Decides which fingerprints count as common and applies that decision to comparison results.
 * CommonThreshold turns a rule and a document count into the largest number of holders a
 * fingerprint may have and still not be common, and a CommonFingerprints set is filled with the
 * common ones. CommonBlocks tests every side-1 passage of each match block against that set
 * through PassageIsCommon. CountedWords then counts the words of one side covered by the blocks
 * not left out.
 */
#include "CommonPhrases.h"

#include <algorithm>
#include <cmath>

#include "Fingerprints.h"

namespace vellora {

// Example: Percent 5 over 300 documents gives ceil(15) = 15, and max(10, 15) = 15; over 100
// documents the share is 5, so AtLeast raises it to 10. A positive Documents replaces both Percent
// and AtLeast.
std::int64_t CommonThreshold(const CommonPhraseRule& rule, std::size_t documents) {
  if (!rule.Enabled) return INT64_MAX;
  if (rule.Documents > 0) return rule.Documents;
  const auto share =
      static_cast<std::int64_t>(std::ceil(rule.Percent / 100.0 * static_cast<double>(documents)));
  return std::max(rule.AtLeast, share);
}

bool CommonFingerprints::PassageIsCommon(std::span<const std::uint64_t> wordHashes) const {
  // With an empty set no passage can be common, so hashing is skipped.
  if (set_.empty()) return false;
  // Every window inside the passage is a window of both texts, so its smallest gram is a
  // fingerprint of both: the passage's own fingerprints are ones the index counted.
  const std::vector<std::uint64_t> own = Fingerprints(wordHashes);
  // A passage of fewer than kGramWords words has no grams, so it has no fingerprints and is never
  // common.
  if (own.empty()) return false;
  return std::all_of(own.begin(), own.end(), [&](std::uint64_t f) { return Contains(f); });
}

std::vector<bool> CommonFingerprints::CommonBlocks(const std::vector<MatchBlock>& blocks,
                                                   std::span<const std::uint64_t> hashes1) const {
  std::vector<bool> common(blocks.size(), false);
  // An empty set leaves every block marked as not common.
  if (set_.empty()) return common;
  const auto size = static_cast<std::int32_t>(hashes1.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto& passages = blocks[b].Passages;
    common[b] =
        !passages.empty() &&
        std::all_of(passages.begin(), passages.end(), [&](const SharedPassage& p) {
          // A reversed side-1 range, or one outside hashes1, makes the whole block not common
          // instead of reading past the span; a block without passages is not common either.
          if (p.First1 < 0 || p.Last1 >= size || p.Last1 < p.First1) {
            return false;
          }
          // The range is inclusive: First1 3 and Last1 9 take 7 hashes starting at index 3.
          return PassageIsCommon(hashes1.subspan(static_cast<std::size_t>(p.First1),
                                                 static_cast<std::size_t>(p.Last1 - p.First1 + 1)));
        });
  }
  return common;
}

std::int32_t CountedWords(const std::vector<MatchBlock>& blocks, const std::vector<bool>& leftOut,
                          int side, std::int32_t words) {
  // One flag per word, so words covered by overlapping passages are counted once; a negative word
  // count gives no flags and a result of 0.
  std::vector<bool> marked(static_cast<std::size_t>(std::max(words, 0)), false);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    // Blocks past the end of leftOut are counted.
    if (b < leftOut.size() && leftOut[b]) continue;
    for (const SharedPassage& p : blocks[b].Passages) {
      // Each range is clamped to 0 through words - 1; a passage lying wholly outside leaves first
      // above last and marks nothing. Any side other than 1 reads the side-2 range.
      const std::int32_t first = std::max(side == 1 ? p.First1 : p.First2, 0);
      const std::int32_t last = std::min(side == 1 ? p.Last1 : p.Last2, words - 1);
      for (std::int32_t w = first; w <= last; ++w) marked[static_cast<std::size_t>(w)] = true;
    }
  }
  return static_cast<std::int32_t>(std::count(marked.begin(), marked.end(), true));
}

}  // namespace vellora
