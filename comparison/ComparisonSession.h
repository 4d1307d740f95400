// What the window keeps between commands about the comparison: both articles, where each came
// from, the last comparison's outcome while it still describes the texts, and whether the shares
// shown still match them. No widgets: the window reads its controls, calls this and shows the
// result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Article.h"
#include "Comparison.h"
#include "UMatchBlocks.h"

namespace vellora {

class ComparisonSession {
 public:
  // Article 1 or Article 2 (side 1 or 2).
  const Article& ArticleAt(int side) const { return side == 1 ? article1_ : article2_; }
  const Article& Article1() const { return article1_; }
  const Article& Article2() const { return article2_; }

  // A pane's text changed: its article is made again from it (normalised and segmented), the
  // last outcome is forgotten and the shares no longer match the texts. An emptied article
  // forgets where it came from.
  const Article& SetText(int side, std::u16string text);
  // The block quotations and headings the document read into a side gave (ranges of its text as
  // SetText made it); kept until the text changes.
  void SetStructure(int side, std::vector<TextRange> quotations, std::vector<TextRange> headings);
  // Clear Highlighting of a side: its words unhighlighted, the last outcome forgotten (the
  // blocks and the report no longer match the colours); the shares still describe the texts.
  void ClearColors(int side);

  // Compares the two articles. When it compares (neither is blank) the outcome is kept as the
  // last one and the shares match the texts until either changes; when it does not, the session
  // is left as it was.
  const CompareOutcome& Compare(const ComparisonSettings& settings, const ShareBases& bases = {});

  // The lists of a side that the last Compare that compared coloured (its reading words, or its
  // own words), as the panes, the passage list and the report show them. An edited side has
  // fresh lists, all unhighlighted.
  const ArticleSpans& ComparedSpansOf(int side) const {
    return ComparedSpans(ArticleAt(side), colouredBy_);
  }

  // The last Compare while nothing changed since: what the passage list and the report show.
  const std::optional<CompareOutcome>& Outcome() const { return outcome_; }
  bool ReportReady() const { return outcome_.has_value(); }
  // True from a Compare that compared until either text changes.
  bool SharesCurrent() const { return sharesCurrent_; }

  // Where a side's text came from (an imported file's name, a library document's title); empty
  // for typed text.
  void SetSource(int side, std::u16string source);
  const std::u16string& Source(int side) const { return side == 1 ? source1_ : source2_; }
  // The name a report gives the side: its source, or "Article 1" / "Article 2".
  std::u16string ReportName(int side) const;

 private:
  Article& At(int side) { return side == 1 ? article1_ : article2_; }

  Article article1_;
  Article article2_;
  std::u16string source1_;
  std::u16string source2_;
  CompareOutcome last_;            // the last Compare's result, whatever it was
  ComparisonSettings colouredBy_;  // the settings of the last Compare that compared
  std::optional<CompareOutcome> outcome_;
  bool sharesCurrent_ = false;
};

}  // namespace vellora
