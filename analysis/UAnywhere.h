// The "Anywhere" comparison: Article 2 is tiled, longest passage first, with runs of tokens that
// occur anywhere in Article 1, so that passages moved around or copied twice are all found.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UMatchBlocks.h"
#include "UTiling.h"
#include "UWords.h"

namespace vellora {

// Hash of a unit's word ids, for the tables that give equal units equal ids.
struct WordSequenceHash {
  std::size_t operator()(const std::vector<std::uint32_t>& ids) const;
};

// Article 1's side of the Anywhere comparison, built from Article 1 alone: its tokens (words, or
// whole sentences or paragraphs by unitType) numbered from its own word ids, and the tiling's
// index over them. Compare then needs only Article 2's words numbered in the same ids.
class AnywhereSource {
 public:
  // ids1: the id of each word of Article 1, equal ids for equal words. A minimum of 0 tiles
  // nothing; a negative one counts as 1.
  AnywhereSource(const ArticleSpans& article1, const std::vector<std::uint32_t>& ids1,
                 std::int32_t unitType, std::int32_t minLength);

  // Whether this source serves a comparison with these settings.
  bool Serves(std::int32_t unitType, std::int32_t minLength) const {
    return unitType == unitType_ && minLength == minLength_;
  }
  AnywhereSource(const AnywhereSource&) = delete;
  AnywhereSource& operator=(const AnywhereSource&) = delete;
  ~AnywhereSource();

  // What CompareAnywhere does with this Article 1: ids2 gives each word of Article 2 the id of
  // its equal in Article 1, or an id that no word of Article 1 has. Call once.
  std::vector<MatchBlock> Compare(ArticleSpans& article1, ArticleSpans& article2,
                                  std::vector<std::uint32_t> ids2, std::int32_t gap);

 private:
  std::int32_t unitType_;
  std::int32_t minLength_;
  std::vector<SharedPassage> units1_;  // word range of each unit (First1/Last1)
  std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, WordSequenceHash> unitIds_;
  std::vector<std::uint32_t> tokens1_;
  std::unique_ptr<TilingSource> tiling_;  // over tokens1_; none with a minimum of 0
};

// The Anywhere comparison over two segmented articles (tokens are words, or whole sentences or
// paragraphs by unitType): writes the palette colours of the blocks into both word lists, the
// later block winning where sources overlap in Article 1, and returns the blocks. A minimum of 0
// marks nothing; a negative minimum counts as 1; a negative gap counts as 0.
std::vector<MatchBlock> CompareAnywhere(std::u16string_view text1, ArticleSpans& article1,
                                        std::u16string_view text2, ArticleSpans& article2,
                                        std::int32_t minLength, std::int32_t unitType,
                                        std::int32_t gap);

}  // namespace vellora
