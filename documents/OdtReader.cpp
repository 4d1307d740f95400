#include "OdtReader.h"

#include <QXmlStreamReader>
#include <algorithm>

#include "ImportLimits.h"
#include "XmlPartWalk.h"

namespace vellora {
namespace {

const QLatin1StringView kTextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1StringView kOfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1StringView kDrawNs("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

bool IsSkipped(const QXmlStreamReader& xml) {
  const QStringView ns = xml.namespaceUri();
  const QStringView name = xml.name();
  if (ns == kTextNs) return name == u"note" || name == u"tracked-changes" || name == u"ruby-text";
  if (ns == kOfficeNs) return name == u"annotation" || name == u"automatic-styles";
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
  return std::max<qlonglong>(count, 0);
}

// The text of the body: paragraphs and headings become lines, their runs of white space one
// space each; text:s, text:tab and text:line-break stand for their characters.
class OdtText : public XmlPartReader {
 public:
  explicit OdtText(std::size_t limit) : XmlPartReader(limit) {}

  bool Skips(const QXmlStreamReader& xml) const override { return IsSkipped(xml); }

  std::optional<std::string> Start(const QXmlStreamReader& xml) override {
    if (xml.namespaceUri() != kTextNs) return std::nullopt;
    const QStringView name = xml.name();
    bool fits = true;
    if (name == u"p" || name == u"h") {
      if (paragraphDepth_ == 0) {
        if (!firstParagraph_) fits = Out().Append(u'\n');
        firstParagraph_ = false;
        atParagraphStart_ = true;
        afterSpace_ = false;
      }
      ++paragraphDepth_;
    } else if (paragraphDepth_ > 0) {
      if (name == u"s") {
        const qlonglong count = SpaceCount(xml);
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
        return std::nullopt;
      }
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
    }
  }

  std::optional<std::string> Text(QStringView text) override {
    if (paragraphDepth_ == 0) return std::nullopt;
    for (const QChar qc : text) {
      const char16_t c = qc.unicode();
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

}  // namespace vellora
