/*
 * Reads parts of a zip package held in memory through libzip. Open builds a read-only archive over
 * a buffer source created with freep 0, so libzip neither copies nor frees the bytes, and they
 * must outlive the package. ReadPart locates a part by exact name, refuses encrypted parts, checks
 * the declared size and then caps the bytes actually unpacked. The destructor discards the
 * archive.
 */
#include "ZipPart.h"

#include <zip.h>

#include "FileBytes.h"

namespace vellora {
namespace {

// Turns a libzip error code into its message through a temporary error object that is released
// before returning.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ReadOutcome<std::shared_ptr<ZipPackage>> ZipPackage::Open(std::string_view bytes) {
  using Outcome = ReadOutcome<std::shared_ptr<ZipPackage>>;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return Outcome::Failure(ReadError::Damaged, "the zip archive cannot be opened");
  }
  // On success the archive takes over the source; on failure the source is still the caller's to
  // free.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    zip_source_free(source);
    return Outcome::Failure(ReadError::Damaged,
                            "the zip archive is damaged or truncated (" + ZipErrorText(code) + ")");
  }
  zip_error_fini(&error);
  // The package owns archive_ from here on and releases it in its destructor.
  return Outcome::Success(std::shared_ptr<ZipPackage>(new ZipPackage(archive)));
}

ZipPackage::~ZipPackage() {
  zip_discard(archive_);
}

bool ZipPackage::HasPart(const std::string& name) const {
  // Flags 0 mean an exact, case-sensitive match on the stored name.
  return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

ReadOutcome<std::string> ZipPackage::ReadPart(const std::string& name, std::uint64_t limit) const {
  using Outcome = ReadOutcome<std::string>;
  const std::string part = "the document part " + name;
  // Built up front because both the declared-size check and the streaming check report it.
  const std::string tooLarge =
      part + " unpacks to more than " + DescribeByteCount(limit) + " (a damaged or hostile file)";
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) return Outcome::Failure(ReadError::Damaged, part + " is missing");

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    return Outcome::Failure(ReadError::Damaged, part + " cannot be examined");
  // Encryption is checked before opening, so a password-protected part is reported as Unsupported
  // rather than failing to unpack.
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    return Outcome::Failure(ReadError::Unsupported, "the document is protected with a password");
  // The declared size is trusted only for an early refusal, and only when libzip marks it valid.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
    return Outcome::Failure(ReadError::TooLarge, tooLarge);

  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr)
    return Outcome::Failure(ReadError::Damaged, part + " cannot be unpacked (" +
                                                    std::string(zip_strerror(archive_)) + ")");
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      std::string why = zip_file_strerror(file);
      zip_fclose(file);
      return Outcome::Failure(ReadError::Damaged, part + " is damaged (" + why + ")");
    }
    if (got == 0) break;
    // The declared size may lie: the cap holds for the bytes that actually come out.
    if (static_cast<std::uint64_t>(got) > limit - bytes.size()) {
      zip_fclose(file);
      return Outcome::Failure(ReadError::TooLarge, tooLarge);
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  // The file is closed on every exit path from the loop.
  zip_fclose(file);
  return Outcome::Success(std::move(bytes));
}

}  // namespace vellora
