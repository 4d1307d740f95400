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

bool IsWord(const QXmlStreamReader& xml) {
  return xml.namespaceUri() == kWordNs || xml.namespaceUri() == kWordStrictNs;
}

// Elements whose content is not part of the document's visible main text.
bool IsSkipped(const QXmlStreamReader& xml) {
  const QStringView name = xml.name();
  if (IsWord(xml)) {
    return name == u"del" || name == u"moveFrom" || name == u"delText" || name == u"instrText" ||
           name == u"delInstrText" || name == u"txbxContent" || name == u"pPr" || name == u"rPr" ||
           name == u"sectPr" || name == u"tblPr";
  }
  // A fallback repeats its alternative's content for older readers.
  return xml.namespaceUri() == kMarkupCompatNs && name == u"Fallback";
}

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
    const bool parentIsRun = !runAtDepth_.empty() && runAtDepth_.back();
    runAtDepth_.push_back(isWord && xml.name() == u"r");
    if (!isWord) return std::nullopt;
    const QStringView name = xml.name();
    bool fits = true;
    if (name == u"p") {
      if (!firstParagraph_) fits = Out().Append(u'\n');
      firstParagraph_ = false;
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
    if (!runAtDepth_.empty()) runAtDepth_.pop_back();
  }

  std::optional<std::string> Text(QStringView text) override {
    if (inText_ && !Out().Append(View(text))) return kTooLong;
    return std::nullopt;
  }

 private:
  bool inText_ = false;  // inside w:t
  bool firstParagraph_ = true;
  std::vector<bool> runAtDepth_;  // whether each open element is a w:r
};

}  // namespace

ReadOutcome<std::u16string> ExtractDocxText(std::string_view documentXml) {
  DocxText reader(ImportTextLimit(documentXml.size()));
  return ReadXmlPartText(documentXml, kDocxMainPart, reader);
}

}  // namespace vellora
