/*
 * Wraps a QCommandLineParser for the tools: the constructor registers --help and each declared
 * option, Parse feeds it UTF-8 arguments, and the getters read the parse back as std::string.
 * Parse and Integer keep usage errors in error_ rather than throwing, so a caller checks the bool
 * or optional and then prints Error().
 */
#include "ToolCommandLine.h"

#include <charconv>

#include "Translations.h"

namespace vellora {

ToolCommandLine::ToolCommandLine(const std::vector<ToolOption>& options, const char* textContext)
    : options_(options), textContext_(textContext) {
  // A single dash can start a long name, so "-name value" reads the same as "--name value".
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Options are still recognised after the first positional argument, so "FILE --name V" sets the
  // option.
  parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
  for (const ToolOption& o : options_) {
    parser_.addOption(o.valueName.isEmpty()
                          ? QCommandLineOption(o.name, o.description)
                          : QCommandLineOption(o.name, o.description, o.valueName));
  }
}

bool ToolCommandLine::Parse(const std::vector<std::string>& args) {
  // QCommandLineParser::parse takes the first element as the program name, so "tool" goes in front
  // of args and is never returned as a positional argument.
  QStringList list{QStringLiteral("tool")};
  for (const std::string& a : args) list << QString::fromStdString(a);
  if (!parser_.parse(list)) {
    error_ = parser_.errorText().toStdString();
    return false;
  }
  return true;
}

bool ToolCommandLine::HelpRequested() const {
  return parser_.isSet(QStringLiteral("help"));
}

bool ToolCommandLine::IsSet(const QString& name) const {
  return parser_.isSet(name);
}

std::string ToolCommandLine::Value(const QString& name) const {
  return parser_.value(name).toStdString();
}

std::vector<std::string> ToolCommandLine::Values(const QString& name) const {
  std::vector<std::string> out;
  for (const QString& v : parser_.values(name)) out.push_back(v.toStdString());
  return out;
}

std::vector<std::string> ToolCommandLine::Positional() const {
  std::vector<std::string> out;
  for (const QString& v : parser_.positionalArguments()) out.push_back(v.toStdString());
  return out;
}

std::optional<std::int64_t> ToolCommandLine::Integer(const QString& name, std::int64_t fallback,
                                                     std::int64_t minimum, std::int64_t maximum) {
  // An absent option yields fallback without checking it against minimum and maximum.
  if (!IsSet(name)) return fallback;
  const std::string value = Value(name);
  std::int64_t parsed = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
  // from_chars takes only an optional minus and digits, and ptr != end rejects trailing text, so
  // "12x" and " 12" fail, as does a number outside the range. For example, with minimum 1 and
  // option count, "0" gives: --count needs a whole number of at least 1, not "0".
  if (value.empty() || ec != std::errc() || ptr != end || parsed < minimum || parsed > maximum) {
    error_ = minimum >= 0
                 ? FillIn(ToolText("ToolCommandLine",
                                   "--%1 needs a whole number of at least %2, not \"%3\""),
                          {name.toStdString(), std::to_string(minimum), value})
                 : FillIn(ToolText("ToolCommandLine", "--%1 needs a whole number, not \"%2\""),
                          {name.toStdString(), value});
    return std::nullopt;
  }
  return parsed;
}

std::string ToolCommandLine::OptionsHelp() const {
  std::size_t width = 0;
  std::vector<std::string> heads;
  for (const ToolOption& o : options_) {
    std::string head = "  --" + o.name.toStdString();
    if (!o.valueName.isEmpty()) head += " " + o.valueName.toStdString();
    // width ends as the longest head, and each line pads to width + 2. Heads "  --a" (5 bytes) and
    // "  --bb X" (8) get 5 and 2 spaces before their descriptions.
    width = std::max(width, head.size());
    heads.push_back(head);
  }
  std::string out;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    out += heads[i] + std::string(width + 2 - heads[i].size(), ' ') +
           ToolText(textContext_, options_[i].description.toUtf8().constData()) + "\n";
  }
  return out;
}

}  // namespace vellora
