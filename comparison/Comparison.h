// The one comparison call of the front ends: two articles and typed settings in, the outcome out
// (the word colours written into both articles' lists, the blocks, both shares exactly and as
// shown). How the engine is driven (each article prepared on its own, on two cores when both
// are read at once) stays inside.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Article.h"
#include "ReadOutcome.h"
#include "UMatchBlocks.h"

namespace vellora {

// The word counts the two shares are taken of. Unset, each article's own word count; the window
// passes the counts it shows, which the user may have typed over.
struct ShareBases {
  std::optional<std::int32_t> Words1;
  std::optional<std::int32_t> Words2;
};

// Compares Article 1 with Article 2. When either text is blank after trimming codes 0 to 32,
// nothing is compared and both articles are left as they are (Compared is false); otherwise
// every word is unhighlighted first and then coloured by what the comparison found.
CompareOutcome Compare(Article& article1, Article& article2, const ComparisonSettings& settings,
                       const ShareBases& bases = {});

// Gives an article's raw text (as read from a file, before normalisation), or the failure with a
// message for the user that names what could not be read. It may throw.
using ArticleSource = std::function<ReadOutcome<std::u16string>()>;
// The same with the ranges the article's document marks as quotations and headings.
using DocumentSource = std::function<ReadOutcome<SourceText>()>;

struct SourcedComparison {
  Article Article1;
  Article Article2;
  CompareOutcome Outcome;  // meaningful only when Failed is 0
  int Failed = 0;          // 1 or 2: the first source, in argument order, that gave nothing
  std::string Error;       // its message
};

// Reads both articles, makes them and compares them, as Compare does; the two are read, made
// and prepared side by side, the second on another core. The first exception a source throws,
// in argument order, is thrown again here.
SourcedComparison CompareSources(const ArticleSource& source1, const ArticleSource& source2,
                                 const ComparisonSettings& settings);
SourcedComparison CompareSources(const DocumentSource& source1, const DocumentSource& source2,
                                 const ComparisonSettings& settings);

}  // namespace vellora
