/*
 * Keeps the session's state in step with edits. Any change to a side's text, structure or colours
 * drops the kept outcome, and only a text change also marks the shares stale. Only a Compare that
 * compared sets outcome, shares and the settings that coloured the lists again.
 */
#include "ComparisonSession.h"

#include <utility>

namespace vellora {

const Article& ComparisonSession::SetText(int side, std::u16string text) {
  Article& article = At(side);
  article = MakeArticle(std::move(text));
  // Only an emptied text forgets its source; a replaced non-empty text keeps the name it had.
  if (article.Text.empty()) (side == 1 ? source1_ : source2_).clear();
  outcome_.reset();
  sharesCurrent_ = false;
  return article;
}

void ComparisonSession::SetStructure(int side, std::vector<TextRange> quotations,
                                     std::vector<TextRange> headings) {
  Article& article = At(side);
  const auto size = static_cast<std::int32_t>(article.Text.size());
  const auto inside = [size](std::vector<TextRange> ranges) {
    std::erase_if(ranges, [size](const TextRange& r) {
      // The same filter MakeArticle applies to document ranges, used here on ranges already in the
      // normalised text, so no offsets are moved.
      return r.Start < 0 || r.End > size || r.End <= r.Start;
    });
    return MergedRanges(std::move(ranges));
  };
  article.QuotedRanges = inside(std::move(quotations));
  article.Headings = inside(std::move(headings));
  outcome_.reset();
}

void ComparisonSession::ClearColors(int side) {
  ClearWordColors(At(side));
  outcome_.reset();
}

const CompareOutcome& ComparisonSession::Compare(const ComparisonSettings& settings,
                                                 const ShareBases& bases) {
  // last_ keeps even an outcome that did not compare, so the returned reference stays valid, while
  // colouredBy_ and outcome_ stay as the last real comparison left them.
  last_ = vellora::Compare(article1_, article2_, settings, bases);
  if (last_.Compared) {
    colouredBy_ = settings;
    outcome_ = last_;
    sharesCurrent_ = true;
  }
  return last_;
}

void ComparisonSession::SetSource(int side, std::u16string source) {
  (side == 1 ? source1_ : source2_) = std::move(source);
}

std::u16string ComparisonSession::ReportName(int side) const {
  const std::u16string& source = Source(side);
  if (!source.empty()) return source;
  return side == 1 ? u"Article 1" : u"Article 2";
}

}  // namespace vellora
