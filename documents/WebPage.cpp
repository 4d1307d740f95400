/*
 * Imports an HTML page as readable text: the bytes are size-checked, decoded with the charset
 * DecodePageBytes settles on, re-encoded to UTF-8 and measured for nesting depth and element count
 * before gumbo parses them. The content root (a main element, a lone article, or else the body) is
 * walked depth first with an explicit stack, and TextLines collapses whitespace into lines, while
 * block elements start new lines and some elements keep their line breaks. Quotation and heading
 * ranges are recorded as UTF-16 offsets into the result. The title is put first as a heading
 * unless the text already begins with it, and every range shifts after it.
 */
#include "WebPage.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AsciiText.h"
#include "FileBytes.h"
#include "HtmlElements.h"
#include "ImportLimits.h"
#include "PageCharset.h"
#include "PageNesting.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// The lower-case name of an element, also for tags the parser does not know.
std::string ElementName(const GumboElement& element) {
  // Known tags get gumbo's normalized name; for unknown ones gumbo_tag_from_original_text narrows
  // the original tag text to the bare name, which is then lowered.
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return AsciiLowered(std::string_view(piece.data, piece.length));
}

// Gives the value, or nullptr when the attribute is absent, so callers can test for presence
// alone, as with the valueless hidden attribute.
const char* Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute != nullptr ? attribute->value : nullptr;
}

// The style test drops every ASCII space and lowers first, so "Display : NONE" still matches
// display:none.
bool IsHidden(const GumboElement& element) {
  if (Attribute(element, "hidden") != nullptr) return true;
  if (const char* aria = Attribute(element, "aria-hidden"); aria && AsciiLowered(aria) == "true")
    return true;
  if (const char* style = Attribute(element, "style")) {
    std::string compact;
    for (const char* c = style; *c != '\0'; ++c)
      if (!IsAsciiSpace(*c)) compact.push_back(AsciiLower(*c));
    if (compact.find("display:none") != std::string::npos ||
        compact.find("visibility:hidden") != std::string::npos)
      return true;
  }
  return false;
}

// Callers do not descend into a left-out element, so its whole subtree is dropped, including a
// dialog without the open attribute.
bool IsLeftOut(const GumboNode& node) {
  if (node.type == GUMBO_NODE_TEMPLATE) return true;
  if (node.type != GUMBO_NODE_ELEMENT) return false;
  const GumboElement& element = node.v.element;
  // svg and math drawings hold labels, not prose.
  if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return true;
  const std::string name = ElementName(element);
  if (HtmlElementFlags(name) & kHtmlLeftOut) return true;
  if (name == "dialog" && Attribute(element, "open") == nullptr) return true;
  return IsHidden(element);
}

// Lines of readable text built from text pieces and line starts.
class TextLines {
 public:
  // Runs of whitespace, NBSP included, become one pending space that is written only before the
  // next visible character and never at a line start; example: "  a \n b" without kept breaks
  // gives "a b". With kept breaks, LF ends the line instead.
  void Add(std::u16string_view text, bool keepLineBreaks) {
    for (const char16_t c : text) {
      if (c == u'\n' && keepLineBreaks) {
        StartLine();
      } else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' ||
                 c == u'\u00A0') {
        pendingSpace_ = true;
      } else {
        if (pendingSpace_ && !line_.empty()) line_.push_back(u' ');
        pendingSpace_ = false;
        line_.push_back(c);
      }
    }
  }
  // An empty line is never committed, so adjacent blocks leave no blank lines; the pending space
  // is dropped so no line ends with a space.
  void StartLine() {
    if (!line_.empty()) {
      if (!text_.empty()) text_.push_back(u'\n');
      text_.append(line_);
      line_.clear();
    }
    pendingSpace_ = false;
  }
  // Table cells of a row share a line, one space apart.
  void SeparateCell() {
    // Only marks a pending space, so the first cell of a row gets no leading space.
    if (!line_.empty()) pendingSpace_ = true;
  }
  std::u16string Take() {
    StartLine();
    return std::move(text_);
  }
  // Where the next line will start, and the end of the text so far; both right after StartLine.
  std::int32_t NextLineStart() const {
    // The committed line will follow the LF that StartLine inserts: with text "Hello" (5 units)
    // the next line starts at 6; with no text it starts at 0.
    return static_cast<std::int32_t>(text_.empty() ? 0 : text_.size() + 1);
  }
  // The uncommitted line is not counted, so this is only the true end right after StartLine.
  std::int32_t End() const { return static_cast<std::int32_t>(text_.size()); }

 private:
  std::u16string text_;
  std::u16string line_;
  bool pendingSpace_ = false;
};

std::u16string TextOf(const GumboText& text) {
  return FromUtf8(text.text);
}

// Visits the elements under root that are not left out, depth first, without recursion.
template <typename Visit>
void ForEachShownElement(const GumboNode* root, Visit visit) {
  // Children are pushed in reverse so they pop in document order; a visit returning false ends the
  // whole walk.
  std::vector<const GumboNode*> pending{root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT || IsLeftOut(*node)) continue;
    if (!visit(*node)) return;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = children.length; i-- > 0;)
      pending.push_back(static_cast<const GumboNode*>(children.data[i]));
  }
}

// Unlike ForEachShownElement this also descends into left-out elements and returns the first HTML
// element of that name in document order.
const GumboNode* FindElement(const GumboNode* root, const char* name) {
  const GumboNode* found = nullptr;
  std::vector<const GumboNode*> pending{root};
  while (!pending.empty() && found == nullptr) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    if (node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
        ElementName(node->v.element) == name)
      found = node;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = children.length; i-- > 0;)
      pending.push_back(static_cast<const GumboNode*>(children.data[i]));
  }
  return found;
}

// The page's main element, or its only article, or else its body.
const GumboNode* ContentRoot(const GumboNode* document) {
  // Without a body the walk starts at the document node; the first main in document order wins,
  // and two or more articles fall back to the start node.
  const GumboNode* body = FindElement(document, "body");
  const GumboNode* start = body != nullptr ? body : document;
  const GumboNode* main = nullptr;
  std::vector<const GumboNode*> articles;
  ForEachShownElement(start, [&](const GumboNode& node) {
    const std::string name = ElementName(node.v.element);
    if (name == "main" && main == nullptr) main = &node;
    if (name == "article") articles.push_back(&node);
    return true;
  });
  if (main != nullptr) return main;
  if (articles.size() == 1) return articles.front();
  return start;
}

// The readable text with the ranges of its block quotations and headings.
struct ReadableDocument {
  std::u16string Text;
  std::vector<TextRange> Quotations;
  std::vector<TextRange> Headings;
};

// Each Frame holds an element and the index of its next child; enter adds text at once and pushes
// a frame only for shown elements, so the tree is walked without recursion.
ReadableDocument ReadableText(const GumboNode* root) {
  ReadableDocument document;
  TextLines lines;
  enum class Structure { None, Quotation, Heading };
  struct Frame {
    const GumboNode* node;
    unsigned next;
    bool block;
    bool keepsBreaks;
    Structure structure = Structure::None;
    std::int32_t start = 0;
  };
  // A counter, so nested elements that keep line breaks keep them until the outermost one closes.
  int keepBreaks = 0;
  std::vector<Frame> stack;
  const auto enter = [&](const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
      lines.Add(TextOf(node->v.text), keepBreaks > 0);
      return;
    }
    if (node->type != GUMBO_NODE_ELEMENT || IsLeftOut(*node)) return;
    const std::string name = ElementName(node->v.element);
    if (name == "br") {
      lines.StartLine();
      return;
    }
    if (name == "td" || name == "th") lines.SeparateCell();
    const unsigned flags = HtmlElementFlags(name);
    const bool block = (flags & kHtmlBlock) != 0;
    if (block) lines.StartLine();
    const bool keeps = (flags & kHtmlKeepsLineBreaks) != 0;
    if (keeps) ++keepBreaks;
    Frame frame{node, 0, block, keeps};
    if (block && name == "blockquote") frame.structure = Structure::Quotation;
    if (block && (flags & kHtmlHeading) != 0) frame.structure = Structure::Heading;
    // Taken after the block's StartLine; example: after "Intro" an h1 "Title" starts at 6, and on
    // close End is 11, giving the range {6, 11}.
    frame.start = lines.NextLineStart();
    stack.push_back(frame);
  };
  enter(root);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const GumboVector& children = frame.node->v.element.children;
    if (frame.next < children.length) {
      const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
      enter(child);
      continue;
    }
    if (frame.block) lines.StartLine();
    if (frame.keepsBreaks) --keepBreaks;
    // An element that added no text leaves End below its start (5 against 6 in the example above),
    // so no empty range is recorded.
    if (frame.structure != Structure::None && lines.End() > frame.start) {
      (frame.structure == Structure::Quotation ? document.Quotations : document.Headings)
          .push_back({frame.start, lines.End()});
    }
    stack.pop_back();
  }
  document.Text = lines.Take();
  // Inner elements close, and are recorded, before outer ones; sorting by start puts the ranges
  // back in document order.
  const auto byStart = [](const TextRange& a, const TextRange& b) { return a.Start < b.Start; };
  std::sort(document.Quotations.begin(), document.Quotations.end(), byStart);
  std::sort(document.Headings.begin(), document.Headings.end(), byStart);
  return document;
}

// Only the title's direct text children count, joined into one line with whitespace collapsed.
std::u16string TitleOf(const GumboNode* document) {
  const GumboNode* title = FindElement(document, "title");
  if (title == nullptr) return {};
  TextLines lines;
  const GumboVector& children = title->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
      lines.Add(TextOf(child->v.text), false);
  }
  return lines.Take();
}

// Lets unique_ptr free the parse tree through gumbo_destroy_output.
struct OutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

}  // namespace

// The text alone; quotation and heading ranges are dropped.
ReadOutcome<std::u16string> ReadWebPage(std::string_view bytes, std::string_view httpCharset) {
  ReadOutcome<ImportedDocument> page = ReadWebPageDocument(bytes, httpCharset);
  if (!page.Ok()) return ReadOutcome<std::u16string>::Failure(page);
  return ReadOutcome<std::u16string>::Success(std::move(page.Value.Text));
}

ReadOutcome<ImportedDocument> ReadWebPageDocument(std::string_view bytes,
                                                  std::string_view httpCharset) {
  using Outcome = ReadOutcome<ImportedDocument>;
  // Checked before any decoding so an oversized page costs nothing more.
  if (bytes.size() > kMaxPageBytes)
    return Outcome::Failure(ReadError::TooLarge, "the page is larger than the " +
                                                     DescribeByteCount(kMaxPageBytes) +
                                                     " that can be imported");
  const DecodedPage decoded = DecodePageBytes(bytes, httpCharset);
  // Gumbo parses UTF-8, so the decoded UTF-16 text is encoded back.
  const std::string markup = ToUtf8(decoded.Text);
  // Measured before parsing, so an over-deep or over-large tree is refused before gumbo builds it.
  const PageShape shape = MeasurePage(markup, kMaxNestingDepth, kMaxPageElements);
  if (shape.Depth > kMaxNestingDepth)
    return Outcome::Failure(ReadError::TooLarge, "the page's elements are nested more than " +
                                                     std::to_string(kMaxNestingDepth) + " deep");
  if (shape.StartTags > kMaxPageElements)
    return Outcome::Failure(
        ReadError::TooLarge,
        "the page has more than " + std::to_string(kMaxPageElements) + " elements");
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the parse errors of real pages are many and not needed
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&options, markup.data(), markup.size()));
  // A null parse result is reported as damage rather than dereferenced.
  if (!output) return Outcome::Failure(ReadError::Damaged, "the page could not be parsed");
  const std::u16string title = TitleOf(output->root);
  ReadableDocument readable = ReadableText(ContentRoot(output->root));
  ImportedDocument document;
  document.Quotations = std::move(readable.Quotations);
  document.Headings = std::move(readable.Headings);
  // An empty title, or one the text already starts with, is not added, so the title never appears
  // twice.
  if (title.empty() || readable.Text.starts_with(title)) {
    document.Text = std::move(readable.Text);
    return Outcome::Success(std::move(document));
  }
  // The title goes first, on a line of its own: a heading, and every range moves after it.
  const auto shift = static_cast<std::int32_t>(readable.Text.empty() ? 0 : title.size() + 1);
  for (std::vector<TextRange>* ranges : {&document.Quotations, &document.Headings}) {
    for (TextRange& range : *ranges) {
      range.Start += shift;
      range.End += shift;
    }
  }
  // Inserted at the front, which keeps Headings sorted since every other range now starts later.
  document.Headings.insert(document.Headings.begin(),
                           TextRange{0, static_cast<std::int32_t>(title.size())});
  document.Text = readable.Text.empty() ? title : title + u"\n" + readable.Text;
  return Outcome::Success(std::move(document));
}

ReadOutcome<std::u16string> ReadDownloadedArticle(std::string_view bytes,
                                                  std::string_view contentType) {
  // The media type is the part before ';', lowered and trimmed: " Text/HTML; charset=utf-8" gives
  // "text/html".
  std::string type = AsciiLowered(contentType.substr(0, contentType.find(';')));
  while (!type.empty() && IsAsciiSpace(type.back())) type.pop_back();
  while (!type.empty() && IsAsciiSpace(type.front())) type.erase(type.begin());
  const std::string charset = CharsetFromContentType(contentType);
  // No type, an HTML type, or bytes that LooksLikeWebPage accepts go to the HTML path with the
  // content type's charset.
  if (type.empty() || type == "text/html" || type == "application/xhtml+xml" ||
      LooksLikeWebPage(bytes))
    return ReadWebPage(bytes, charset);
  // Other text types are only decoded and have their line breaks normalized; they carry no ranges.
  if (type.starts_with("text/")) {
    DecodedPage text = DecodePageBytes(bytes, charset);
    return ReadOutcome<std::u16string>::Success(NormalizeLineBreaks(text.Text));
  }
  // Any remaining type is refused as Unsupported, naming the type.
  return ReadOutcome<std::u16string>::Failure(
      ReadError::Unsupported,
      "the address gives a file of type " + type + ", not a web page or text");
}

}  // namespace vellora
