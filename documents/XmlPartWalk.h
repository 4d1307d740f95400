// The one walk over the XML part of a word-processing document (the docx and odt readers): it
// refuses declared entities and too deep nesting, leaves out the elements a reader skips with all
// they hold, and words XML failures the same way for every reader.
#pragma once

#include <QStringView>
#include <QXmlStreamReader>
#include <optional>
#include <string>
#include <string_view>

namespace vellora {

// What a reader does at each step of the walk. Start, End and Text see only what lies outside
// skipped elements; a message returned by Start or Text stops the walk with that failure.
class XmlPartReader {
 public:
  virtual ~XmlPartReader() = default;
  // Whether the element just opened is left out together with everything inside it.
  virtual bool Skips(const QXmlStreamReader& xml) const = 0;
  virtual std::optional<std::string> Start(const QXmlStreamReader& xml) = 0;
  virtual void End(const QXmlStreamReader& xml) = 0;
  virtual std::optional<std::string> Text(QStringView text) = 0;
};

// Walks the part's bytes; returns why it failed (naming the part), or nothing when it was read
// to its end.
std::optional<std::string> WalkXmlPart(std::string_view xmlBytes, const std::string& partName,
                                       XmlPartReader& reader);

}  // namespace vellora
