// The last news id in the program folder's settings file or in the user's copy of it.
#include "NewsIdStore.h"

#include <unistd.h>

#include <system_error>

#include "BrandSettings.h"

namespace vellora {
namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

// Writing the settings file replaces it through a new file beside it, so the folder must take
// new files.
bool FolderAcceptsWrites(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

CryptResult MakeUserCopy(const fs::path& original, const fs::path& copy) {
  std::error_code ec;
  fs::create_directories(copy.parent_path(), ec);
  if (ec) {
    return CryptResult::Failure(
        CryptStatus::CreateFailed,
        "cannot create the folder \"" + copy.parent_path().string() + "\": " + ec.message());
  }
  // Copied under a temporary name first: a failed copy leaves no half-written copy to be read.
  const fs::path partial = copy.string() + ".partial";
  fs::copy_file(original, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, copy, ec);
  if (ec) {
    fs::remove(partial, ec);
    return CryptResult::Failure(
        CryptStatus::WriteFailed,
        "cannot copy \"" + original.string() + "\" to \"" + copy.string() + "\": " + ec.message());
  }
  return CryptResult::Success();
}

}  // namespace

fs::path UserSettingsCopy(const NewsIdPlaces& places) {
  return places.userDir / kSettingsFileName;
}

std::string ReadStoredNewsId(const NewsIdPlaces& places) {
  if (!places.userDir.empty() && Exists(UserSettingsCopy(places)))
    return ReadLastNewsId(places.userDir);
  return ReadLastNewsId(places.programDir);
}

CryptResult StoreNewsId(const NewsIdPlaces& places, std::string_view id) {
  const bool hasUserDir = !places.userDir.empty();
  if (hasUserDir && Exists(UserSettingsCopy(places))) return WriteLastNewsId(places.userDir, id);
  const fs::path original = places.programDir / kSettingsFileName;
  if (!Exists(original)) return CryptResult::Success();
  if (!hasUserDir || FolderAcceptsWrites(places.programDir))
    return WriteLastNewsId(places.programDir, id);
  const fs::path copy = UserSettingsCopy(places);
  if (CryptResult copied = MakeUserCopy(original, copy); !copied.Ok()) return copied;
  CryptResult written = WriteLastNewsId(places.userDir, id);
  // A copy that could not take the id (a file that does not verify) would hide the original.
  if (!written.Ok()) {
    std::error_code ec;
    fs::remove(copy, ec);
  }
  return written;
}

}  // namespace vellora
