// An article as the front ends hold it: its normalised text, the span lists segmented from it
// and, once a comparison needed them, its reading words. MakeArticle is the one place where a
// text is normalised and segmented.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ReadingWords.h"
#include "TextRanges.h"
#include "UMatchBlocks.h"
#include "UWords.h"

namespace vellora {

struct Article {
  std::u16string Text;  // normalised: what a pane shows and what the spans index
  ArticleSpans Spans;   // segmented from Text; word colours as the last comparison left them
  // Made from Text by the first comparison that compares reading words (the colours of such a
  // comparison go into their lists); none until then.
  std::optional<ReadingWords> Reading;
  // What the reader of a document knew of its structure, as ranges of Text: its block
  // quotations and its headings. Empty for plain text, whose block quotations and headings are
  // found in the text itself.
  std::vector<TextRange> QuotedRanges;
  std::vector<TextRange> Headings;
};

// The text an article holds for a text read from a pane, a file or a library: line breaks of a
// file (CR LF, lone CR) become the one LF a pane holds, then no-break spaces, right single quotes
// and en dashes become their plain forms. Normalising twice changes nothing.
std::u16string NormalizedArticleText(std::u16string text);

// The text normalised and segmented; every word starts unhighlighted.
Article MakeArticle(std::u16string text);

// A text as read from a file, with the ranges of it that its document marks as block quotations
// and as headings (0-based UTF-16 offsets into Text; none for plain text).
struct SourceText {
  std::u16string Text;
  std::vector<TextRange> Quotations;
  std::vector<TextRange> Headings;
};

// The same, with the document's ranges kept on the article (QuotedRanges, Headings), moved with
// the text where normalising shortens it; ranges outside the text are dropped.
Article MakeArticle(SourceText source);

// Every word of the article unhighlighted again, as a fresh segmentation of its text leaves it;
// its reading words too.
void ClearWordColors(Article& article);

// The article's reading words, made from its text the first time they are asked for.
ReadingWords& ReadingWordsOf(Article& article);

// The lists a comparison with these settings compares and colours: the reading words' when it
// compares reading words and they were made, else the article's own.
const ArticleSpans& ComparedSpans(const Article& article, const ComparisonSettings& settings);

}  // namespace vellora
