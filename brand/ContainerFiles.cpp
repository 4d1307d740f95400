/*
 * Binds the brand settings container's fixed password and work buffer to the general password file
 * routines, so callers pass only the two paths.
 */
#include "ContainerFiles.h"

namespace vellora {

CryptResult EncryptFileToFile(const std::filesystem::path& plainPath,
                              const std::filesystem::path& containerPath) {
  return EncryptFileWithPassword(plainPath, containerPath, kBrandPassword, kFileBufferSize);
}

CryptResult DecryptFileToFile(const std::filesystem::path& containerPath,
                              const std::filesystem::path& plainPath) {
  return DecryptFileWithPassword(containerPath, plainPath, kBrandPassword, kFileBufferSize);
}

}  // namespace vellora
