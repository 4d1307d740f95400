#include "Quotations.h"

#include <algorithm>
#include <array>

namespace vellora {
namespace {

// The pairs of marks read as quotations. A new pair is one more line.
struct QuotePair {
  char16_t Open;
  char16_t Close;
};
constexpr std::array<QuotePair, 12> kQuotePairs{{
    {u'"', u'"'},
    {u'\u201C', u'\u201D'},  // “ ”
    {u'\u2018', u'\u2019'},  // ‘ ’
    {u'\u2018', u'\''},      // ‘ ' (an article's text holds ’ as ')
    {u'\'', u'\''},
    {u'\'', u'\u2019'},
    {u'\u00AB', u'\u00BB'},  // « »
    {u'\u201E', u'\u201C'},  // „ “
    {u'\u201E', u'\u201D'},  // „ ”
    {u'\u201A', u'\u2018'},  // ‚ ‘
    {u'\u300C', u'\u300D'},  // 「 」
    {u'\u300E', u'\u300F'},  // 『 』
}};

// Quotations nested deeper than this are not read; it keeps every mark's work bounded.
constexpr std::size_t kMaxDepth = 64;

bool IsSingleQuote(char16_t c) {
  return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A';
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
         c == u'\u00A0' || c == u'\u3000' || (c >= u'\u2000' && c <= u'\u200B');
}

// Letters and digits as far as apostrophes are concerned: anything that is not a space, a
// punctuation mark of ASCII or a quotation mark.
bool IsWordChar(char16_t c) {
  if (IsSpace(c)) return false;
  if (c < 0x80)
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c >= u'\u2010' && c <= u'\u205E') return false;  // general punctuation
  if (c >= u'\u3000' && c <= u'\u303F') return false;  // CJK punctuation
  return c != u'\u00AB' && c != u'\u00BB' && c != u'\u00A0';
}

bool Opens(char16_t c) {
  for (const QuotePair& pair : kQuotePairs) {
    if (pair.Open == c) return true;
  }
  return false;
}

bool Closes(char16_t open, char16_t close) {
  for (const QuotePair& pair : kQuotePairs) {
    if (pair.Open == open && pair.Close == close) return true;
  }
  return false;
}

struct OpenMark {
  std::int32_t Position;
  char16_t Mark;
};

}  // namespace

std::vector<TextRange> FindQuotations(std::u16string_view text, const TListWords& words,
                                      std::int32_t maxWords) {
  std::vector<TextRange> quotations;
  std::vector<OpenMark> open;
  const auto size = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < size; ++i) {
    const char16_t c = text[static_cast<std::size_t>(i)];
    // Nearly every character is no mark: of ASCII only the two straight quotes are.
    if (c < 0x80 && c != u'"' && c != u'\'') continue;
    const bool mark = Opens(c) || c == u'\u201D' || c == u'\u00BB' || c == u'\u300D' ||
                      c == u'\u300F' || c == u'\u2019';
    if (!mark) continue;
    const char16_t before = i > 0 ? text[static_cast<std::size_t>(i - 1)] : u' ';
    const char16_t after = i + 1 < size ? text[static_cast<std::size_t>(i + 1)] : u' ';
    // don't, l'homme, 1'000: an apostrophe inside a word
    if (IsSingleQuote(c) && IsWordChar(before) && IsWordChar(after)) continue;
    // A straight mark points both ways: it closes only after a word and opens only before one.
    const bool straight = c == u'"' || c == u'\'';
    if (!straight || !IsSpace(before)) {
      std::size_t k = open.size();
      while (k > 0 && !Closes(open[k - 1].Mark, c)) --k;
      if (k > 0) {
        const TextRange range{open[k - 1].Position, i + 1};
        open.resize(k - 1);
        const std::int32_t inside = WordsStartingIn(words, range);
        if (inside >= 1 && inside <= maxWords) quotations.push_back(range);
        continue;
      }
    }
    const bool beforeWord = i + 1 < size && !(straight && IsSpace(after));
    // An opening single quote starts a word: the ' of students' essays opens nothing.
    if (Opens(c) && beforeWord && !(IsSingleQuote(c) && IsWordChar(before)) &&
        open.size() < kMaxDepth) {
      open.push_back({i, c});
    }
  }
  return MergedRanges(std::move(quotations));
}

std::vector<TextRange> FindBlockQuoteLines(std::u16string_view text) {
  std::vector<TextRange> lines;
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  while (start < size) {
    const std::size_t lineBreak = text.find(u'\n', static_cast<std::size_t>(start));
    const std::int32_t end =
        lineBreak == std::u16string_view::npos ? size : static_cast<std::int32_t>(lineBreak);
    std::int32_t i = start;
    while (i < end && i - start < 3 && text[static_cast<std::size_t>(i)] == u' ') ++i;
    if (i < end && text[static_cast<std::size_t>(i)] == u'>') lines.push_back({start, end + 1});
    start = end + 1;
  }
  // A quoted line reaches into the line break after it, so that consecutive lines touch.
  for (TextRange& line : lines) line.End = std::min(line.End, size);
  return MergedRanges(std::move(lines));
}

}  // namespace vellora
