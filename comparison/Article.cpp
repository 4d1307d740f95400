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
}

}  // namespace vellora
