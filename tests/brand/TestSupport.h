// Shared helpers of the brand tests: temporary folders, whole-file reads and writes, hex bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TempFolder.h"

namespace vellora::test {

std::filesystem::path TestDataDir();  // tests/data/brand
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::vector<std::uint8_t> FromHex(std::string_view hex);
std::string ToHex(std::string_view bytes);
std::string Bytes(const std::vector<std::uint8_t>& bytes);
// Names of the entries in a folder, sorted.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);
// Runs a shell command, returning its exit status and standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);
bool ProgramOnPath(const std::string& name);
// True when the folder really refuses new files (it does not for root).
bool FolderRefusesWrites(const std::filesystem::path& dir);
// Runs check in a child process; as root the child first becomes the unprivileged user
// "nobody", for whom permission bits hold. Returns the child's exit status (100: could not
// drop privileges).
int RunWithoutPrivileges(const std::function<int()>& check);

// One field of a brand settings text: "<%%Name%%>value<%%/Name%%>" and a line break.
std::string Field(const std::string& name, const std::string& value);
// Encrypts the settings text into the brand settings file of dir, as the brand tool writes it.
void WriteSettings(const std::filesystem::path& dir, const std::string& plain);

// Expects `function` to turn the first of every case into its second.
template <typename Function>
void ExpectEachMapsTo(std::initializer_list<std::pair<std::string_view, std::string_view>> cases,
                      Function function) {
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(function(std::string(input)), expected) << input;
  }
}

}  // namespace vellora::test
