// The one walk over the XML part of a word-processing document (the docx and odt readers): it
// refuses declared entities and too deep nesting, leaves out the elements a reader skips with all
// they hold, and words XML failures the same way for every reader.
#pragma once

#include <QStringView>
#include <QXmlStreamReader>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoundedText.h"
#include "PlainImport.h"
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
  // The paragraphs the reader found to be block quotations or headings, as ranges of Out().
  std::vector<TextRange>& Quotations() { return quotations_; }
  std::vector<TextRange>& Headings() { return headings_; }

 private:
  friend ReadOutcome<ImportedDocument> ReadXmlPartDocument(std::string_view, const std::string&,
                                                           XmlPartReader&);
  BoundedText out_;
  std::vector<TextRange> quotations_;
  std::vector<TextRange> headings_;
};

// What a paragraph of a word-processing document is by its style's name (any letter case):
// a quotation style ("Quote", "Intense Quote", "Quotations", "Block Text", "Zitat", "Citation",
// "Cita"), a heading style ("Heading 1", "Title", "Überschrift", "Titre", "Título"), or neither.
enum class ParagraphKind { Body, Quotation, Heading };
ParagraphKind ParagraphKindOfStyle(QStringView styleName);

// Walks the part's bytes with the reader and gives the text it wrote, or why the walk failed
// (naming the part).
ReadOutcome<std::u16string> ReadXmlPartText(std::string_view xmlBytes, const std::string& partName,
                                            XmlPartReader& reader);
// The same with the ranges of block quotations and headings the reader found.
ReadOutcome<ImportedDocument> ReadXmlPartDocument(std::string_view xmlBytes,
                                                  const std::string& partName,
                                                  XmlPartReader& reader);

}  // namespace vellora
