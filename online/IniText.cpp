/*
 * Scans INI text line by line for one key in one section, remembering whether the current line
 * lies inside the wanted section. The helpers trim only spaces and tabs and compare names while
 * folding only A-Z, so "[Update]" matches "update".
 */
#include "IniText.h"

#include <fstream>
#include <system_error>

namespace vellora {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

}  // namespace

std::string ReadIniValue(std::string_view text, std::string_view section, std::string_view key) {
  // A leading three-byte prefix is dropped so that it does not stick to the first name on the
  // first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimBlanks(text.substr(0, end));
    // Consumes the line and one break byte; a CR LF pair leaves an empty line that the next pass
    // skips.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without ']' or with another name ends the wanted section, so its keys are
      // ignored; a later matching header of the same name is read again.
      inSection = close != std::string_view::npos &&
                  SameName(TrimBlanks(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // Lines without '=' are skipped; for example " Version = 2.1 " inside the wanted section gives
    // "2.1".
    if (SameName(TrimBlanks(line.substr(0, equals)), key))
      return std::string(TrimBlanks(line.substr(equals + 1)));
  }
  return {};
}

}  // namespace vellora
