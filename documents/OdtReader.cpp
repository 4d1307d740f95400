/*
 * Extracts the text of an OpenDocument content.xml part, along with the ranges of its quotation
 * and heading paragraphs. OdtText is driven by the shared XML walk: Skips prunes notes,
 * annotations, tracked changes, ruby text and all drawing-namespace content, Start and End see
 * element tags, and Text sees character data. Style elements are read as they arrive, building a
 * map from automatic style names to paragraph kinds that body paragraphs then look up, so a style
 * must be read before any paragraph that uses it. Inside paragraphs, runs of white space collapse
 * to one space, and every append checks the reader's length limit.
 */
#include "OdtReader.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>

#include "ImportLimits.h"
#include "XmlPartWalk.h"

namespace vellora {
namespace {

const QLatin1StringView kTextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1StringView kOfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1StringView kDrawNs("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QLatin1StringView kStyleNs("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QLatin1StringView kFoNs("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

bool IsSkipped(const QXmlStreamReader& xml) {
  const QStringView ns = xml.namespaceUri();
  const QStringView name = xml.name();
  // Anything in the drawing namespace is left out, frames and their text included.
  if (ns == kTextNs) return name == u"note" || name == u"tracked-changes" || name == u"ruby-text";
  if (ns == kOfficeNs) return name == u"annotation";
  return ns == kDrawNs;
}

bool IsOdfSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A text:s element stands for text:c spaces, one when the count is missing or unreadable.
qlonglong SpaceCount(const QXmlStreamReader& xml) {
  bool ok = false;
  const qlonglong count =
      xml.attributes().value(QString(kTextNs), QStringLiteral("c")).toLongLong(&ok);
  if (!ok) return 1;
  // A missing or unparsable count gives 1, and a negative one gives 0. For example, c="3" gives 3
  // and c="-2" gives 0.
  return std::max<qlonglong>(count, 0);
}

// The text of the body: paragraphs and headings become lines, their runs of white space one
// space each; text:s, text:tab and text:line-break stand for their characters.
class OdtText : public XmlPartReader {
 public:
  explicit OdtText(std::size_t limit) : XmlPartReader(limit) {}

  bool Skips(const QXmlStreamReader& xml) const override { return IsSkipped(xml); }

  std::optional<std::string> Start(const QXmlStreamReader& xml) override {
    if (xml.namespaceUri() == kStyleNs) {
      ReadStyle(xml);
      return std::nullopt;
    }
    if (xml.namespaceUri() != kTextNs) return std::nullopt;
    const QStringView name = xml.name();
    bool fits = true;
    if (name == u"p" || name == u"h") {
      // Only the outermost paragraph or heading starts a line and a range. Nested ones only raise
      // the depth, so their text joins the outer line.
      if (paragraphDepth_ == 0) {
        if (!firstParagraph_) fits = Out().Append(u'\n');
        firstParagraph_ = false;
        atParagraphStart_ = true;
        afterSpace_ = false;
        paragraphStart_ = static_cast<std::int32_t>(Out().Text().size());
        // A text:h is a heading whatever its style; a text:p takes its kind from its style.
        paragraphKind_ = name == u"h" ? ParagraphKind::Heading : KindOfStyle(xml);
      }
      ++paragraphDepth_;
    } else if (paragraphDepth_ > 0) {
      if (name == u"s") {
        const qlonglong count = SpaceCount(xml);
        // Checked before appending, so an oversized count is refused with the count in the message
        // and no long run is built.
        if (count > static_cast<qlonglong>(kMaxRepeatUnits)) {
          return std::string(kTooLong) + ": one run of spaces in " + kOdtContentPart +
                 " stands for " + std::to_string(count) + " spaces";
        }
        fits = Out().AppendRepeated(u' ', static_cast<std::size_t>(count));
      } else if (name == u"tab") {
        fits = Out().Append(u'\t');
      } else if (name == u"line-break") {
        fits = Out().Append(u'\n');
      } else {
        // Other elements inside a paragraph, such as spans, leave the white-space state alone, so
        // spaces across their boundaries still collapse.
        return std::nullopt;
      }
      // After an explicit space, tab or break, the next white space is again treated as a first
      // space, so one more space can follow.
      atParagraphStart_ = false;
      afterSpace_ = false;
    }
    if (!fits) return kTooLong;
    return std::nullopt;
  }

  void End(const QXmlStreamReader& xml) override {
    if (xml.namespaceUri() == kTextNs && (xml.name() == u"p" || xml.name() == u"h") &&
        paragraphDepth_ > 0) {
      --paragraphDepth_;
      const auto end = static_cast<std::int32_t>(Out().Text().size());
      // A range is recorded only when the outermost paragraph closes, and only if it is non-empty
      // and not body. It is stored as half-open offsets into the text.
      if (paragraphDepth_ == 0 && paragraphKind_ != ParagraphKind::Body && end > paragraphStart_) {
        (paragraphKind_ == ParagraphKind::Quotation ? Quotations() : Headings())
            .push_back({paragraphStart_, end});
      }
    }
    // Clearing the current style keeps later paragraph properties from being credited to it.
    if (xml.namespaceUri() == kStyleNs && xml.name() == u"style") style_.clear();
  }

  std::optional<std::string> Text(QStringView text) override {
    // Text outside any paragraph is dropped.
    if (paragraphDepth_ == 0) return std::nullopt;
    for (const QChar qc : text) {
      const char16_t c = qc.unicode();
      // For example, "  a  b " at a paragraph start gives "a b ": leading spaces are dropped,
      // inner runs become one space, and one trailing space is kept.
      if (IsOdfSpace(c)) {
        if (atParagraphStart_ || afterSpace_) continue;
        afterSpace_ = true;
        if (!Out().Append(u' ')) return kTooLong;
      } else {
        atParagraphStart_ = false;
        afterSpace_ = false;
        if (!Out().Append(c)) return kTooLong;
      }
    }
    return std::nullopt;
  }

 private:
  // The automatic styles come before the body: each is a kind of paragraph by its parent
  // style's name, or a quotation when indented on both sides.
  void ReadStyle(const QXmlStreamReader& xml) {
    if (xml.name() == u"style") {
      style_ = xml.attributes().value(QString(kStyleNs), QStringLiteral("name")).toString();
      const QStringView parent =
          xml.attributes().value(QString(kStyleNs), QStringLiteral("parent-style-name"));
      // The kind starts from the parent style's. operator[] creates or overwrites the entry for
      // this name.
      styles_[style_] = ParagraphKindOfStyle(parent);
    } else if (xml.name() == u"paragraph-properties" && !style_.isEmpty()) {
      // Reads the leading digits and dots of a fo: length and tests whether it is a positive
      // number. "0.5in" passes; "-0.2cm", "0" and a missing attribute fail.
      const auto positive = [&](const char* name) {
        const QStringView value = xml.attributes().value(QString(kFoNs), QString::fromLatin1(name));
        qsizetype digits = 0;
        while (digits < value.size() && (value[digits].isDigit() || value[digits] == u'.')) {
          ++digits;
        }
        return value.left(digits).toDouble() > 0.0;
      };
      // Indents only upgrade a body style; a heading or quotation parent is kept.
      if (styles_[style_] == ParagraphKind::Body && positive("margin-left") &&
          positive("margin-right")) {
        styles_[style_] = ParagraphKind::Quotation;
      }
    }
  }

  ParagraphKind KindOfStyle(const QXmlStreamReader& xml) const {
    const QStringView name = xml.attributes().value(QString(kTextNs), QStringLiteral("style-name"));
    const auto automatic = styles_.find(name.toString());
    // An automatic style's recorded kind wins. Any other name is judged as a named style.
    return automatic != styles_.end() ? automatic->second : ParagraphKindOfStyle(name);
  }

  std::map<QString, ParagraphKind> styles_;  // automatic styles by name
  QString style_;                            // the automatic style being read
  // The text offset where the outermost open paragraph begins, followed by its kind.
  std::int32_t paragraphStart_ = 0;
  ParagraphKind paragraphKind_ = ParagraphKind::Body;
  static constexpr const char* kTooLong = "the text of the document is too long";
  int paragraphDepth_ = 0;  // how many text:p / text:h enclose the current point
  bool firstParagraph_ = true;
  // Runs of white space inside a paragraph count as one space, none at its start.
  bool atParagraphStart_ = false;
  bool afterSpace_ = false;
};

}  // namespace

ReadOutcome<std::u16string> ExtractOdtText(std::string_view contentXml) {
  OdtText reader(ImportTextLimit(contentXml.size()));
  return ReadXmlPartText(contentXml, kOdtContentPart, reader);
}

ReadOutcome<ImportedDocument> ExtractOdtDocument(std::string_view contentXml) {
  OdtText reader(ImportTextLimit(contentXml.size()));
  return ReadXmlPartDocument(contentXml, kOdtContentPart, reader);
}

}  // namespace vellora
