/*
 * Reads a file into memory under a size cap, decides from its path and first bytes which reader it
 * needs, and decodes plain text on the spot. ImportPlainText wraps ReadAndChoose in exception
 * handlers, so every failure comes back as a worded ImportResult, running out of memory included.
 * ChooseImportReader relies on the signature tests (page markup, zip, RTF, compound file), and
 * ReadTextFile relies on the UTF-16 and binary checks. A file bound for another reader leaves with
 * NeedsReader set and its bytes moved into the result. The caller's route is stamped on every
 * outcome at the end.
 */
#include "PlainImport.h"

#include <exception>
#include <new>
#include <utility>

#include "AsciiText.h"
#include "FileBytes.h"
#include "ImportLimits.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Drops the three-byte UTF-8 byte order mark, if present, so the markup test sees the first real
// character.
std::string_view SkipBom(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

ImportResult Succeeded(std::u16string text) {
  ImportedDocument document;
  document.Text = std::move(text);
  return ImportResult::Success(std::move(document));
}

// Text saved as "Unicode" by word processors: UTF-16 with a byte order mark.
std::optional<std::u16string> DecodeUtf16WithBom(std::string_view bytes) {
  // Gives nothing when there is no UTF-16 byte order mark, which sends ReadTextFile on to its
  // other decodings. Starting at 2 skips the mark, and a trailing odd byte is dropped because the
  // loop needs both bytes of a pair: FF FE 41 00 gives lo 0x41 and hi 0x00, one unit 'A', and FE
  // FF 00 41 gives the same.
  if (bytes.size() < 2) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  const bool little = b0 == 0xFF && b1 == 0xFE;
  if (!little && !(b0 == 0xFE && b1 == 0xFF)) return std::nullopt;
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    text.push_back(static_cast<char16_t>(hi << 8 | lo));
  }
  return NormalizeLineBreaks(text);
}

// Wraps a finished result; NeedsReader stays false, and Route is set afterwards by
// ImportPlainText.
PlainImport Finished(ImportResult result) {
  PlainImport plain;
  plain.Result = std::move(result);
  return plain;
}

PlainImport ReadAndChoose(const std::filesystem::path& path, ImportRoute route) {
  // The cap depends only on the extension, so a page recognised by its markup alone is read under
  // the general cap.
  auto bytes = ReadFileBytes(path, ImportByteLimit(path));
  if (!bytes.Ok()) return Finished(FailedImport(path, bytes));
  const std::string_view view = bytes.Value.View();
  // Text and WordText both decode here; the route only changes the wording of a binary-data
  // refusal.
  switch (ChooseImportReader(path, route, view)) {
    case ImportReader::Text:
    case ImportReader::WordText: {
      auto text = ReadTextFile(view, route);
      if (!text.Ok()) return Finished(FailedImport(path, text));
      return Finished(Succeeded(std::move(text.Value)));
    }
    case ImportReader::WebPage:
    case ImportReader::WordDocument:
    case ImportReader::Rtf:
      break;
  }
  // Every other reader gets the whole buffer moved out, and Result is left default-constructed.
  PlainImport needs;
  needs.NeedsReader = true;
  needs.Bytes = std::move(bytes.Value);
  return needs;
}

}  // namespace

ImportResult FailedImport(const std::filesystem::path& path, ReadError kind,
                          const std::string& cause) {
  return ImportResult::Failure(kind, "Cannot read \"" + path.string() + "\": " + cause + ".");
}

// This is a substring test on the whole path, so ".docx", ".docm" or a folder named "x.doc" all
// take the Word route.
ImportRoute RouteForPath(const std::filesystem::path& path) {
  std::string lowered = path.string();
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered.find(".doc") != std::string::npos ? ImportRoute::Word : ImportRoute::Plain;
}

bool HasWebPageExtension(const std::filesystem::path& path) {
  const std::string extension = AsciiLowered(path.extension().string());
  return extension == ".html" || extension == ".htm" || extension == ".xhtml";
}

bool LooksLikeWebPage(std::string_view bytes) {
  std::string head;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    // UTF-16: the markup is ASCII, one byte of each pair.
    const std::size_t offset = bytes.starts_with("\xFF\xFE") ? 2 : 3;
    // For FF FE (little-endian) the ASCII byte of each pair comes first, at offset 2; for FE FF it
    // comes second, at offset 3. At most 512 characters are gathered here, against 4096 bytes for
    // single-byte text.
    for (std::size_t i = offset; i < bytes.size() && head.size() < 512; i += 2)
      head.push_back(bytes[i]);
  } else {
    head = SkipBom(bytes).substr(0, 4096);
  }
  head = AsciiLowered(head);
  std::string_view s = head;
  // Leading white space and any number of comments are passed over. A comment with no "-->" inside
  // the head leaves no markup to judge, and the answer is no.
  for (;;) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    if (!s.starts_with("<!--")) break;
    const std::size_t end = s.find("-->");
    if (end == std::string_view::npos) return false;
    s.remove_prefix(end + 3);
  }
  const auto endsName = [](std::string_view rest) {
    return rest.empty() || IsAsciiSpace(rest.front()) || rest.front() == '>';
  };
  // The name must end at white space, ">" or the end of the head, so "<htmlx" is refused.
  if (s.starts_with("<html")) return endsName(s.substr(5));
  // Example: "<!doctype  html>" has a space at index 9, so the prefix and the spaces are removed
  // and "html>" passes; "<!doctypehtml" fails the space test.
  if (!s.starts_with("<!doctype") || s.size() < 10 || !IsAsciiSpace(s[9])) return false;
  s.remove_prefix(9);
  while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
  return s.starts_with("html") && endsName(s.substr(4));
}

bool LooksLikeRtf(std::string_view bytes) {
  // A shorter input gives a shorter prefix, which never equals the five-character signature.
  return bytes.substr(0, 5) == "{\\rtf";
}

bool LooksLikeZip(std::string_view bytes) {
  // PK 03 04 opens a zip's first local file header; PK 05 06 is the end record that an empty
  // archive starts with.
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
         ((bytes[2] == '\x03' && bytes[3] == '\x04') || (bytes[2] == '\x05' && bytes[3] == '\x06'));
}

bool LooksLikeOleCompoundFile(std::string_view bytes) {
  return bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

DocumentFormat SniffDocumentFormat(std::string_view bytes) {
  if (LooksLikeZip(bytes)) return DocumentFormat::Zip;
  if (LooksLikeRtf(bytes)) return DocumentFormat::Rtf;
  if (LooksLikeOleCompoundFile(bytes)) return DocumentFormat::BinaryDoc;
  return DocumentFormat::PlainText;
}

ImportReader ChooseImportReader(const std::filesystem::path& path, ImportRoute route,
                                std::string_view bytes) {
  // Saved pages are read as pages on both routes (a page inside a folder named "my.docs" too);
  // on the plain route a page is also recognised by its first markup, whatever its name.
  if (HasWebPageExtension(path) || (route == ImportRoute::Plain && LooksLikeWebPage(bytes)))
    return ImportReader::WebPage;
  const DocumentFormat format = SniffDocumentFormat(bytes);
  // On the Word route anything not sniffed as plain text goes to the document reader, RTF
  // included.
  if (route == ImportRoute::Word)
    return format == DocumentFormat::PlainText ? ImportReader::WordText
                                               : ImportReader::WordDocument;
  // A word-processor document that happens to lack ".doc" in its path (an .odt, a renamed .docx)
  // would otherwise arrive as the raw bytes of a zip or compound file; read its text instead.
  if (format == DocumentFormat::Zip || format == DocumentFormat::BinaryDoc)
    return ImportReader::WordDocument;
  if (format == DocumentFormat::Rtf) return ImportReader::Rtf;
  return ImportReader::Text;
}

std::uint64_t ImportByteLimit(const std::filesystem::path& path) {
  return HasWebPageExtension(path) ? kMaxPageBytes : kMaxImportFileBytes;
}

ReadOutcome<std::u16string> ReadWordRouteText(std::string_view bytes) {
  return ReadTextFile(bytes, ImportRoute::Word);
}

ReadOutcome<std::u16string> ReadTextFile(std::string_view bytes, ImportRoute route) {
  using Outcome = ReadOutcome<std::u16string>;
  // The byte order mark test comes first, so UTF-16 text is decoded before the binary check looks
  // at its bytes.
  if (auto utf16 = DecodeUtf16WithBom(bytes)) return Outcome::Success(std::move(*utf16));
  // A program, an image or random bytes would arrive as a screen of garbage counted as words.
  if (LooksLikeBinaryData(bytes)) {
    return Outcome::Failure(
        ReadError::Unsupported,
        route == ImportRoute::Word
            ? "it is not a text document: its content is neither a Word document (.docx or "
              ".doc), an OpenDocument text, RTF, nor text"
            : "it is not a text document");
  }
  return Outcome::Success(DecodeArticleBytes(bytes));
}

PlainImport ImportPlainText(const std::filesystem::path& path, ImportRoute route) {
  PlainImport plain;
  // std::bad_alloc is caught before std::exception, which it derives from, so memory exhaustion is
  // reported as TooLarge rather than Unreadable.
  try {
    plain = ReadAndChoose(path, route);
  } catch (const std::bad_alloc&) {
    plain =
        Finished(FailedImport(path, ReadError::TooLarge, "there is not enough memory to read it"));
  } catch (const std::exception& e) {
    plain = Finished(FailedImport(path, ReadError::Unreadable, e.what()));
  } catch (...) {
    plain = Finished(
        FailedImport(path, ReadError::Unreadable, "an unexpected error occurred while reading it"));
  }
  // Set after the try so that every outcome, success or failure, records the route it was asked to
  // take.
  plain.Route = route;
  return plain;
}

PlainImport ImportPlainText(const std::filesystem::path& path) {
  // The guard also covers RouteForPath, which copies the path into a string. A failure there
  // leaves Route at its default Plain, and the message does not name the file.
  try {
    return ImportPlainText(path, RouteForPath(path));
  } catch (...) {
    return Finished(ImportResult::Failure(
        ReadError::Unreadable, "Cannot read the chosen file: an unexpected error occurred."));
  }
}

}  // namespace vellora
