// The brand settings container's two file routines, with the container's fixed password and
// work buffer.
#pragma once

#include <cstddef>
#include <filesystem>

#include "AesLib.h"

namespace vellora {

// The fixed password and work buffer of the brand settings container.
inline constexpr char kBrandPassword[] = "pqhrtzmwvx";
inline constexpr std::size_t kFileBufferSize = 0x40000;

// Container file routines with the fixed password and buffer. The destination is replaced only
// by a complete result: a container that does not verify leaves no plain file behind.
CryptResult EncryptFileToFile(const std::filesystem::path& plainPath,
                              const std::filesystem::path& containerPath);
CryptResult DecryptFileToFile(const std::filesystem::path& containerPath,
                              const std::filesystem::path& plainPath);

}  // namespace vellora
