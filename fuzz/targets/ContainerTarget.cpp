// Container decryption with the program's password. Any input: decryption succeeds only for a
// container that the same salt re-encrypts to exactly the same bytes. Plain input: encryption
// then decryption gives it back, and a changed byte makes decryption fail.
#include <sstream>
#include <vector>

#include "AesLib.h"
#include "ContainerFiles.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

namespace vellora::fuzz {

namespace {

constexpr std::size_t kBufferSize = 4096;

// plain gets whatever the decoder wrote even on failure; status gives the codec's own verdict.
bool Decrypt(std::string_view container, std::string& plain, CryptStatus& status) {
  TEncryption codec(kBrandPassword, kBufferSize);
  std::istringstream source{std::string(container)};
  std::ostringstream destination;
  const bool ok =
      codec.DecryptStream(source, destination, static_cast<std::int64_t>(container.size()));
  status = codec.LastStatus();
  plain = destination.str();
  return ok;
}

// A fixed salt makes encryption deterministic, which the re-encryption check depends on.
std::string EncryptWithSalt(std::string_view plain, std::span<const std::uint8_t> salt) {
  TEncryption codec(kBrandPassword, kBufferSize);
  std::istringstream source{std::string(plain)};
  std::ostringstream destination;
  const bool ok = codec.EncryptStreamWithSalt(source, destination, salt);
  FUZZ_REQUIRE(ok, "encrypting from memory always works");
  return destination.str();
}

}  // namespace

int FuzzContainer(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  // An even mode decrypts the rest as a container, and an odd mode encrypts the rest as plain
  // text. The higher bits choose which byte gets damaged and how.
  const std::uint8_t mode = input.Byte();
  const std::string_view rest = input.Rest();
  const std::size_t saltLength =
      SaltLength(KeyStrengthForPassword(std::string(kBrandPassword).size()));

  if (mode % 2 == 0) {
    std::string plain;
    CryptStatus status = CryptStatus::Ok;
    const bool ok = Decrypt(rest, plain, status);
    FUZZ_REQUIRE(ok == (status == CryptStatus::Ok), "success and status agree");
    // Salt, verifier and authentication code are fixed overhead, so anything shorter holds no data
    // at all.
    if (rest.size() < saltLength + kVerifierLength + kAuthCodeLength)
      FUZZ_REQUIRE(!ok, "a container too short for its header and code is refused");
    if (ok) {
      // With that overhead removed, the encrypted data is as long as the plain text.
      FUZZ_REQUIRE(plain.size() == rest.size() - saltLength - kVerifierLength - kAuthCodeLength,
                   "the plain text is as long as the encrypted data");
      const std::span<const std::uint8_t> salt(reinterpret_cast<const std::uint8_t*>(rest.data()),
                                               saltLength);
      // A container is accepted only if encrypting its plain text under its own salt reproduces
      // every byte.
      FUZZ_REQUIRE(EncryptWithSalt(plain, salt) == rest,
                   "an accepted container re-encrypts to itself");
    }
    return 0;
  }

  // The rest is plain text; its first bytes (repeated as needed) are the salt.
  std::vector<std::uint8_t> salt(saltLength);
  // Example: a rest of "ab" with a salt length of 4 gives the salt bytes 'a','b','a','b'.
  for (std::size_t i = 0; i < saltLength; ++i)
    salt[i] = rest.empty() ? 0 : static_cast<std::uint8_t>(rest[i % rest.size()]);
  const std::string container = EncryptWithSalt(rest, salt);
  FUZZ_REQUIRE(container.size() == saltLength + kVerifierLength + rest.size() + kAuthCodeLength,
               "a container is salt, verifier, data and code");
  std::string plain;
  CryptStatus status = CryptStatus::Ok;
  FUZZ_REQUIRE(Decrypt(container, plain, status) && plain == rest,
               "decryption gives back what was encrypted");
  std::string damaged = container;
  // Example: mode 7 damages byte 3 modulo the size with the mask 8. The mask runs from 1 to 255
  // and is never zero, so the byte always changes.
  const std::size_t at = (mode / 2) % damaged.size();
  damaged[at] = static_cast<char>(damaged[at] ^ (1 + mode % 255));
  // Any single changed byte, in the salt, verifier, data or code, must make decryption fail.
  FUZZ_REQUIRE(!Decrypt(damaged, plain, status), "a container with a changed byte is refused");
  return 0;
}

}  // namespace vellora::fuzz
