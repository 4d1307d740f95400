// The "Edited" comparison: passages of Article 2 copied from Article 1 and then reworded (words
// inserted, dropped or replaced, inflections changed, sentences moved), found from shared runs of
// words and chained across the edits, each with the words it pairs on both sides.
#pragma once

#include <cstdint>
#include <vector>

#include "UMatchBlocks.h"
#include "UWords.h"

namespace vellora {

// The tolerances of the mode, fixed: the README states them.
struct EditedTolerances {
  std::int32_t SeedWords = 4;    // a shared run of this many words starts or continues a passage
  std::int32_t GapWords = 6;     // at most this many Article 2 words between two chained runs
  std::int32_t JumpWords = 5;    // a run that moves away in Article 1 must be at least this long
  std::int32_t MaxSources = 64;  // a run that occurs more often in Article 1 is too common to seed
  double MinSimilarity = 50.0;   // weaker passages are not reported
};

// The lighter tint of a passage's colour that its words without a partner take, so that what was
// inserted or replaced stands out in the panes and the reports (0x00BBGGRR, never white).
std::int32_t UnpairedTint(std::int32_t color);

// Compares two articles by their words' stems: stems1 holds each word of Article 1's stem id,
// stems2 each word of Article 2's id in the same numbering, or kAbsentWord for a stem Article 1
// lacks (words with equal keys have equal stems). Passages shorter than minLength words over
// their Article 2 extent are left out (a minimum of 0 marks nothing, a negative one counts as 1).
// Each passage is one block, in Article 2 order; blocks never overlap in Article 2. Writes the
// palette colour of each block into the paired words of its extent on both sides, and its
// UnpairedTint into the others.
std::vector<MatchBlock> CompareEdited(ArticleSpans& article1, ArticleSpans& article2,
                                      const std::vector<std::uint32_t>& stems1,
                                      const std::vector<std::uint32_t>& stems2,
                                      std::int32_t minLength,
                                      const EditedTolerances& tolerances = {});

}  // namespace vellora
