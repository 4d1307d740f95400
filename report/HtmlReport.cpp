/*
 * Renders a comparison report as one self-contained web page: the header facts, tables of counted
 * and left-out blocks, and the two articles side by side with each block's text marked in its
 * colour. RenderHtmlReport cuts both articles into runs and records on which side each block has
 * an anchor. It passes that record to the table and column writers, so that every "Go to" link and
 * every link inside a marked run points at an id that exists. All text goes through
 * AppendEscapedHtml, which turns UTF-16 or UTF-8 into escaped UTF-8. The stylesheet is embedded,
 * so the page needs no other files.
 */
#include "HtmlReport.h"

#include <algorithm>
#include <cstdio>

#include "Exclusions.h"

namespace vellora {

namespace {

// A marked run that a link targets is outlined and scrolls to 4rem below the top, and a targeted
// empty place span shows a marker after it. In print the columns stack, each article starts on a
// new page, and print-color-adjust keeps the highlight colours.
constexpr const char* kStyle = R"css(
*{box-sizing:border-box}
body{margin:0;padding:1.5rem;font:15px/1.5 "DejaVu Sans",Arial,Helvetica,sans-serif;color:#111;background:#fff}
h1{font-size:1.5rem;margin:0 0 .5rem}
h2{font-size:1.15rem;margin:1.2rem 0 .5rem}
dl.facts{display:grid;grid-template-columns:max-content 1fr;gap:.15rem 1rem;margin:0}
dl.facts dt{font-weight:bold}
dl.facts dd{margin:0}
table{border-collapse:collapse;width:100%}
th,td{border:1px solid #bbb;padding:.2rem .45rem;text-align:left;vertical-align:top}
th{background:#eee}
td.n{text-align:right;white-space:nowrap}
.sw{display:inline-block;width:1.6em;height:1em;border:1px solid #555;vertical-align:middle}
.cols{display:grid;grid-template-columns:1fr 1fr;gap:1.5rem;align-items:start}
.col{min-width:0}
.text{white-space:pre-wrap;overflow-wrap:anywhere;border:1px solid #ccc;padding:.75rem;margin:0;font:inherit}
mark{color:#000;padding:0}
mark a{color:inherit;text-decoration:none}
mark a:hover{text-decoration:underline}
mark:target{outline:3px solid #d00;outline-offset:1px;box-shadow:0 0 0 6px rgba(221,0,0,.25)}
mark:target{scroll-margin-top:4rem}
.place:target{scroll-margin-top:4rem}
.place:target::after{content:"\25B6";color:#d00}
.none{font-style:italic}
mark,.sw{-webkit-print-color-adjust:exact;print-color-adjust:exact}
@media print{
body{padding:0;font-size:10pt}
.cols{display:block}
.col{break-before:page}
.text{border:none;padding:0}
a{color:inherit;text-decoration:none}
tr{break-inside:avoid}
}
)css";

// Encodes one code point as 1 to 4 UTF-8 bytes; for example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Escapes the five characters that are markup in text or attributes. Newline and tab are kept
// because the text block preserves white space, and other control characters are written as
// numeric references.
void AppendCharacter(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    case U'"':
      out += "&quot;";
      return;
    case U'\'':
      out += "&#39;";
      return;
    case U'\n':
    case U'\t':
      out += static_cast<char>(c);
      return;
    default:
      break;
  }
  if (c == 0) {
    out += "\xEF\xBF\xBD";  // a NUL has no place in a page
  } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    static const char hex[] = "0123456789ABCDEF";
    out += "&#x";
    if (c >= 0x10) out += hex[(c >> 4) & 0xF];
    out += hex[c & 0xF];
    out += ';';
  } else {
    AppendUtf8(out, c);
  }
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  AppendEscapedHtml(out, utf8);
  return out;
}

// The block number in an id is 1-based and the id carries the side, so block index 2 on side 1 is
// "a1-b3". Marks and place spans use the same ids.
std::string BlockId(int side, std::size_t block) {
  return "a" + std::to_string(side) + "-b" + std::to_string(block + 1);
}

// The term is written unescaped, so callers pass fixed text; the value must already be escaped.
void AppendFact(std::string& out, std::string_view term, const std::string& escapedValue) {
  out += "<dt>";
  out += term;
  out += "</dt><dd>";
  out += escapedValue;
  out += "</dd>\n";
}

void AppendHeader(std::string& out, const ComparisonReport& report) {
  out += "<header>\n<h1>";
  AppendEscapedHtml(out, report.Brand);
  if (!report.Version.empty()) {
    out += " ";
    AppendEscapedHtml(out, report.Version);
  }
  out += " &#8212; comparison report</h1>\n<dl class=\"facts\">\n";
  for (const ReportFact& fact : HeaderFacts(report))
    AppendFact(out, fact.Term, Escaped(fact.Value));
  out += "</dl>\n</header>\n";
}

// One table of blocks: the counted ones, or those left out with the reason.
void AppendBlockRows(std::string& out, const ComparisonReport& report,
                     const std::vector<bool> (&onSide)[2], bool leftOut) {
  const auto& blocks = report.Outcome.Blocks;
  out +=
      "<table>\n<thead><tr><th>Block</th><th>Colour</th><th>Words in Article 1</th>"
      "<th>Words in Article 2</th>";
  if (leftOut) out += "<th>Left out as</th>";
  out += "<th>First words</th><th>Go to</th></tr></thead>\n<tbody>\n";
  // Both tables walk all the blocks and keep those of one kind. The numbers shown are therefore
  // block indices plus 1 and may skip values in either table.
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const MatchBlock& block = blocks[b];
    if ((block.Excluded != Exclusion::None) != leftOut) continue;
    out += "<tr><td class=\"n\">" + std::to_string(b + 1) +
           "</td><td><span class=\"sw\" style=\"background:" + CssColor(block.Color) +
           "\"></span></td><td class=\"n\">" + std::to_string(block.Words1) +
           "</td><td class=\"n\">" + std::to_string(block.Words2) + "</td><td>";
    if (leftOut) out += std::string(ExclusionName(block.Excluded)) + "</td><td>";
    AppendEscapedHtml(out, BlockOpening(report, block));
    out += "</td><td>";
    // A link goes only to a side where the block has an anchor, according to onSide; when both
    // sides have one, a space separates the two links.
    for (int side = 1; side <= 2; ++side) {
      if (!onSide[side - 1][b]) continue;
      if (side == 2 && onSide[0][b]) out += " ";
      out += "<a href=\"#" + BlockId(side, b) + "\">Article " + std::to_string(side) + "</a>";
    }
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void AppendPassageTable(std::string& out, const ComparisonReport& report,
                        const std::vector<bool> (&onSide)[2]) {
  out += "<section id=\"passages\">\n<h2>Shared passages</h2>\n";
  const auto& blocks = report.Outcome.Blocks;
  const auto leftOut = std::count_if(blocks.begin(), blocks.end(), [](const MatchBlock& b) {
    return b.Excluded != Exclusion::None;
  });
  // This case also covers an outcome with no blocks at all, where both counts are 0.
  if (blocks.size() == static_cast<std::size_t>(leftOut)) {
    out += "<p class=\"none\">No shared passages.</p>\n";
  } else {
    AppendBlockRows(out, report, onSide, false);
  }
  out += "</section>\n";
  // With no left-out blocks, the second table and its heading are left out of the page.
  if (leftOut == 0) return;
  // Quoted, cited or given text: shown apart and not counted in the shares.
  out += "<section id=\"left-out\">\n<h2>Left out (not counted)</h2>\n";
  AppendBlockRows(out, report, onSide, true);
  out += "</section>\n";
}

// Where a block none of whose words is marked as its own on a side (a passage copied twice, its
// words coloured by the later block) still has its place: the block's first word on that side.
struct BlockPlace {
  std::int32_t Offset = 0;  // UTF-16 offset of the word in the article's text
  std::size_t Block = 0;
};

// Looks only at blocks with no marked run on this side, and only if the block's first word on that
// side exists.
std::vector<BlockPlace> UnmarkedBlockPlaces(const ReportArticle& article,
                                            const std::vector<MatchBlock>& blocks, int side,
                                            const std::vector<bool>& marked) {
  std::vector<BlockPlace> places;
  const std::int32_t count = article.Words.Count();
  const auto textSize = static_cast<std::int32_t>(article.Text.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (marked[b]) continue;
    const std::int32_t first = side == 1 ? blocks[b].First1 : blocks[b].First2;
    const std::int32_t last = side == 1 ? blocks[b].Last1 : blocks[b].Last2;
    if (first < 0 || first >= count || last < first) continue;
    places.push_back({std::clamp(article.Words[first].StartPos - 1, 0, textSize), b});
  }
  // Sorting by offset puts the places in text order, which AppendWithPlaces needs because it
  // consumes them with one forward index. The stable sort keeps block order for places that fall
  // on the same word.
  std::stable_sort(places.begin(), places.end(),
                   [](const BlockPlace& a, const BlockPlace& b) { return a.Offset < b.Offset; });
  return places;
}

// The piece of text from begin to end, with an empty target for each place that falls in it.
void AppendWithPlaces(std::string& out, std::u16string_view text, std::int32_t begin,
                      std::int32_t end, int side, const std::vector<BlockPlace>& places,
                      std::size_t& next) {
  // next is shared by all calls for one column, so each place is written once, in the first piece
  // that reaches its offset. A place whose offset lies before begin is written at begin.
  std::int32_t from = begin;
  while (next < places.size() && places[next].Offset < end) {
    // Example: for the piece 100..140 with places at 90 and 120, the first span is written at 100,
    // then text 100..120, then the second span, then text 120..140.
    const std::int32_t at = std::max(places[next].Offset, from);
    AppendEscapedHtml(
        out, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(at - from)));
    out += "<span class=\"place\" id=\"" + BlockId(side, places[next].Block) + "\"></span>";
    from = at;
    ++next;
  }
  AppendEscapedHtml(
      out, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)));
}

void AppendColumn(std::string& out, const ReportArticle& article, int side,
                  const std::vector<ReportRun>& runs, const std::vector<BlockPlace>& places,
                  const std::vector<bool> (&onSide)[2]) {
  // Links inside a marked run lead to the same block on the other side.
  const int partner = side == 1 ? 2 : 1;
  out += "<section class=\"col\" id=\"article" + std::to_string(side) + "\">\n<h2>Article " +
         std::to_string(side) + ": ";
  AppendEscapedHtml(out, article.Source);
  out += "</h2>\n<div class=\"text\">";
  const std::u16string_view text = article.Text;
  std::size_t nextPlace = 0;
  for (const ReportRun& run : runs) {
    if (run.Color == NoHighlight) {
      AppendWithPlaces(out, text, run.Begin, run.End, side, places, nextPlace);
      continue;
    }
    out += "<mark";
    if (run.Block >= 0) {
      const auto b = static_cast<std::size_t>(run.Block);
      // Only the block's first run carries the id, so the id appears once in the page.
      if (run.FirstOfBlock) out += " id=\"" + BlockId(side, b) + "\"";
      out += " class=\"b" + std::to_string(b + 1) + "\"";
    }
    out += " style=\"background:" + CssColor(run.Color) + "\">";
    // The link is added only when the other side has an anchor for this block, either a mark or a
    // place span.
    const bool linked = run.Block >= 0 && onSide[partner - 1][static_cast<std::size_t>(run.Block)];
    if (linked) {
      out += "<a href=\"#" + BlockId(partner, static_cast<std::size_t>(run.Block)) + "\">";
    }
    AppendWithPlaces(out, text, run.Begin, run.End, side, places, nextPlace);
    out += linked ? "</a></mark>" : "</mark>";
  }
  // Places past the last run (none in a well-formed article) still get their targets.
  AppendWithPlaces(out, text, static_cast<std::int32_t>(text.size()),
                   static_cast<std::int32_t>(text.size()), side, places, nextPlace);
  // The call above writes only places whose offset is below the text size. Places clamped to
  // exactly the text's end are written here.
  while (nextPlace < places.size()) {
    out += "<span class=\"place\" id=\"" + BlockId(side, places[nextPlace++].Block) + "\"></span>";
  }
  out += "</div>\n</section>\n";
}

}  // namespace

void AppendEscapedHtml(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each UTF-16 unit is taken as a code point unless it starts a valid surrogate pair.
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone high or low surrogate cannot be written as UTF-8, so it becomes U+FFFD.
      c = 0xFFFD;
    }
    // Printable ASCII other than the five markup characters is copied directly; everything else
    // goes through AppendCharacter.
    if (c >= 0x20 && c < 0x7F && c != U'&' && c != U'<' && c != U'>' && c != U'"' && c != U'\'') {
      out += static_cast<char>(c);
    } else {
      AppendCharacter(out, c);
    }
  }
}

void AppendEscapedHtml(std::string& out, std::string_view utf8) {
  // Works byte by byte and examines only ASCII bytes, so multi-byte sequences pass through
  // unchanged.
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      out += c;  // already UTF-8; multi-byte sequences carry no markup
    } else {
      AppendCharacter(out, u);
    }
  }
}

std::string RenderHtmlReport(const ComparisonReport& report) {
  const auto& blocks = report.Outcome.Blocks;
  const std::vector<ReportRun> runs1 = SplitIntoRuns(report.Article1, blocks, 1);
  const std::vector<ReportRun> runs2 = SplitIntoRuns(report.Article2, blocks, 2);
  // onSide[s][b] records whether block b has an anchor in article s + 1. It starts from the runs,
  // where each run with a block marks that block.
  std::vector<bool> onSide[2] = {std::vector<bool>(blocks.size(), false),
                                 std::vector<bool>(blocks.size(), false)};
  for (const ReportRun& run : runs1) {
    if (run.Block >= 0) onSide[0][static_cast<std::size_t>(run.Block)] = true;
  }
  for (const ReportRun& run : runs2) {
    if (run.Block >= 0) onSide[1][static_cast<std::size_t>(run.Block)] = true;
  }
  // A block whose words on a side all show another block's colour keeps a target at its first
  // word there, so that every link to it lands on its text.
  const std::vector<BlockPlace> places1 =
      UnmarkedBlockPlaces(report.Article1, blocks, 1, onSide[0]);
  const std::vector<BlockPlace> places2 =
      UnmarkedBlockPlaces(report.Article2, blocks, 2, onSide[1]);
  // Places are added only after UnmarkedBlockPlaces has read the marked flags. From here on, the
  // tables and columns link to every block that has any target on a side.
  for (const BlockPlace& place : places1) onSide[0][place.Block] = true;
  for (const BlockPlace& place : places2) onSide[1][place.Block] = true;

  std::string out;
  // The reserve estimates the output size: about two bytes per text unit, 80 per run, 300 per
  // block row, and 8 KiB for the head and style. It only saves reallocations.
  out.reserve((report.Article1.Text.size() + report.Article2.Text.size()) * 2 +
              (runs1.size() + runs2.size()) * 80 + blocks.size() * 300 + 8192);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta name=\"generator\" content=\"";
  AppendEscapedHtml(out, report.Brand);
  out += "\">\n<title>";
  AppendEscapedHtml(out, report.Brand);
  out += " report: ";
  AppendEscapedHtml(out, report.Article1.Source);
  out += " / ";
  AppendEscapedHtml(out, report.Article2.Source);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  // The header and tables come first, then the two columns; the tables link into the columns
  // through the ids the columns write.
  AppendHeader(out, report);
  AppendPassageTable(out, report, onSide);
  out += "<main class=\"cols\">\n";
  AppendColumn(out, report.Article1, 1, runs1, places1, onSide);
  AppendColumn(out, report.Article2, 2, runs2, places2, onSide);
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace vellora
