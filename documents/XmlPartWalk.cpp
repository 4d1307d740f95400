/*
 * Drives an XmlPartReader over one XML part with QXmlStreamReader. A DTD that declares entities is
 * refused, and the depth of nesting is capped. A skipped element is remembered by the depth it
 * opened at, so nothing inside it reaches the reader. Failures from the reader's Start or Text
 * stop the walk as TooLarge. After a complete walk, ReadXmlPartDocument takes the reader's text
 * and ranges through its friend access. ParagraphKindOfStyle sorts style names into body,
 * quotation or heading paragraphs.
 */
#include "XmlPartWalk.h"

#include <QByteArray>
#include <utility>

#include "ImportLimits.h"

namespace vellora {

namespace {

// Why the walk stopped, or nothing when it read the part to its end.
std::optional<std::pair<ReadError, std::string>> WalkXmlPart(std::string_view xmlBytes,
                                                             const std::string& partName,
                                                             XmlPartReader& reader) {
  // fromRawData does not copy, so xmlBytes must stay valid for the whole walk.
  QXmlStreamReader xml(
      QByteArray::fromRawData(xmlBytes.data(), static_cast<qsizetype>(xmlBytes.size())));
  int depth = 0;
  int skipUntilDepth = 0;  // nonzero: inside a skipped element that opened at this depth
  // atEnd also turns true on a parse error, which is why hasError is checked after the loop.
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::DTD) {
      // Word processors never declare entities, and each reference to one could expand to
      // kilobytes of text.
      if (!xml.entityDeclarations().isEmpty()) {
        return std::pair(ReadError::Damaged,
                         "the document part " + partName +
                             " declares XML entities, which documents of word processors never "
                             "hold");
      }
    } else if (token == QXmlStreamReader::StartElement) {
      // Depth counts inside skipped elements too, so the cap still applies there and a skipped
      // element's end tag arrives at the depth it opened at.
      ++depth;
      if (depth > kMaxNestingDepth) {
        return std::pair(ReadError::TooLarge,
                         "the document part " + partName + " is nested too deeply");
      }
      // Elements nested in a skipped one are neither offered to Skips nor started.
      if (skipUntilDepth != 0) continue;
      if (reader.Skips(xml)) {
        // The skipped element's own Start and End are never called.
        skipUntilDepth = depth;
        continue;
      }
      // Start reports only a text limit being passed, so its message maps to TooLarge.
      if (auto failure = reader.Start(xml)) return std::pair(ReadError::TooLarge, *failure);
    } else if (token == QXmlStreamReader::EndElement) {
      // Example: a skip opens at depth 3. A nested end tag at depth 4 is ignored, and the end tag
      // at depth 3 resets the skip, without calling End.
      if (skipUntilDepth == depth) {
        skipUntilDepth = 0;
      } else if (skipUntilDepth == 0) {
        reader.End(xml);
      }
      // Decremented after the comparison, which must see the depth the element's start tag
      // counted.
      --depth;
    } else if (token == QXmlStreamReader::Characters) {
      // Characters tokens include runs of white space and CDATA sections; both are withheld inside
      // a skipped element.
      if (skipUntilDepth != 0) continue;
      if (auto failure = reader.Text(xml.text())) return std::pair(ReadError::TooLarge, *failure);
    }
  }
  // Errors include premature end of input, so a truncated part is reported as not well-formed.
  if (xml.hasError()) {
    return std::pair(ReadError::Damaged, "the document part " + partName +
                                             " is not well-formed XML (line " +
                                             std::to_string(xml.lineNumber()) + ": " +
                                             xml.errorString().toStdString() + ")");
  }
  return std::nullopt;
}

}  // namespace

ReadOutcome<std::u16string> ReadXmlPartText(std::string_view xmlBytes, const std::string& partName,
                                            XmlPartReader& reader) {
  // Same walk as the structured read; the quotation and heading ranges are discarded.
  ReadOutcome<ImportedDocument> document = ReadXmlPartDocument(xmlBytes, partName, reader);
  if (!document.Ok()) return ReadOutcome<std::u16string>::Failure(document);
  return ReadOutcome<std::u16string>::Success(std::move(document.Value.Text));
}

ReadOutcome<ImportedDocument> ReadXmlPartDocument(std::string_view xmlBytes,
                                                  const std::string& partName,
                                                  XmlPartReader& reader) {
  if (auto failure = WalkXmlPart(xmlBytes, partName, reader)) {
    return ReadOutcome<ImportedDocument>::Failure(failure->first, failure->second);
  }
  ImportedDocument document;
  // Only reached after the walk completed without failure. The ranges are moved out, which leaves
  // the reader's lists emptied.
  document.Text = reader.out_.Take();
  document.Quotations = std::move(reader.quotations_);
  document.Headings = std::move(reader.headings_);
  return ReadOutcome<ImportedDocument>::Success(std::move(document));
}

// The name is case-folded first. Quotation words match anywhere in the name, and heading words
// only at the start. For example, "Intense_20_Quote" becomes "intense quote" and is a quotation,
// while "Subtitle" does not start with "title" and stays Body. Quotations are tested first, so a
// name matching both kinds counts as a quotation.
ParagraphKind ParagraphKindOfStyle(QStringView styleName) {
  // OpenDocument writes a space in a style's name as "_20_".
  const QString name =
      styleName.toString().replace(QStringLiteral("_20_"), QStringLiteral(" ")).toCaseFolded();
  // These words are ASCII, so a Latin-1 view suffices; the heading list uses fromUtf8 because it
  // holds ü and í.
  for (const char* quotation : {"quot", "zitat", "citation", "cita", "block text", "blocktext"}) {
    if (name.contains(QLatin1StringView(quotation))) return ParagraphKind::Quotation;
  }
  for (const char* heading :
       {"heading", "title", "überschrift", "berschrift", "titre", "título", "titulo", "titel"}) {
    if (name.startsWith(QString::fromUtf8(heading))) return ParagraphKind::Heading;
  }
  return ParagraphKind::Body;
}

}  // namespace vellora
