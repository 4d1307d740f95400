#include "ImportedArticle.h"

#include "AddressArgument.h"
#include "CompareExtras.h"
#include "CompareReaders.h"
#include "PlainImport.h"

namespace vellora {

ReadOutcome<std::u16string> ReadImportedArticle(const std::filesystem::path& path) {
  ReadOutcome<SourceText> document = ReadImportedDocument(path);
  if (!document.Ok()) return ReadOutcome<std::u16string>::Failure(document);
  return ReadOutcome<std::u16string>::Success(std::move(document.Value.Text));
}

ReadOutcome<SourceText> ReadImportedDocument(const std::filesystem::path& path) {
  using Text = ReadOutcome<SourceText>;
  if (LooksLikeAddress(path.string())) {
    // Downloading needs Qt Network, loaded with the extras only for an address.
    const auto extras = LoadCompareExtras();
    if (!extras.Ok()) return Text::Failure(extras);
    auto page = extras.Value->ReadAddress(path.string());
    if (!page.Ok()) return Text::Failure(page);
    return Text::Success(SourceText{std::move(page.Value), {}, {}});
  }
  PlainImport plain = ImportPlainText(path);
  if (plain.NeedsReader) {
    // Web pages, Word and OpenDocument documents and RTF need readers (and their zip and HTML
    // libraries) that a comparison of plain text files never loads.
    const auto readers = LoadCompareReaders();
    if (!readers.Ok()) return Text::Failure(readers);
    auto document = readers.Value->ReadDocument(path, plain.Route, plain.Bytes.View());
    if (!document.Ok()) return Text::Failure(document);
    return Text::Success(SourceText{std::move(document.Value.Text),
                                    std::move(document.Value.Quotations),
                                    std::move(document.Value.Headings)});
  }
  if (!plain.Result.Ok()) return Text::Failure(plain.Result);
  return Text::Success(SourceText{std::move(plain.Result.Value.Text), {}, {}});
}

}  // namespace vellora
