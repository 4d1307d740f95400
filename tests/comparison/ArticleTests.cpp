// Articles as the front ends hold them: one function normalises and segments a text.
#include <gtest/gtest.h>

#include <string>

#include "Article.h"
#include "USegment.h"

namespace vellora {
namespace {

TEST(Article, LineBreaksAndTypographicMarksBecomeWhatAPaneHolds) {
  // Normalisation turns each "\r\n" and lone "\r" into "\n", the right single quote into an
  // apostrophe, the no-break space into a space and the en dash into "-". The three resulting
  // lines make three sentences and three paragraphs.
  const Article article =
      MakeArticle(u"It\u2019s one\u00A0two.\r\nThree \u2013 four.\rFive six.\n");
  EXPECT_EQ(article.Text, u"It's one two.\nThree - four.\nFive six.\n");
  EXPECT_EQ(article.Spans.Words.Count(), 8);
  EXPECT_EQ(article.Spans.Sentences.Count(), 3);
  EXPECT_EQ(article.Spans.Paragraphs.Count(), 3);
}

TEST(Article, SpansIndexTheNormalisedText) {
  const Article article = MakeArticle(u"alpha\r\nbeta gamma");
  ASSERT_EQ(article.Spans.Words.Count(), 3);
  const TWord& beta = article.Spans.Words[1];
  // StartPos is 1-based and EndPos is one past the word. In "alpha\nbeta gamma", "beta" has
  // StartPos 7 and EndPos 11, so substr(6, 4) yields it.
  EXPECT_EQ(article.Text.substr(beta.StartPos - 1, beta.EndPos - beta.StartPos), u"beta");
  for (const TWord& word : article.Spans.Words) EXPECT_EQ(word.Color, NoHighlight);
}

TEST(Article, NormalisingTwiceChangesNothing) {
  // Mixed "\r\r\n" and a trailing "\r" check that a second normalisation, and MakeArticle on
  // normalised text, change nothing.
  const std::u16string raw = u"a\r\r\nb\u00A0c\u2019d\u2013e\r";
  const std::u16string once = NormalizedArticleText(raw);
  EXPECT_EQ(NormalizedArticleText(once), once);
  EXPECT_EQ(MakeArticle(once).Text, once);
}

TEST(Article, SegmentedAsAPaneChangeSegmentsIt) {
  const std::u16string text = u"One, two; three! Four?\n\nFive.";
  const Article article = MakeArticle(text);
  ArticleSpans direct;
  // The text holds no marks that normalisation changes, so segmenting it directly must give the
  // same word positions as MakeArticle.
  SegmentText(text, direct);
  ASSERT_EQ(article.Spans.Words.Count(), direct.Words.Count());
  for (int i = 0; i < direct.Words.Count(); ++i) {
    EXPECT_EQ(article.Spans.Words[i].StartPos, direct.Words[i].StartPos);
    EXPECT_EQ(article.Spans.Words[i].EndPos, direct.Words[i].EndPos);
  }
  EXPECT_EQ(article.Spans.Sentences.Count(), direct.Sentences.Count());
  EXPECT_EQ(article.Spans.Paragraphs.Count(), direct.Paragraphs.Count());
}

TEST(Article, EmptyAndBinaryTextsMakeArticlesWithoutFailing) {
  EXPECT_EQ(MakeArticle(u"").Spans.Words.Count(), 0);
  std::u16string binary;
  // Multiplying i and masking to 16 bits spreads arbitrary code units over the text. The text may
  // shrink under normalisation but never grow, and every word must stay within positions 1 to size
  // + 1.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char16_t>((i * 7919) & 0xFFFF);
  const Article article = MakeArticle(binary);
  EXPECT_LE(article.Text.size(), binary.size());
  for (const TWord& word : article.Spans.Words) {
    EXPECT_GE(word.StartPos, 1);
    EXPECT_LE(word.EndPos, static_cast<std::int32_t>(article.Text.size()) + 1);
  }
}

TEST(Article, ClearingColoursLeavesEveryWordUnhighlighted) {
  Article article = MakeArticle(u"one two three");
  // A hand-set colour stands in for one left by an earlier comparison.
  article.Spans.Words[1].Color = 0x00FFFF;
  ClearWordColors(article);
  for (const TWord& word : article.Spans.Words) EXPECT_EQ(word.Color, NoHighlight);
}

}  // namespace
}  // namespace vellora
