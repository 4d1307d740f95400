/*
 * Reads a whole ordinary file into a ByteBuffer under a byte limit, and formats byte counts for
 * the messages that limit produces. ReadFileBytes checks the path with stat, opens it without
 * blocking, and checks the open descriptor again with fstat. It then reads up to the reported size
 * and keeps reading until end of file, so a file that changed size in the meantime is still held
 * to the limit. OpenFile closes the descriptor on every return after the open succeeds.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace vellora {
namespace {

struct OpenFile {
  int fd;
  ~OpenFile() { ::close(fd); }
};

// Retries a read interrupted by a signal. Any other failure, or a byte count, is returned as is.
ssize_t ReadSome(int fd, char* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

std::string DescribeByteCount(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  // Uses the largest unit that divides the count exactly: 2097152 gives "2 MiB", 2048 gives "2
  // KiB", and 1536 gives "1536 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

ReadOutcome<ByteBuffer> ReadFileBytes(const std::filesystem::path& path, std::uint64_t limit) {
  using Outcome = ReadOutcome<ByteBuffer>;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int err = errno;
    if (err != ENOENT)
      return Outcome::Failure(
          ReadError::Unreadable,
          "the file cannot be examined (" + std::generic_category().message(err) + ")");
    // A missing file gets its own message. Other stat failures carry the system's text for the
    // error.
    return Outcome::Failure(ReadError::Unreadable, "the file does not exist");
  }
  if (S_ISDIR(info.st_mode))
    return Outcome::Failure(ReadError::Unreadable, "it is a folder, not a file");
  // Devices and pipes could block or never end, so only ordinary files are read.
  if (!S_ISREG(info.st_mode))
    return Outcome::Failure(ReadError::Unreadable, "it is not an ordinary file");
  const std::string tooLarge =
      "the file is larger than the " + DescribeByteCount(limit) + " that can be imported";
  // Checked before opening, so an oversized file is refused without reading any of it.
  if (static_cast<std::uint64_t>(info.st_size) > limit)
    return Outcome::Failure(ReadError::TooLarge, tooLarge);

  // Not blocking: should the name now stand for a pipe, opening it must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    return Outcome::Failure(ReadError::Unreadable,
                            "the file cannot be opened (" +
                                std::string(err != 0 ? std::strerror(err) : "access denied") + ")");
  }
  const OpenFile file{fd};
  struct stat opened {};
  // The name may have changed between stat and open, so the opened descriptor is checked again for
  // both type and size.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
    return Outcome::Failure(ReadError::Unreadable, "it is not an ordinary file");
  if (static_cast<std::uint64_t>(opened.st_size) > limit)
    return Outcome::Failure(ReadError::TooLarge, tooLarge);
  // The whole file in one read into a buffer of its size.
  ByteBuffer bytes;
  // For an empty file the capacity is 0: the loop below is skipped, and the chunked read finds the
  // end at once.
  std::size_t capacity = static_cast<std::size_t>(opened.st_size);
  bytes.Data = std::make_unique_for_overwrite<char[]>(capacity);
  while (bytes.Size < capacity) {
    const ssize_t got = ReadSome(fd, bytes.Data.get() + bytes.Size, capacity - bytes.Size);
    if (got < 0) return Outcome::Failure(ReadError::Unreadable, "reading the file failed");
    // A file that shrank ends early, and Size then holds what was actually read.
    if (got == 0) break;
    bytes.Size += static_cast<std::size_t>(got);
  }
  // The file may have grown meanwhile: it is read to its end, the limit enforced on what arrives.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ReadSome(fd, chunk, sizeof chunk);
    if (got < 0) return Outcome::Failure(ReadError::Unreadable, "reading the file failed");
    if (got == 0) break;
    const auto more = static_cast<std::size_t>(got);
    // Size never exceeds limit here, so the subtraction cannot wrap. Any input past the remaining
    // room is refused.
    if (more > limit - bytes.Size) return Outcome::Failure(ReadError::TooLarge, tooLarge);
    if (more > capacity - bytes.Size) {
      // Grows to at least double, capped at limit. With capacity 1000, Size 1000 and 500 more
      // bytes arriving, capacity becomes 2000 if the limit allows.
      capacity = static_cast<std::size_t>(
          std::min<std::uint64_t>(limit, std::max(bytes.Size + more, 2 * capacity)));
      auto larger = std::make_unique_for_overwrite<char[]>(capacity);
      std::memcpy(larger.get(), bytes.Data.get(), bytes.Size);
      bytes.Data = std::move(larger);
    }
    std::memcpy(bytes.Data.get() + bytes.Size, chunk, more);
    bytes.Size += more;
  }
  return Outcome::Success(std::move(bytes));
}

}  // namespace vellora
