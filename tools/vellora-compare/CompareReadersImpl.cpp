/*
 * Fills the CompareReaders table with ReadDocument, which hands the bytes straight to
 * ImportDocumentBytes; the module's entry point and the linked build both return this one table.
 */
#include "CompareReadersImpl.h"

#include <utility>

#include "DocumentImport.h"

namespace vellora {
namespace {

ReadOutcome<ImportedDocument> ReadDocument(const std::filesystem::path& path, ImportRoute route,
                                           std::string_view bytes) {
  return ImportDocumentBytes(path, route, bytes);
}

}  // namespace

const CompareReaders& CompareReadersImplementation() {
  static const CompareReaders readers{ReadDocument};
  return readers;
}

}  // namespace vellora
