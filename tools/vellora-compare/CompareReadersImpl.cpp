#include "CompareReadersImpl.h"

#include <utility>

#include "DocumentImport.h"

namespace vellora {
namespace {

ReadOutcome<std::u16string> ReadDocument(const std::filesystem::path& path, ImportRoute route,
                                         std::string_view bytes) {
  ImportResult result = ImportDocumentBytes(path, route, bytes);
  if (!result.Ok()) return ReadOutcome<std::u16string>::Failure(result);
  return ReadOutcome<std::u16string>::Success(std::move(result.Value.Text));
}

}  // namespace

const CompareReaders& CompareReadersImplementation() {
  static const CompareReaders readers{ReadDocument};
  return readers;
}

}  // namespace vellora
