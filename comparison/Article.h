// An article as the front ends hold it: its normalised text and the span lists segmented from
// it. MakeArticle is the one place where a text is normalised and segmented.
#pragma once

#include <string>

#include "UWords.h"

namespace vellora {

struct Article {
  std::u16string Text;  // normalised: what a pane shows and what the spans index
  ArticleSpans Spans;   // segmented from Text; word colours as the last comparison left them
};

// The text an article holds for a text read from a pane, a file or a library: line breaks of a
// file (CR LF, lone CR) become the one LF a pane holds, then no-break spaces, right single quotes
// and en dashes become their plain forms. Normalising twice changes nothing.
std::u16string NormalizedArticleText(std::u16string text);

// The text normalised and segmented; every word starts unhighlighted.
Article MakeArticle(std::u16string text);

// Every word of the article unhighlighted again, as a fresh segmentation of its text leaves it.
void ClearWordColors(Article& article);

}  // namespace vellora
