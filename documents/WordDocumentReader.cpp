/*
 * Routes a word-processing file to a reader by sniffing its bytes, not its name. Zip packages go
 * to the docx reader when the docx main part exists, otherwise to the OpenDocument reader, chosen
 * by the package's mimetype part or, without one, by the file extension. RTF, binary .doc and
 * plain text each have their own reader. ReadStructuredWordDocument keeps quotation and heading
 * ranges only for zip packages, and ReadWordDocument keeps only the text of whichever reader ran.
 */
#include "WordDocumentReader.h"

#include <algorithm>
#include <optional>

#include "DocxReader.h"
#include "OdtReader.h"
#include "RtfReader.h"
#include "UPlainText.h"
#include "ZipPart.h"

namespace vellora {
namespace {

// The mimetype part is a short string, so this cap bounds what a hostile package can make the
// check unpack.
constexpr std::uint64_t kMaxMimeTypeBytes = 1024;

// Lowers ASCII letters only and leaves other bytes as they are, e.g. ".ODT" becomes ".odt".
std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return ext;
}

// Strips spaces, tabs, CR and LF at both ends, so a mimetype written with a trailing newline still
// compares equal.
std::string Trimmed(std::string s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!s.empty() && isSpace(s.back())) s.pop_back();
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isSpace));
  return s;
}

// The docx main part is checked first, so a package holding both kinds of part is read as docx.
ReadOutcome<ImportedDocument> ReadZipDocument(const std::filesystem::path& path,
                                              std::string_view bytes) {
  using Outcome = ReadOutcome<ImportedDocument>;
  const auto opened = ZipPackage::Open(bytes);
  if (!opened.Ok()) return Outcome::Failure(opened);
  const ZipPackage& package = *opened.Value;

  // Once the docx main part is found, its failures are returned as they are, and OpenDocument is
  // not tried.
  if (package.HasPart(kDocxMainPart)) {
    const auto xml = package.ReadPart(kDocxMainPart);
    if (!xml.Ok()) return Outcome::Failure(xml);
    return ExtractDocxDocument(xml.Value);
  }

  bool isOdt = false;
  if (package.HasPart("mimetype")) {
    const auto mime = package.ReadPart("mimetype", kMaxMimeTypeBytes);
    // An unreadable mimetype part becomes an empty type. That is neither ODT nor refused, so it
    // ends in the missing-part failure below, and the extension is not consulted.
    const std::string type = mime.Ok() ? Trimmed(mime.Value) : std::string();
    if (type == kOdtMimeType) {
      isOdt = true;
    } else if (type.rfind("application/vnd.oasis.opendocument.", 0) == 0) {
      return Outcome::Failure(
          ReadError::Unsupported,
          "it is an OpenDocument file of another kind (" + type + "), not a text document");
    }
  } else {
    const std::string ext = LowerExtension(path);
    isOdt = ext == ".odt" || ext == ".ott";
  }
  if (isOdt) {
    const auto xml = package.ReadPart(kOdtContentPart);
    if (!xml.Ok()) return Outcome::Failure(xml);
    return ExtractOdtDocument(xml.Value);
  }
  // Reached when the package is neither docx nor OpenDocument text.
  return Outcome::Failure(ReadError::Damaged,
                          std::string("the document part ") + kDocxMainPart + " is missing");
}

}  // namespace

ReadOutcome<ImportedDocument> ReadStructuredWordDocument(
    const std::filesystem::path& path, std::string_view bytes,
    const BinaryDocReaderOptions& binaryDocOptions) {
  // Only zip packages carry structure. Every other format goes through ReadWordDocument, which
  // sniffs the bytes a second time, and comes back as text with no ranges.
  if (SniffDocumentFormat(bytes) == DocumentFormat::Zip) return ReadZipDocument(path, bytes);
  ReadOutcome<std::u16string> text = ReadWordDocument(path, bytes, binaryDocOptions);
  if (!text.Ok()) return ReadOutcome<ImportedDocument>::Failure(text);
  ImportedDocument document;
  document.Text = std::move(text.Value);
  return ReadOutcome<ImportedDocument>::Success(std::move(document));
}

ReadOutcome<std::u16string> ReadWordDocument(const std::filesystem::path& path,
                                             std::string_view bytes,
                                             const BinaryDocReaderOptions& binaryDocOptions) {
  using Outcome = ReadOutcome<std::u16string>;
  switch (SniffDocumentFormat(bytes)) {
    case DocumentFormat::Zip: {
      auto document = ReadZipDocument(path, bytes);
      if (!document.Ok()) return Outcome::Failure(document);
      return Outcome::Success(std::move(document.Value.Text));
    }
    case DocumentFormat::Rtf: {
      // A word processor hands over the text alone; the formatting stays behind.
      auto rtf = ReadRtf(bytes);
      if (!rtf.Ok()) return Outcome::Failure(rtf);
      return Outcome::Success(std::move(rtf.Value.Text));
    }
    case DocumentFormat::BinaryDoc:
      // Binary .doc is read from the path with the options; the bytes are not passed on.
      return ReadBinaryDoc(path, binaryDocOptions);
    case DocumentFormat::PlainText:
      // Plain text falls out of the switch to the Word route's text reader below.
      break;
  }
  return ReadWordRouteText(bytes);
}

}  // namespace vellora
