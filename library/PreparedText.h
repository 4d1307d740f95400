// A text ready for candidate search and comparison: an article as a pane holds it, with its
// reading words and the hash of each one's key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Article.h"

namespace vellora {

struct PreparedText : Article {
  // Per reading word: where it is in Text (0-based, End just after it) and its key's hash.
  struct Place {
    std::int32_t Start = 0;
    std::int32_t End = 0;
  };
  std::vector<Place> WordPlaces;
  std::vector<std::uint64_t> WordHashes;
};

PreparedText PrepareText(std::u16string text);

// The hashes of every run of `length` words of a text, sorted, without repeats. Equal runs have
// equal hashes, so two texts without a common hash share no such run.
std::vector<std::uint64_t> SortedRunHashes(const std::vector<std::uint64_t>& wordHashes,
                                           std::int32_t length);

}  // namespace vellora
