// Where the id of the last news item opened is kept. A portable install keeps it in the brand
// settings file next to the program, as it always has; a program folder the user cannot write
// (an install under /usr for many users) has it kept in a per-user copy of that file in the
// user's data folder, which is read first once it exists.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "AesLib.h"

namespace vellora {

struct NewsIdPlaces {
  std::filesystem::path programDir;  // holds the program and its dbsettings.dat
  std::filesystem::path userDir;     // the user's data folder; empty: no per-user copy
};

// The per-user copy of the brand settings file in places.userDir.
std::filesystem::path UserSettingsCopy(const NewsIdPlaces& places);

// The stored last news id: from the per-user copy when it exists, else from the program folder;
// empty when neither holds one.
std::string ReadStoredNewsId(const NewsIdPlaces& places);

// Stores id where ReadStoredNewsId finds it: in the per-user copy when it exists; else in the
// program folder when that folder can be written (or there is no user folder); else in a new
// per-user copy of the program folder's settings file. Without a settings file in the program
// folder nothing is written (Ok). Errors name the file and the cause.
CryptResult StoreNewsId(const NewsIdPlaces& places, std::string_view id);

}  // namespace vellora
