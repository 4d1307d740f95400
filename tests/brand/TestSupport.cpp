/*
 * Provides the file, hex, process and settings helpers the brand tests call. Whole-file reads and
 * writes work on raw bytes and throw std::runtime_error when the stream fails. Shell commands run
 * through popen, and their exit status is decoded from pclose. One helper forks a child that drops
 * root before running a check. Field and WriteSettings build a tagged settings text and encrypt it
 * with kBrandPassword into kSettingsFileName of a folder.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "AesLib.h"
#include "BrandSettings.h"
#include "BrandText.h"
#include "ContainerFiles.h"

namespace vellora::test {
namespace fs = std::filesystem;

// When VELLORA_TEST_DATA is set and non-empty it replaces the build-time VELLORA_SOURCE_TEST_DATA
// root. Either way "brand" is appended.
fs::path TestDataDir() {
  if (const char* env = std::getenv("VELLORA_TEST_DATA"); env && *env)
    return fs::path(env) / "brand";
  return fs::path(VELLORA_SOURCE_TEST_DATA) / "brand";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file throws rather than returning an empty string, so a test cannot
  // mistake it for an empty file.
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The check comes after the write, so a failure to open and a failure to write both end in the
  // same exception.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Consumes two digits per byte; the loop condition i + 1 < size drops a lone trailing digit. For
// example, "0a1f" gives {0x0a, 0x1f}. std::stoi throws std::invalid_argument on a pair that starts
// with no hex digit.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Taking each byte as unsigned char keeps c >> 4 within 0 to 15 for bytes above 0x7F; byte 0xC9
  // gives "c9".
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ListFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // The order of directory_iterator is unspecified, so the names are sorted to make comparisons
  // with expected lists repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  std::size_t n;
  // The pipe is drained even when output is null, so the command never blocks on a full pipe
  // before pclose waits for it.
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    if (output) output->append(chunk, n);
  }
  int status = ::pclose(pipe);
  // A failed popen and a command ended by a signal both give -1; otherwise the result is the exit
  // code, 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramOnPath(const std::string& name) {
  // The name is pasted into the shell line as it stands. Output of command -v is discarded, so
  // only its status counts, and that status is 0 when the program is found.
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

bool FolderRefusesWrites(const std::filesystem::path& dir) {
  const std::filesystem::path probe = dir / "probe";
  // Writability is probed by creating a file rather than by reading permission bits, because root
  // can write where the bits forbid it. The probe file is removed again.
  FILE* f = std::fopen(probe.c_str(), "w");
  if (f == nullptr) return true;
  std::fclose(f);
  std::filesystem::remove(probe);
  return false;
}

int RunWithoutPrivileges(const std::function<int()>& check) {
  const pid_t pid = ::fork();
  // The child ends with _exit, so the parent's atexit handlers and static destructors, including
  // gtest's, do not run a second time in the fork.
  if (pid == 0) {
    // setgid must come before setuid: once the user id is no longer root, the process may not
    // change its group. Failing either call exits with 100.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that did not exit normally, for example one killed by a signal, reports 101, which
  // keeps it apart from 100 and from any exit code the check returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

std::string Field(const std::string& name, const std::string& value) {
  // Each field ends in "\r\n", so joined fields form one line per field.
  return OpeningTag(name) + value + ClosingTag(name) + "\r\n";
}

void WriteSettings(const std::filesystem::path& dir, const std::string& plain) {
  // On failure ASSERT_TRUE returns only from this helper. The failure is still recorded against
  // the calling test, but the caller goes on running.
  ASSERT_TRUE(EncryptStringToFile(plain, dir / kSettingsFileName, kBrandPassword).Ok());
}

}  // namespace vellora::test
