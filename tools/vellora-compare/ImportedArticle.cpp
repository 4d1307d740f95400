#include "ImportedArticle.h"

#include "AddressArgument.h"
#include "CompareExtras.h"
#include "CompareReaders.h"
#include "PlainImport.h"

namespace vellora {

ReadOutcome<std::u16string> ReadImportedArticle(const std::filesystem::path& path) {
  using Text = ReadOutcome<std::u16string>;
  if (LooksLikeAddress(path.string())) {
    // Downloading needs Qt Network, loaded with the extras only for an address.
    const auto extras = LoadCompareExtras();
    if (!extras.Ok()) return Text::Failure(extras);
    return extras.Value->ReadAddress(path.string());
  }
  PlainImport plain = ImportPlainText(path);
  if (plain.NeedsReader) {
    // Web pages, Word and OpenDocument documents and RTF need readers (and their zip and HTML
    // libraries) that a comparison of plain text files never loads.
    const auto readers = LoadCompareReaders();
    if (!readers.Ok()) return Text::Failure(readers);
    return readers.Value->ReadDocument(path, plain.Route, plain.Bytes.View());
  }
  if (!plain.Result.Ok()) return Text::Failure(plain.Result);
  return Text::Success(std::move(plain.Result.Value.Text));
}

}  // namespace vellora
