// The one walk over the XML part of a word-processing document (the docx and odt readers): it
// refuses declared entities and too deep nesting, leaves out the elements a reader skips with all
// they hold, and words XML failures the same way for every reader.
#pragma once

#include <QStringView>
#include <QXmlStreamReader>
#include <optional>
#include <string>
#include <string_view>

#include "BoundedText.h"
#include "ReadOutcome.h"

namespace vellora {

// What a reader does at each step of the walk, writing the part's text into Out(). Start, End
// and Text see only what lies outside skipped elements; a message returned by Start or Text (the
// text would pass its limit) stops the walk with that failure.
class XmlPartReader {
 public:
  // textLimit: the longest text the reader may write, in UTF-16 units.
  explicit XmlPartReader(std::size_t textLimit) : out_(textLimit) {}
  virtual ~XmlPartReader() = default;
  // Whether the element just opened is left out together with everything inside it.
  virtual bool Skips(const QXmlStreamReader& xml) const = 0;
  virtual std::optional<std::string> Start(const QXmlStreamReader& xml) = 0;
  virtual void End(const QXmlStreamReader& xml) = 0;
  virtual std::optional<std::string> Text(QStringView text) = 0;

 protected:
  BoundedText& Out() { return out_; }

 private:
  friend ReadOutcome<std::u16string> ReadXmlPartText(std::string_view, const std::string&,
                                                     XmlPartReader&);
  BoundedText out_;
};

// Walks the part's bytes with the reader and gives the text it wrote, or why the walk failed
// (naming the part).
ReadOutcome<std::u16string> ReadXmlPartText(std::string_view xmlBytes, const std::string& partName,
                                            XmlPartReader& reader);

}  // namespace vellora
