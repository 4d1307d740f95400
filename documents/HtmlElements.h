// What the web page readers know about HTML elements by name: one table that serves both the
// nesting estimate made before parsing and the reading of the parsed page's text.
#pragma once

#include <string_view>

namespace vellora {

enum HtmlElementFlag : unsigned {
  kHtmlVoid = 1u << 0,
  // style, xmp, iframe, noembed, noframes, title, textarea: text up to their end tag
  kHtmlRawText = 1u << 1,
  kHtmlScript = 1u << 2,
  kHtmlPlainText = 1u << 3,
  kHtmlSpecial = 1u << 4,   // the parser's "special" elements
  kHtmlBoundary = 1u << 5,  // ends the default scope
  kHtmlClosesP = 1u << 6,
  kHtmlFormatting = 1u << 7,
  kHtmlHeading = 1u << 8,
  kHtmlMarker = 1u << 9,    // opens a new level of the active formatting elements
  kHtmlForeign = 1u << 10,  // svg, math
  kHtmlNotCounted = 1u << 11,
  kHtmlLooseSpecial = 1u << 12,  // address, div, p: do not stop the search for an open li, dd or dt
  // For the page's readable text:
  kHtmlLeftOut = 1u << 13,          // its content is not part of the article (menus, scripts...)
  kHtmlBlock = 1u << 14,            // starts and ends a line of text
  kHtmlKeepsLineBreaks = 1u << 15,  // pre and its kin: line breaks inside are kept
};

// The flags of an element by its lower-case name; 0 for a name the table does not hold.
unsigned HtmlElementFlags(std::string_view lowerCaseName);

}  // namespace vellora
