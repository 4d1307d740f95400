// A library file as the first version of the library made it: fingerprints over the articles'
// own words, schema version 1. Opening it with this version upgrades it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellora::test {

// Writes a first-version library holding `texts`, sources /docs/dN.txt.
void MakeFirstVersionLibrary(const std::filesystem::path& file,
                             const std::vector<std::string>& texts);

}  // namespace vellora::test
