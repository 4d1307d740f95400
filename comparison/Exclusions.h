// What the modes beyond In order leave out of the shares: blocks inside quotations, references
// sections or template text are kept, set apart in the left-out colour and not counted. The
// comparison applies this once, so every front end gets it.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Article.h"
#include "UMatchBlocks.h"

namespace vellora {

// A run of words, 0-based and inclusive, in the lists a comparison compares.
struct WordRange {
  std::int32_t First = 0;
  std::int32_t Last = 0;
  bool operator==(const WordRange&) const = default;
};

// The reason's name as the JSON output and the reports give it: "quotation", "references",
// "template"; empty for None. Inline: the reports name reasons without linking the comparison.
inline const char* ExclusionName(Exclusion reason) {
  constexpr const char* kNames[] = {"", "quotation", "references", "template"};
  const auto index = static_cast<std::size_t>(reason);
  return index < std::size(kNames) ? kNames[index] : "";
}

// Template texts made into articles, once for many comparisons.
std::vector<Article> MakeTemplateArticles(const std::vector<std::u16string>& texts);

// The ranges of Article 2's words that it shares with any of the templates, compared with these
// settings' mode, unit and minimum length (no gap, nothing left out), as word indices of the
// lists a comparison with these settings compares (ComparedSpans). Sorted; they may touch.
// Article 2's own colours are left as they are.
std::vector<WordRange> TemplateWordRanges(const Article& article2, std::vector<Article>& templates,
                                          const ComparisonSettings& settings);

// Leaves out of the outcome what its settings' exclusions say (nothing In order or with every
// exclusion off): a block's passages are cut where Article 2's words enter or leave a quotation,
// a references section of Article 2 or template text (left-out runs shorter than the minimum
// length inside a passage stay counted, counted runs shorter than it go with their neighbour);
// the left-out pieces become blocks of their own with the reason, after the counted blocks, in
// Article 2 order. Both articles' words in left-out pieces take LeftOutColor (in Article 1 a
// counted block's colour wins), the shares count only the other marked words, and LeftOut1/
// LeftOut2 say how many words were quoted and left out. The articles must be the ones the outcome
// was compared from.
void ApplyExclusions(CompareOutcome& outcome, Article& article1, Article& article2);

}  // namespace vellora
