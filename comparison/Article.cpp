/*
 * Builds articles from raw or document text: normalisation, then segmentation. Document ranges are
 * shifted to the normalised text before the text itself is moved into MakeArticle. Reading words
 * are made lazily and cached on the article, so ClearWordColors resets them only when they exist,
 * and ComparedSpans falls back to the article's own spans when they were never made.
 */
#include "Article.h"

#include <algorithm>

#include "UPlainText.h"
#include "USegment.h"

namespace vellora {

std::u16string NormalizedArticleText(std::u16string text) {
  NormalizeLineBreaksInPlace(text);
  NormalizeArticleTextInPlace(text);
  return text;
}

Article MakeArticle(std::u16string text) {
  Article article;
  article.Text = NormalizedArticleText(std::move(text));
  SegmentText(article.Text, article.Spans);
  return article;
}

namespace {

// Offsets of the text before normalisation moved to the normalised text: each CR LF becomes one
// line break, every other change keeps the length.
std::vector<TextRange> MovedRanges(const std::u16string& before, std::vector<TextRange> ranges) {
  if (ranges.empty()) return ranges;   // plain text: nothing to look for the line breaks for
  std::vector<std::int32_t> crlfEnds;  // offsets of the LFs that normalising drops
  for (std::size_t i = 0; i + 1 < before.size(); ++i) {
    if (before[i] == u'\r' && before[i + 1] == u'\n')
      crlfEnds.push_back(static_cast<std::int32_t>(i + 1));
  }
  const auto size = static_cast<std::int32_t>(before.size());
  // For "a\r\nb\r\nc" the dropped LFs are at 2 and 5; offset 6 (the c) has two of them below it
  // and moves to 4, which is where c sits in "a\nb\nc".
  const auto moved = [&](std::int32_t offset) {
    const auto dropped =
        std::lower_bound(crlfEnds.begin(), crlfEnds.end(), offset) - crlfEnds.begin();
    return offset - static_cast<std::int32_t>(dropped);
  };
  std::vector<TextRange> kept;
  for (const TextRange& range : ranges) {
    // Ranges that start before the text, run past its end, or are empty or reversed are dropped,
    // not clipped; the moved ranges then go through MergedRanges.
    if (range.Start < 0 || range.End > size || range.End <= range.Start) continue;
    kept.push_back({moved(range.Start), moved(range.End)});
  }
  return MergedRanges(std::move(kept));
}

}  // namespace

Article MakeArticle(SourceText source) {
  // The ranges are moved before source.Text is, because MovedRanges needs the text as it was
  // before normalisation.
  std::vector<TextRange> quoted = MovedRanges(source.Text, std::move(source.Quotations));
  std::vector<TextRange> headings = MovedRanges(source.Text, std::move(source.Headings));
  Article article = MakeArticle(std::move(source.Text));
  article.QuotedRanges = std::move(quoted);
  article.Headings = std::move(headings);
  return article;
}

void ClearWordColors(Article& article) {
  for (TWord& word : article.Spans.Words) word.Color = NoHighlight;
  if (article.Reading) {
    for (TWord& word : article.Reading->Spans.Words) word.Color = NoHighlight;
  }
}

ReadingWords& ReadingWordsOf(Article& article) {
  if (!article.Reading) article.Reading = SegmentReadingWords(article.Text, article.Spans);
  return *article.Reading;
}

const ArticleSpans& ComparedSpans(const Article& article, const ComparisonSettings& settings) {
  if (ComparesReadingWords(settings) && article.Reading) return article.Reading->Spans;
  return article.Spans;
}

}  // namespace vellora
