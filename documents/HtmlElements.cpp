/*
 * Builds a table once, on first use, that maps lower-case HTML element names to their
 * HtmlElementFlag bits, and answers lookups in it. Each set of names is added with its flag. A
 * name listed in several sets gets all their flags ORed together, so HtmlElementFlags returns them
 * at once. For example, "p" carries kHtmlSpecial, kHtmlClosesP, kHtmlLooseSpecial and kHtmlBlock.
 */
#include "HtmlElements.h"

#include <string_view>
#include <unordered_map>

namespace vellora {
namespace {

const std::unordered_map<std::string_view, unsigned>& Table() {
  // A function-local static, initialized once on the first call and thread-safe in C++11. Its keys
  // view string literals, which live for the whole program.
  static const std::unordered_map<std::string_view, unsigned> table = [] {
    std::unordered_map<std::string_view, unsigned> t;
    // Each set is one string of names, spaces between them.
    const auto add = [&t](std::string_view names, unsigned flags) {
      while (!names.empty()) {
        const std::size_t space = names.find(' ');
        t[names.substr(0, space)] |= flags;
        // The last name has no space after it: find gives npos, substr takes the rest, and the
        // whole view is consumed.
        names.remove_prefix(space == std::string_view::npos ? names.size() : space + 1);
      }
    };
    add("area base basefont bgsound br col embed frame hr img image input keygen link "
        "meta param source track wbr",
        kHtmlVoid);
    add("style xmp iframe noembed noframes title textarea", kHtmlRawText);
    add("script", kHtmlScript);
    add("plaintext", kHtmlPlainText);
    add("address applet area article aside base basefont bgsound blockquote body br "
        "button caption center col colgroup dd details dir div dl dt embed fieldset "
        "figcaption figure footer form frame frameset h1 h2 h3 h4 h5 h6 head header "
        "hgroup hr html iframe img input keygen li link listing main marquee menu meta "
        "nav noembed noframes noscript object ol p param plaintext pre script search "
        "section select source style summary table tbody td template textarea tfoot th "
        "thead title tr track ul wbr xmp",
        kHtmlSpecial);
    add("applet caption html table td th marquee object template", kHtmlBoundary);
    add("address article aside blockquote center details dialog dir div dl fieldset "
        "figcaption figure footer header hgroup main menu nav ol p search section summary "
        "ul h1 h2 h3 h4 h5 h6 pre listing form plaintext table hr xmp li dd dt",
        kHtmlClosesP);
    add("a b big code em font i nobr s small strike strong tt u", kHtmlFormatting);
    add("h1 h2 h3 h4 h5 h6", kHtmlHeading);
    add("applet object marquee template td th caption", kHtmlMarker);
    add("svg math", kHtmlForeign);
    add("html head body", kHtmlNotCounted);
    add("address div p", kHtmlLooseSpecial);
    add("script style noscript template head nav header footer aside form title select "
        "datalist textarea iframe object embed canvas video audio map button",
        kHtmlLeftOut);
    add("address article aside blockquote body caption center dd details dialog dir div "
        "dl dt fieldset figcaption figure footer form frameset h1 h2 h3 h4 h5 h6 header "
        "hgroup hr html legend li listing main menu nav ol optgroup option p plaintext "
        "pre search section summary table tbody thead tfoot tr ul xmp",
        kHtmlBlock);
    add("pre listing xmp plaintext", kHtmlKeepsLineBreaks);
    return t;
  }();
  return table;
}

}  // namespace

// The lookup is exact and case-sensitive, so callers must lower-case the name; an unknown name
// gives 0.
unsigned HtmlElementFlags(std::string_view lowerCaseName) {
  const auto& table = Table();
  const auto it = table.find(lowerCaseName);
  return it == table.end() ? 0u : it->second;
}

}  // namespace vellora
