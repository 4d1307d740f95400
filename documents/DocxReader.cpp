/*
 * Extracts the main text of a Word document.xml part, along with the ranges of its quotation and
 * heading paragraphs. DocxText is driven by the shared XML walk (ReadXmlPartText or
 * ReadXmlPartDocument). Skips prunes subtrees, Start and End see each element's tags, and Text
 * sees character data; all of them append to the reader's Out() buffer under a length limit.
 * Paragraph state lives on a stack of open w:p elements, so a paragraph's start offset and its
 * kind, read from its w:pPr children, are settled when its end tag arrives. An append that would
 * pass the limit is reported by returning the kTooLong message.
 */
#include "DocxReader.h"

#include <QXmlStreamReader>
#include <vector>

#include "ImportLimits.h"
#include "XmlPartWalk.h"

namespace vellora {
namespace {

const QLatin1StringView kWordNs("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QLatin1StringView kWordStrictNs("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QLatin1StringView kMarkupCompatNs(
    "http://schemas.openxmlformats.org/markup-compatibility/2006");

// Both the transitional and the strict WordprocessingML namespaces count as Word elements.
bool IsWord(const QXmlStreamReader& xml) {
  return xml.namespaceUri() == kWordNs || xml.namespaceUri() == kWordStrictNs;
}

// Elements whose content is not part of the document's visible main text.
bool IsSkipped(const QXmlStreamReader& xml) {
  const QStringView name = xml.name();
  if (IsWord(xml)) {
    return name == u"del" || name == u"moveFrom" || name == u"delText" || name == u"instrText" ||
           name == u"delInstrText" || name == u"txbxContent" || name == u"pPrChange" ||
           name == u"rPr" || name == u"sectPr" || name == u"tblPr";
  }
  // A fallback repeats its alternative's content for older readers.
  return xml.namespaceUri() == kMarkupCompatNs && name == u"Fallback";
}

// Views the QStringView's UTF-16 data without copying, so the result is valid only while the
// viewed string lives.
std::u16string_view View(QStringView s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

constexpr const char* kTooLong = "the text of the document is too long";

// The main text: paragraphs become lines; w:t holds the text, and a run's tabs, breaks and
// non-breaking hyphens stand for their characters.
class DocxText : public XmlPartReader {
 public:
  explicit DocxText(std::size_t limit) : XmlPartReader(limit) {}

  bool Skips(const QXmlStreamReader& xml) const override { return IsSkipped(xml); }

  std::optional<std::string> Start(const QXmlStreamReader& xml) override {
    const bool isWord = IsWord(xml);
    // Read before the push, so the back entry still describes this element's parent. One entry is
    // pushed for every element, Word or not, which keeps the single pop in End in step.
    const bool parentIsRun = !runAtDepth_.empty() && runAtDepth_.back();
    runAtDepth_.push_back(isWord && xml.name() == u"r");
    if (!isWord) return std::nullopt;
    const QStringView name = xml.name();
    bool fits = true;
    if (name == u"p") {
      // The newline separates paragraphs, so none comes before the first. The start offset
      // recorded next lies after it, which leaves the separator outside every range.
      if (!firstParagraph_) fits = Out().Append(u'\n');
      firstParagraph_ = false;
      paragraphs_.push_back({static_cast<std::int32_t>(Out().Text().size()), ParagraphKind::Body});
    } else if (name == u"pPr") {
      inProperties_ = true;
    } else if (inProperties_ && !paragraphs_.empty()) {
      ReadProperty(xml, paragraphs_.back().kind);
    } else if (name == u"t") {
      inText_ = true;
    } else if (parentIsRun && (name == u"tab" || name == u"ptab")) {
      fits = Out().Append(u'\t');
    } else if (parentIsRun && (name == u"br" || name == u"cr")) {
      fits = Out().Append(u'\n');
    } else if (parentIsRun && name == u"noBreakHyphen") {
      fits = Out().Append(u'-');
    }
    if (!fits) return kTooLong;
    return std::nullopt;
  }

  void End(const QXmlStreamReader& xml) override {
    if (IsWord(xml) && xml.name() == u"t") inText_ = false;
    if (IsWord(xml) && xml.name() == u"pPr") inProperties_ = false;
    if (IsWord(xml) && xml.name() == u"p" && !paragraphs_.empty()) {
      const Paragraph paragraph = paragraphs_.back();
      paragraphs_.pop_back();
      const auto end = static_cast<std::int32_t>(Out().Text().size());
      // Ranges are half-open UTF-16 offsets into the text, and empty or body paragraphs add none.
      // For example, a heading paragraph holding "Intro" that starts at offset 10 records {10,
      // 15}.
      if (paragraph.kind != ParagraphKind::Body && end > paragraph.start) {
        (paragraph.kind == ParagraphKind::Quotation ? Quotations() : Headings())
            .push_back({paragraph.start, end});
      }
    }
    if (!runAtDepth_.empty()) runAtDepth_.pop_back();
  }

  // Character data counts only inside w:t. Text anywhere else is dropped.
  std::optional<std::string> Text(QStringView text) override {
    if (inText_ && !Out().Append(View(text))) return kTooLong;
    return std::nullopt;
  }

 private:
  struct Paragraph {
    std::int32_t start;
    ParagraphKind kind;
  };

  // A paragraph's style, its outline level (a heading's) or its indents: indented on both sides
  // is how a quotation is set without a style.
  static void ReadProperty(const QXmlStreamReader& xml, ParagraphKind& kind) {
    const QStringView name = xml.name();
    // Gives an empty view when the attribute is absent; toInt reads that as 0 and isEmpty treats
    // it as missing.
    const auto value = [&](const char* attribute) {
      for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (a.name() == QLatin1StringView(attribute)) return a.value();
      }
      return QStringView();
    };
    if (name == u"pStyle") {
      const ParagraphKind styled = ParagraphKindOfStyle(value("val"));
      // A body style leaves an earlier kind alone, while a quotation or heading style replaces it
      // whatever the order of the properties.
      if (styled != ParagraphKind::Body) kind = styled;
    } else if (name == u"outlineLvl") {
      bool ok = false;
      const int level = value("val").toInt(&ok);
      // Only levels 0 to 8 make a heading. Any other or unparsable value leaves the kind
      // unchanged.
      if (ok && level >= 0 && level < 9) kind = ParagraphKind::Heading;
    } else if (name == u"ind" && kind == ParagraphKind::Body) {
      // Indents count only while the paragraph is still Body, and start/end are used when
      // left/right are absent. For example, left="720" right="720" gives Quotation, while
      // left="720" alone stays Body.
      const QStringView left = value("left").isEmpty() ? value("start") : value("left");
      const QStringView right = value("right").isEmpty() ? value("end") : value("right");
      if (left.toInt() > 0 && right.toInt() > 0) kind = ParagraphKind::Quotation;
    }
  }

  std::vector<Paragraph> paragraphs_;  // open w:p elements
  bool inProperties_ = false;          // inside w:pPr
  bool inText_ = false;                // inside w:t
  bool firstParagraph_ = true;
  std::vector<bool> runAtDepth_;  // whether each open element is a w:r
};

}  // namespace

// The text limit scales with the size of the XML part given.
ReadOutcome<std::u16string> ExtractDocxText(std::string_view documentXml) {
  DocxText reader(ImportTextLimit(documentXml.size()));
  return ReadXmlPartText(documentXml, kDocxMainPart, reader);
}

ReadOutcome<ImportedDocument> ExtractDocxDocument(std::string_view documentXml) {
  DocxText reader(ImportTextLimit(documentXml.size()));
  return ReadXmlPartDocument(documentXml, kDocxMainPart, reader);
}

}  // namespace vellora
