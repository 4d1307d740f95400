// Reads an article for vellora-compare through the same document readers as Import; an http or
// https address is downloaded and read as a web page, as Import from address does. Plain text is
// read in the program itself; every other kind of file goes to the readers in
// vellora-compare-readers.so.
#pragma once

#include <filesystem>
#include <string>

#include "Article.h"
#include "ReadOutcome.h"

namespace vellora {

ReadOutcome<std::u16string> ReadImportedArticle(const std::filesystem::path& path);

// The same with the ranges of the document's quotations and headings (none for plain text and
// downloaded pages).
ReadOutcome<SourceText> ReadImportedDocument(const std::filesystem::path& path);

}  // namespace vellora
