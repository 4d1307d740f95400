#include "Article.h"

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
