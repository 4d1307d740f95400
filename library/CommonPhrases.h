// Common phrases: fingerprints held by more than a chosen number of the documents checked
// against (licence sentences, stock formulas). A passage made only of them is shown apart and
// not counted, so that documents sharing nothing but such text do not rank as sources.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "UMatchBlocks.h"

namespace vellora {

struct CommonPhraseRule {
  bool Enabled = true;
  // A fingerprint is common when held by more than this share of the documents checked
  // against, and by more than AtLeast of them.
  double Percent = 5.0;
  std::int64_t AtLeast = 10;
  // When above 0: a fixed number of documents instead of the share.
  std::int64_t Documents = 0;
};

// The most documents out of `documents` that may hold a fingerprint that is not common; none
// is common when the rule is off.
std::int64_t CommonThreshold(const CommonPhraseRule& rule, std::size_t documents);

class CommonFingerprints {
 public:
  void Add(std::uint64_t fingerprint) { set_.insert(fingerprint); }
  bool Contains(std::uint64_t fingerprint) const { return set_.count(fingerprint) > 0; }
  std::size_t Size() const { return set_.size(); }
  bool Empty() const { return set_.empty(); }

  // Whether a passage with these word hashes is made only of common phrases: it has
  // fingerprints of its own and every one of them is common.
  bool PassageIsCommon(std::span<const std::uint64_t> wordHashes) const;

  // Per block of a comparison whose Article 1 has these word hashes: whether every passage of
  // the block is common.
  std::vector<bool> CommonBlocks(const std::vector<MatchBlock>& blocks,
                                 std::span<const std::uint64_t> wordHashes1) const;

 private:
  std::unordered_set<std::uint64_t> set_;
};

// The words of one side (1 or 2) marked by the blocks whose `leftOut` is false; `words` is that
// side's word count.
std::int32_t CountedWords(const std::vector<MatchBlock>& blocks, const std::vector<bool>& leftOut,
                          int side, std::int32_t words);

}  // namespace vellora
