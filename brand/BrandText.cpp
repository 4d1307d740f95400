/*
 * Reads the tagged settings text, where each value sits between <%%Name%%> and <%%/Name%%>, found
 * ignoring ASCII case. ReadBrandText walks the kBrandFields table and then the numbered series
 * with one shared position, so each tag is looked for only after the previous one, and it records
 * every search in a FieldTrace. The line helpers normalize line ends to CRLF, and ExtractTagValue
 * gives a single-tag search for the last news id.
 */
#include "BrandText.h"

namespace vellora {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One search of the loader on the whole text from pos, moving pos as ExtractTagValue cuts.
FieldTrace ExtractAt(const std::string& text, std::string_view name, std::size_t& pos) {
  FieldTrace trace;
  trace.Name = std::string(name);
  const std::string open = OpeningTag(name);
  const std::string close = ClosingTag(name);
  const std::size_t at = FindIgnoringCase(text, open, pos);
  // Without an opening tag pos stays, so the next field is searched from the same point.
  if (at == std::string::npos) return trace;
  trace.OpeningFound = true;
  trace.OpeningOffset = at;
  const std::size_t after = at + open.size();
  const std::size_t end = FindIgnoringCase(text, close, after);
  if (end == std::string::npos) {
    // Without a closing tag the search resumes after the opening tag, and the value stays empty.
    pos = after;
    return trace;
  }
  trace.ClosingFound = true;
  // A value over its cap is kept only as a length and reads as empty.
  if (end - after > FieldCap(name)) {
    trace.DroppedLength = end - after;
  } else {
    trace.Value = text.substr(after, end - after);
  }
  // pos stops at the closing tag, as ExtractTagValue's cut does. A field written before the
  // previous one found is never seen: if AffiliateID stands ahead of BranderCode in the text, it
  // is missed.
  pos = end;
  return trace;
}

}  // namespace

std::size_t FieldCap(std::string_view name) {
  for (const BrandField& field : kBrandFields) {
    if (name == field.Name) return field.Cap;
  }
  // Names outside the table are series entries: Welcome entries get the page cap, and Banner and
  // Link entries get the short cap.
  return name.starts_with("Welcome") ? kMaxPageFieldBytes : kMaxShortFieldBytes;
}

std::vector<std::string> SplitSettingsLines(std::string_view raw) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(raw.substr(start, i - start));
      // A CR LF pair is one break, and a lone CR or LF is one too. "a\r\nb\nc" gives a, b, c, and
      // "a\n\nb" keeps the empty middle line.
      i += (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // A last line without a break is kept, and a text ending in a break adds no empty line.
  if (start < raw.size()) lines.emplace_back(raw.substr(start));
  return lines;
}

std::string JoinSettingsLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string NormalizeSettingsText(std::string_view raw) {
  return JoinSettingsLines(SplitSettingsLines(raw));
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
  // Also guards the unsigned subtraction. An empty needle matches at from when from is within the
  // text or at its end.
  if (needle.size() > text.size() || from > text.size() - needle.size()) {
    return needle.empty() && from <= text.size() ? from : std::string_view::npos;
  }
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && LowerAscii(text[i + k]) == LowerAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

std::string OpeningTag(std::string_view name) {
  return "<%%" + std::string(name) + "%%>";
}
std::string ClosingTag(std::string_view name) {
  return "<%%/" + std::string(name) + "%%>";
}

std::string ExtractTagValue(std::string_view openingTag, std::string_view closingTag,
                            std::string& text) {
  const std::size_t at = FindIgnoringCase(text, openingTag);
  if (at == std::string::npos) return {};
  const std::size_t after = at + openingTag.size();
  const std::size_t end = FindIgnoringCase(text, closingTag, after);
  // Without a closing tag the text is cut past the opening tag. Otherwise it is cut up to the
  // closing tag, which stays in the text.
  if (end == std::string::npos) {
    text.erase(0, after);
    return {};
  }
  std::string value = text.substr(after, end - after);
  text.erase(0, end);
  return value;
}

const std::string& BrandTextReading::Value(std::string_view name) const {
  // Static, so the returned reference outlives the call. The first field of that name wins.
  static const std::string kEmpty;
  for (const auto& f : Fields) {
    if (f.Name == name) return f.Value;
  }
  return kEmpty;
}

BrandTextReading ReadBrandText(const std::string& text) {
  BrandTextReading reading;
  std::size_t pos = 0;
  for (const BrandField& field : kBrandFields) {
    reading.Fields.push_back(ExtractAt(text, field.Name, pos));
  }
  std::vector<std::string>* lists[] = {&reading.Welcome, &reading.Banners, &reading.Links};
  for (std::size_t s = 0; s < std::size(kBrandSeries); ++s) {
    for (int n = 1; n <= kMaxSeriesEntries; ++n) {
      FieldTrace trace = ExtractAt(text, std::string(kBrandSeries[s]) + std::to_string(n), pos);
      // A series ends at its first empty value, whether the entry is missing, unclosed, over its
      // cap or written empty, so Banner3 is never read when Banner2 is absent. SeriesTrace keeps
      // every entry, including that last one.
      const bool ends = trace.Value.empty();
      if (!ends) lists[s]->push_back(trace.Value);
      reading.SeriesTrace.push_back(std::move(trace));
      if (ends) break;
    }
  }
  return reading;
}

}  // namespace vellora
