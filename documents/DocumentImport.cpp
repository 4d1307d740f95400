/*
 * Turns a file, or bytes already read from one, into an ImportResult. ImportDocument first lets
 * ImportPlainText handle the file, and passes its bytes on only when that reports a reader is
 * needed. ImportFromBytes picks a reader with ChooseImportReader, then wraps the reader's value as
 * a success or its failure through FailedImport. The entry points that take bytes or only a path
 * turn any exception into a failed import, so their callers get an ImportResult instead of a
 * throw.
 */
#include "DocumentImport.h"

#include <exception>
#include <new>

#include "RtfReader.h"
#include "UPlainText.h"
#include "WebPage.h"
#include "WordDocumentReader.h"

namespace vellora {
namespace {

ImportResult Succeeded(ImportedDocument document) {
  return ImportResult::Success(std::move(document));
}

// Plain text has no quotation or heading ranges, so the document gets only its Text.
ImportResult Succeeded(std::u16string text) {
  ImportedDocument document;
  document.Text = std::move(text);
  return Succeeded(std::move(document));
}

ImportResult ImportFromBytes(const std::filesystem::path& path, ImportRoute route,
                             std::string_view bytes) {
  // Both Word readers go through ReadStructuredWordDocument with the path. An RTF failure keeps
  // its kind but gets a message prefix. Text leaves the switch and falls to the shared plain-text
  // read below.
  switch (ChooseImportReader(path, route, bytes)) {
    case ImportReader::WebPage: {
      auto page = ReadWebPageDocument(bytes);
      if (!page.Ok()) return FailedImport(path, page);
      return Succeeded(std::move(page.Value));
    }
    case ImportReader::WordDocument:
    case ImportReader::WordText: {
      auto document = ReadStructuredWordDocument(path, bytes);
      if (!document.Ok()) return FailedImport(path, document);
      return Succeeded(std::move(document.Value));
    }
    case ImportReader::Rtf: {
      auto rtf = ReadRtf(bytes);
      if (!rtf.Ok())
        return FailedImport(path, rtf.Kind, "it is a damaged RTF document: " + rtf.Message);
      return Succeeded(std::move(rtf.Value));
    }
    case ImportReader::Text:
      break;
  }
  // Reached only by ImportReader::Text. The route is passed on to the text reader.
  auto text = ReadTextFile(bytes, route);
  if (!text.Ok()) return FailedImport(path, text);
  return Succeeded(std::move(text.Value));
}

}  // namespace

ImportResult ImportDocumentBytes(const std::filesystem::path& path, ImportRoute route,
                                 std::string_view bytes) {
  try {
    return ImportFromBytes(path, route, bytes);
  } catch (const std::bad_alloc&) {
    return FailedImport(path, ReadError::TooLarge, "there is not enough memory to read it");
  } catch (const std::exception& e) {
    return FailedImport(path, ReadError::Unreadable, e.what());
  } catch (...) {
    return FailedImport(path, ReadError::Unreadable,
                        "an unexpected error occurred while reading it");
  }
}

ImportResult ImportDocument(const std::filesystem::path& path, ImportRoute route) {
  PlainImport plain = ImportPlainText(path, route);
  // When ImportPlainText has settled the file itself, its result is returned as is and no reader
  // runs.
  if (!plain.NeedsReader) return std::move(plain.Result);
  return ImportDocumentBytes(path, route, plain.Bytes.View());
}

ImportResult ImportDocument(const std::filesystem::path& path) {
  try {
    // RouteForPath and ImportPlainText run outside ImportDocumentBytes's handlers, so this
    // catch-all covers them.
    return ImportDocument(path, RouteForPath(path));
  } catch (...) {
    return ImportResult::Failure(ReadError::Unreadable,
                                 "Cannot read the chosen file: an unexpected error occurred.");
  }
}

}  // namespace vellora
