// The encrypted container: primitives against published vectors, byte-exact agreement with AES
// ZIP entries made by 7-Zip, and the container's edge cases.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

#include "AesLib.h"
#include "AtomicFile.h"
#include "ContainerFiles.h"
#include "CryptoPrimitives.h"
#include "TestSupport.h"
#include "ZipPeer.h"

namespace vellora {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FromHex;
using test::ReadFile;
using test::TempFolder;
using test::ToHex;
using test::WriteFile;

// Encrypts with a caller-chosen salt, so the result is repeatable and can be compared byte for
// byte with a known container. bufferSize is the codec's chunk size; the default 0x40000 is 262144
// bytes. EXPECT_TRUE only records a failure, so whatever was written is still returned.
std::string Encrypt(const std::string& password, const std::string& plain,
                    const std::vector<std::uint8_t>& salt, std::size_t bufferSize = 0x40000) {
  TEncryption codec(password, bufferSize);
  std::istringstream in(plain);
  std::ostringstream out;
  EXPECT_TRUE(codec.EncryptStreamWithSalt(in, out, salt));
  return out.str();
}

// Lets the codec choose its own salt, so two calls on the same input give different containers.
// The 4096-byte buffer makes anything longer than 4096 bytes pass through in several chunks.
std::string EncryptFresh(const std::string& password, const std::string& plain) {
  TEncryption codec(password, 4096);
  std::istringstream in(plain);
  std::ostringstream out;
  EXPECT_TRUE(codec.EncryptStream(in, out));
  return out.str();
}

// Holds what one decryption left behind: the return value, the codec's LastStatus after the call,
// and every plain byte written. On an authentication failure the plain bytes are still all
// present, as a later test checks.
struct Decrypted {
  bool Ok;
  CryptStatus Status;
  std::string Plain;
};

// A negative size means "the whole string". A larger size stands for a source that ends before the
// announced length. Example: Decrypt(pw, c) passes c.size(), while Decrypt(pw, c.substr(0, 9),
// c.size()) announces bytes that never arrive.
Decrypted Decrypt(const std::string& password, const std::string& container, std::int64_t size = -1,
                  std::size_t bufferSize = 0x40000) {
  TEncryption codec(password, bufferSize);
  std::istringstream in(container);
  std::ostringstream out;
  bool ok =
      codec.DecryptStream(in, out, size < 0 ? static_cast<std::int64_t>(container.size()) : size);
  return {ok, codec.LastStatus(), out.str()};
}

// The bytes are deterministic: each one is the low 8 bits of one mt19937 draw. The same (n, seed)
// therefore always gives the same string, which lets a test rebuild its input.
std::string Pattern(std::size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  std::mt19937 rng(seed);
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// --- Primitives ------------------------------------------------------------------------------

struct Pbkdf2Vector {
  std::string Password, Salt;
  int Iterations;
  std::string Expected;
};

// RFC 6070, "PKCS #5: Password-Based Key Derivation Function 2 (PBKDF2) Test Vectors", section 2
// (the 16777216-iteration case is left out for time).
TEST(ContainerPrimitives, Pbkdf2MatchesRfc6070) {
  const Pbkdf2Vector vectors[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& v : vectors) {
    // The output length comes from the expected hex, two digits per byte. The 50-digit vector asks
    // for 25 bytes, which is more than one 20-byte SHA-1 output, so a second PBKDF2 block is
    // derived.
    std::vector<std::uint8_t> out(v.Expected.size() / 2);
    const std::vector<std::uint8_t> salt(v.Salt.begin(), v.Salt.end());
    ASSERT_TRUE(Pbkdf2HmacSha1(v.Password, salt, v.Iterations, out));
    EXPECT_EQ(ToHex(Bytes(out)), v.Expected) << v.Password << " / " << v.Iterations;
  }
}

// RFC 2202, "Test Cases for HMAC-MD5 and HMAC-SHA-1", section 3 (HMAC-SHA-1 cases 1 to 7).
TEST(ContainerPrimitives, HmacSha1MatchesRfc2202) {
  // Builds the key for case 4: the 25 bytes 0x01 through 0x19 in order.
  std::string key4;
  for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<char>(i));
  const std::pair<std::string, std::string> inputs[] = {
      {std::string(20, '\x0b'), "Hi There"},
      {"Jefe", "what do ya want for nothing?"},
      {std::string(20, '\xaa'), std::string(50, '\xdd')},
      {key4, std::string(50, '\xcd')},
      {std::string(20, '\x0c'), "Test With Truncation"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"},
      {std::string(80, '\xaa'),
       "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"},
  };
  const char* expected[] = {
      "b617318655057264e28bc0b6fb378c8ef146be00", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79",
      "125d7342b9ac11cd91a39af48aa17b4f63f175d3", "4c9007f4026250c6bc8414f9bf50c86c2d7235da",
      "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04", "aa4ae5e15272d00e95705637ce8a3b55ed402112",
      "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"};
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    HmacSha1 mac;
    const auto& [key, data] = inputs[i];
    ASSERT_TRUE(mac.Init({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}));
    // Fed in two pieces: the code must not depend on how the data is handed over.
    const std::size_t half = data.size() / 2;
    ASSERT_TRUE(mac.Update({reinterpret_cast<const std::uint8_t*>(data.data()), half}));
    ASSERT_TRUE(mac.Update(
        {reinterpret_cast<const std::uint8_t*>(data.data()) + half, data.size() - half}));
    // 20 bytes is the full SHA-1 digest; HMAC-SHA-1 output is not truncated in these cases.
    std::array<std::uint8_t, 20> digest{};
    ASSERT_TRUE(mac.Final(digest));
    EXPECT_EQ(ToHex(std::string(digest.begin(), digest.end())), expected[i]) << "case " << i + 1;
  }
}

// --- Known answers from 7-Zip ----------------------------------------------------------------

struct PeerVector {
  const char* Label;
  std::string Password;
  int Strength;
  std::string ContainerHex;  // the stored data of short.txt, written by 7-Zip
};

// This text is 24 bytes. With an 8-byte salt, a 2-byte verifier and a 10-byte code, the AES-128
// container is 44 bytes, which is the 88 hex digits below.
const std::string kShortText = "Vellora brand settings\r\n";

const PeerVector kPeerVectors[] = {
    {"AES-128", "pqhrtzmwvx", 1,
     "8399b0451933f1c414c48a2b1e7a5fc9c90fff8dd06a6248cd71ce329d1c4c734e60953ce49802d4df97bec9"},
    {"AES-192", "abcdefghijklmnopqrstuvwxyz012345", 2,
     "9bff4ab867a56df90e89bc239af466ac3d086f1b37d7bd1ac7f4afb587acedbfbb824b1a04267891408894804e9b5"
     "e3a"},
    {"AES-256", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKL", 3,
     "fa80f4e587754b87e35939e51460b110c11e5772654d56ebb83c5565d6f97a269686f69ce06d11b6fc0e57d5aab47"
     "1"
     "581191f33b"},
};

// The salt is cut from the front of the container 7-Zip wrote. With the salt fixed, the verifier,
// the encrypted data and the code must all come out identical. The passwords are 10, 32 and 48
// characters long, which selects strengths 1, 2 and 3.
TEST(ContainerKnownAnswers, FixedSaltGivesThe7ZipBytesAtAllStrengths) {
  for (const auto& v : kPeerVectors) {
    const auto expected = FromHex(v.ContainerHex);
    const std::size_t s = SaltLength(v.Strength);
    ASSERT_EQ(KeyStrengthForPassword(v.Password.size()), v.Strength) << v.Label;
    const std::vector<std::uint8_t> salt(expected.begin(), expected.begin() + s);
    EXPECT_EQ(ToHex(Encrypt(v.Password, kShortText, salt)), v.ContainerHex) << v.Label;
  }
}

TEST(ContainerKnownAnswers, DecryptsThe7ZipBytesAtAllStrengths) {
  for (const auto& v : kPeerVectors) {
    auto d = Decrypt(v.Password, Bytes(FromHex(v.ContainerHex)));
    EXPECT_TRUE(d.Ok) << v.Label;
    EXPECT_EQ(d.Plain, kShortText) << v.Label;
  }
}

// Each raw entry is decrypted with a 100-byte buffer and re-encrypted with a 37-byte buffer.
// Neither size is a multiple of 16, so chunk edges fall inside AES blocks. Across the three
// archives there must be nine entries in all.
TEST(ContainerKnownAnswers, EveryEntryOfThe7ZipArchivesDecryptsAndReencryptsIdentically) {
  const fs::path dir = test::TestDataDir() / "7z";
  const std::pair<const char*, std::string> archives[] = {
      {"aes128.zip", "pqhrtzmwvx"},
      {"aes192.zip", "abcdefghijklmnopqrstuvwxyz012345"},
      {"aes256.zip", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKL"}};
  int checked = 0;
  for (const auto& [archive, password] : archives) {
    for (const auto& entry : test::ReadRawAesEntries(dir / archive)) {
      SCOPED_TRACE(std::string(archive) + ":" + entry.Name);
      const std::string plain = ReadFile(dir / entry.Name);
      const int strength = KeyStrengthForPassword(password.size());
      ASSERT_EQ(entry.AesStrength, strength);
      // The 12 bytes beyond salt and data are the 2-byte password verifier and the 10-byte
      // authentication code.
      ASSERT_EQ(entry.Raw.size(), SaltLength(strength) + plain.size() + 12);
      auto d = Decrypt(password, entry.Raw, -1, 100);  // a small buffer: many chunks
      EXPECT_TRUE(d.Ok);
      EXPECT_EQ(d.Plain, plain);
      const std::vector<std::uint8_t> salt(
          entry.Raw.begin(), entry.Raw.begin() + static_cast<long>(SaltLength(strength)));
      EXPECT_EQ(Encrypt(password, plain, salt, 37), entry.Raw);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 9);
}

// The sizes cover an empty entry, one byte, exactly one AES block, and more than EncryptFresh's
// 4096-byte buffer. The password lengths 10, 40 and 99 give strengths 1, 2 and 3. Each password is
// put inside single quotes on the shell line, which holds only because none of them contains a
// quote.
TEST(ContainerKnownAnswers, SevenZipOpensOurContainersWrappedAsZipEntries) {
  if (!test::ProgramOnPath("7z")) GTEST_SKIP() << "7z is not on PATH";
  TempFolder tmp;
  // One password per key strength; 7-Zip refuses passwords above 99 bytes for these entries.
  const std::string passwords[] = {"pqhrtzmwvx", std::string(40, 'q'), std::string(99, 'z')};
  for (const auto& password : passwords) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{70001}}) {
      SCOPED_TRACE(std::to_string(password.size()) + "/" + std::to_string(size));
      // The seed depends on both size and password length, so every case gets different bytes.
      const std::string plain = Pattern(size, static_cast<unsigned>(size + password.size()));
      const std::string container = EncryptFresh(password, plain);
      const fs::path zip = tmp / "ours.zip";
      test::WriteAesZip(zip, "entry.bin", container, plain.size(),
                        KeyStrengthForPassword(password.size()));
      std::string out;
      const int rc = test::RunCommand(
          "7z x -so -p'" + password + "' '" + zip.string() + "' entry.bin 2>/dev/null", &out);
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(out.size(), plain.size());
      // Compared as a boolean, so a mismatch over 70001 bytes does not print both strings.
      EXPECT_TRUE(out == plain);
    }
  }
}

// --- Layout and edge cases -------------------------------------------------------------------

TEST(Container, EmptyPlainGivesTwentyBytesWithTheCodeOfTheEmptyMessage) {
  // The 8-byte salt read below and the 20-byte total (8 salt, 2 verifier, 10 code) both rely on
  // kBrandPassword selecting strength 1.
  const std::string container = EncryptFresh(kBrandPassword, "");
  ASSERT_EQ(container.size(), 20u);
  // The code is the truncated HMAC-SHA1, under the derived authentication key, of no bytes.
  std::vector<std::uint8_t> material(34);
  const std::vector<std::uint8_t> salt(container.begin(), container.begin() + 8);
  ASSERT_TRUE(Pbkdf2HmacSha1(kBrandPassword, salt, 1000, material));
  EXPECT_EQ(container.substr(8, 2), Bytes({material[32], material[33]}));
  HmacSha1 mac;
  ASSERT_TRUE(mac.Init(std::span(material).subspan(16, 16)));
  std::array<std::uint8_t, 20> digest{};
  ASSERT_TRUE(mac.Final(digest));
  // The stored code is the first 10 of the 20 digest bytes. With no data, no Update call is made
  // before Final.
  EXPECT_EQ(container.substr(10), std::string(digest.begin(), digest.begin() + 10));
  auto d = Decrypt(kBrandPassword, container);
  EXPECT_TRUE(d.Ok);
  EXPECT_EQ(d.Plain, "");
}

// The reference key stream block: AES-128 of the counter block, straight from OpenSSL.
std::string AesBlock(const std::vector<std::uint8_t>& key, std::uint64_t counter) {
  // The counter goes into the first 8 bytes, least significant byte first, and the last 8 stay
  // zero. Example: counter 257 gives bytes 01 01 00 00 00 00 00 00.
  std::uint8_t block[16] = {};
  for (int i = 0; i < 8; ++i) block[i] = static_cast<std::uint8_t>(counter >> (8 * i));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  // With padding off and no EVP_EncryptFinal_ex call, exactly one encrypted block of 16 bytes is
  // produced. The extra room covers the most EVP_EncryptUpdate may write for 16 input bytes.
  std::uint8_t out[32];
  int n = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr), 1);
  EXPECT_EQ(EVP_CIPHER_CTX_set_padding(ctx.get(), 0), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out, &n, block, 16), 1);
  return std::string(reinterpret_cast<char*>(out), 16);
}

TEST(Container, KeyStreamIsAesOfLittleEndianCountersFromOne) {
  // With zero plain bytes the encrypted bytes are the key stream itself.
  const std::vector<std::uint8_t> salt(8, 0x11);
  const std::size_t blocks = 258;  // past 255, so the counter's second byte must carry
  // Encrypts 258 × 16 = 4128 zero bytes with a 100-byte buffer, so chunk edges do not line up with
  // blocks.
  const std::string container = Encrypt(kBrandPassword, std::string(16 * blocks, '\0'), salt, 100);
  std::vector<std::uint8_t> material(34);
  ASSERT_TRUE(Pbkdf2HmacSha1(kBrandPassword, salt, 1000, material));
  const std::vector<std::uint8_t> key(material.begin(), material.begin() + 16);
  // Data block b starts at offset 10 + 16b and uses counter b + 1. Block 255 is the first to use
  // counter 256, bytes 00 01, which is where the carry into the second byte is checked.
  for (std::uint64_t b : {0u, 1u, 254u, 255u, 256u, 257u}) {
    EXPECT_EQ(ToHex(container.substr(10 + 16 * b, 16)), ToHex(AesBlock(key, b + 1))) << b;
  }
}

// The reference is encrypted in a single 262144-byte chunk. The other buffer sizes sit around the
// 16-byte block (1, 15, 16, 17) and around the input length (262143, 262145), and each must give
// the same bytes.
TEST(Container, ChunkingDoesNotChangeTheContainer) {
  const std::string plain = Pattern(262144, 7);
  const std::vector<std::uint8_t> salt(8, 0x5a);
  const std::string whole = Encrypt(kBrandPassword, plain, salt, 262144);
  EXPECT_EQ(whole.size(), 262144u + 20);
  for (std::size_t buffer : {1u, 15u, 16u, 17u, 4096u, 100000u, 262143u, 262145u}) {
    EXPECT_EQ(Encrypt(kBrandPassword, plain, salt, buffer), whole) << buffer;
  }
  auto d = Decrypt(kBrandPassword, whole, -1, 333);
  EXPECT_TRUE(d.Ok);
  EXPECT_EQ(d.Plain, plain);
}

// The plain is 262144 bytes, the same as this file's default buffer. No password is passed, so the
// round trip shows that both file routines use the same one. The 20 bytes of overhead show an
// 8-byte salt.
TEST(Container, FileOfExactlyOneBufferRoundTripsThroughTheFileRoutines) {
  TempFolder tmp;
  const std::string plain = Pattern(262144, 3);
  WriteFile(tmp / "plain.bin", plain);
  ASSERT_TRUE(EncryptFileToFile(tmp / "plain.bin", tmp / "box.dat").Ok());
  EXPECT_EQ(fs::file_size(tmp / "box.dat"), 262144u + 20);
  ASSERT_TRUE(DecryptFileToFile(tmp / "box.dat", tmp / "back.bin").Ok());
  EXPECT_EQ(ReadFile(tmp / "back.bin"), plain);
}

// The fresh salts (the first 8 bytes) differ, and so then do the whole containers; both still
// decrypt.
TEST(Container, EncryptingTwiceGivesDifferentContainersWithTheSamePlainText) {
  const std::string plain = "same text";
  const std::string a = EncryptFresh(kBrandPassword, plain);
  const std::string b = EncryptFresh(kBrandPassword, plain);
  EXPECT_NE(a.substr(0, 8), b.substr(0, 8));
  EXPECT_NE(a, b);
  EXPECT_EQ(Decrypt(kBrandPassword, a).Plain, plain);
  EXPECT_EQ(Decrypt(kBrandPassword, b).Plain, plain);
}

// The rows sit on the strength boundaries: up to 31 bytes gives strength 1 with an 8-byte salt, 32
// to 47 gives strength 2 with 12, and 48 up to the 128-byte maximum gives strength 3 with 16. A
// zero-length password is accepted.
TEST(Container, PasswordLengthChoosesTheKeyStrength) {
  struct Row {
    std::size_t Length;
    int Strength;
    std::size_t Salt;
  };
  const Row rows[] = {{0, 1, 8},   {10, 1, 8},  {31, 1, 8},  {32, 2, 12},
                      {47, 2, 12}, {48, 3, 16}, {128, 3, 16}};
  for (const auto& r : rows) {
    const std::string password(r.Length, 'p');
    TEncryption codec(password, 64);
    EXPECT_EQ(codec.KeyStrength(), r.Strength) << r.Length;
    const std::string container = EncryptFresh(password, "12345");
    EXPECT_EQ(container.size(), r.Salt + 5 + 12) << r.Length;
    EXPECT_EQ(Decrypt(password, container).Plain, "12345") << r.Length;
  }
}

TEST(Container, PasswordsLongerThan128BytesAreRefused) {
  // One byte over the 128-byte maximum throws, and so does a zero buffer size.
  EXPECT_THROW(TEncryption(std::string(129, 'x'), 64), std::invalid_argument);
  EXPECT_THROW(TEncryption("pw", 0), std::invalid_argument);
}

TEST(Container, ChangedDataOrCodeFailsAfterWritingTheFullLength) {
  const std::string plain = Pattern(1000, 9);
  const std::string container = EncryptFresh(kBrandPassword, plain);
  // The flipped offsets are the first data byte (10), a middle byte, the last data byte (10 + 1000
  // − 1 = 1009), the first code byte (1010) and the last byte. All 1000 plain bytes are written
  // before the code is checked, so a caller must throw the output away whenever false comes back.
  for (std::size_t at : {std::size_t{10}, std::size_t{500}, std::size_t{1009}, std::size_t{1010},
                         container.size() - 1}) {
    std::string damaged = container;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    auto d = Decrypt(kBrandPassword, damaged);
    EXPECT_FALSE(d.Ok) << at;
    EXPECT_EQ(d.Status, CryptStatus::AuthenticationFailed) << at;
    EXPECT_EQ(d.Plain.size(), plain.size()) << at;
  }
}

TEST(Container, OtherPasswordStopsAtTheHeaderWritingNothing) {
  // A fixed salt makes the outcome the same on every run: a 2-byte verifier could match a wrong
  // password for some salts.
  const std::vector<std::uint8_t> salt = FromHex("0001020304050607");
  const std::string container = Encrypt(kBrandPassword, "secret brand", salt);
  auto d = Decrypt("another password", container);
  EXPECT_FALSE(d.Ok);
  EXPECT_EQ(d.Status, CryptStatus::WrongPassword);
  // The verifier is checked right after the header, so a wrong password stops before any data is
  // written.
  EXPECT_EQ(d.Plain, "");
}

TEST(Container, ShortContainersFailAtOnceWithoutReading) {
  // Anything under 20 bytes, the size of an empty container, is refused as TooShort before the
  // source is touched, so tellg stays 0. A negative size is also refused; its status is not
  // checked here.
  for (std::size_t n = 0; n < 20; ++n) {
    std::istringstream in(std::string(n, 'x'));
    std::ostringstream out;
    TEncryption codec(kBrandPassword, 64);
    EXPECT_FALSE(codec.DecryptStream(in, out, static_cast<std::int64_t>(n))) << n;
    EXPECT_EQ(codec.LastStatus(), CryptStatus::TooShort);
    EXPECT_EQ(in.tellg(), 0) << n;
    EXPECT_EQ(out.str(), "");
  }
  TEncryption codec(kBrandPassword, 64);
  std::istringstream in("whatever");
  std::ostringstream out;
  EXPECT_FALSE(codec.DecryptStream(in, out, -5));
}

TEST(Container, SourceEndingBeforeTheAnnouncedSizeFailsWithoutWaiting) {
  const std::string container = EncryptFresh(kBrandPassword, Pattern(5000, 2));
  // Cut at every region: inside the salt, the verifier, the data and the code; and a size far
  // beyond anything present, above 4 GiB.
  for (std::size_t keep :
       {std::size_t{3}, std::size_t{9}, std::size_t{11}, std::size_t{3000}, container.size() - 4}) {
    auto d = Decrypt(kBrandPassword, container.substr(0, keep),
                     static_cast<std::int64_t>(container.size()));
    EXPECT_FALSE(d.Ok) << keep;
    EXPECT_EQ(d.Status, CryptStatus::Truncated) << keep;
  }
  // 5 << 30 is 5 GiB, far beyond the bytes present; the short source must still end in Truncated.
  auto huge = Decrypt(kBrandPassword, container, std::int64_t{5} << 30, 4096);
  EXPECT_FALSE(huge.Ok);
  EXPECT_EQ(huge.Status, CryptStatus::Truncated);
}

TEST(Container, RandomBytesNeverDecrypt) {
  std::mt19937 rng(42);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 299. Short ones fail as TooShort and longer ones at the verifier or
    // the code, so only the failure itself is asserted.
    const std::size_t n = rng() % 300;
    const std::string junk = Pattern(n, static_cast<unsigned>(round));
    auto d = Decrypt(kBrandPassword, junk);
    EXPECT_FALSE(d.Ok) << round;
  }
}

TEST(Container, StreamsStartAndStopAtTheirPositions) {
  const std::string container = EncryptFresh(kBrandPassword, "payload");
  // The container sits between 4 leading and 4 trailing bytes. Decryption must start at the
  // current read position, consume exactly the announced size and leave TAIL unread, and it must
  // append after output already present. The 3-byte buffer forces many small chunks.
  std::istringstream in("HEAD" + container + "TAIL");
  in.seekg(4);
  std::ostringstream out;
  out << "pre:";
  TEncryption codec(kBrandPassword, 3);
  ASSERT_TRUE(codec.DecryptStream(in, out, static_cast<std::int64_t>(container.size())));
  EXPECT_EQ(out.str(), "pre:payload");
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, "TAIL");
}

TEST(Container, FailingDestinationGivesFalse) {
  std::istringstream in("data");
  std::ostringstream out;
  // The destination is already in a failed state, so the first write fails and must come back as
  // WriteFailed.
  out.setstate(std::ios::badbit);
  TEncryption codec(kBrandPassword, 64);
  EXPECT_FALSE(codec.EncryptStream(in, out));
  EXPECT_EQ(codec.LastStatus(), CryptStatus::WriteFailed);
}

// A source of n pseudo-random bytes made on demand, and a sink that checks what it is given
// against the same sequence: the data never exists in memory as a whole.
class GeneratedBuf : public std::streambuf {
 public:
  explicit GeneratedBuf(std::uint64_t n) : left_(n) {}

 protected:
  // Draws up to 65536 new bytes each time the stream runs dry and counts them off left_. It
  // returns the first byte without consuming it, as underflow must.
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, sizeof chunk_));
    for (std::size_t i = 0; i < n; ++i) chunk_[i] = static_cast<char>(rng_());
    left_ -= n;
    setg(chunk_, chunk_, chunk_ + n);
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::uint64_t left_;
  std::minstd_rand rng_{5};
  char chunk_[65536];
};

// Uses the same generator and seed as GeneratedBuf, so the bytes line up only if they arrive
// complete and in their original order. Once any byte differs, Same stays false.
class CheckingBuf : public std::streambuf {
 public:
  std::uint64_t Count = 0;
  bool Same = true;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Same = Same && s[i] == static_cast<char>(rng_());
    Count += static_cast<std::uint64_t>(n);
    return n;
  }
  // Single characters that arrive through overflow are checked through xsputn, keeping one place
  // that advances the generator. eof is passed back unchanged.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      char ch = traits_type::to_char_type(c);
      xsputn(&ch, 1);
    }
    return c;
  }

 private:
  std::minstd_rand rng_{5};
};

TEST(Container, LargeDataMovesThroughTheWorkBuffer) {
  TempFolder tmp;
  // (24 << 20) + 12345 = 25178169 bytes. The tail is a multiple of neither 16 nor 65536.
  const std::uint64_t size = (24u << 20) + 12345;  // 24 MiB and an odd tail
  {
    GeneratedBuf gen(size);
    std::istream in(&gen);
    std::ofstream out(tmp / "big.dat", std::ios::binary);
    TEncryption codec(kBrandPassword, kFileBufferSize);
    // The inner scope closes the ofstream, flushing it before the file size is read.
    ASSERT_TRUE(codec.EncryptStream(in, out));
  }
  EXPECT_EQ(fs::file_size(tmp / "big.dat"), size + 20);
  std::ifstream in(tmp / "big.dat", std::ios::binary);
  CheckingBuf check;
  std::ostream out(&check);
  TEncryption codec(kBrandPassword, kFileBufferSize);
  EXPECT_TRUE(codec.DecryptStream(in, out, static_cast<std::int64_t>(size + 20)));
  EXPECT_EQ(check.Count, size);
  EXPECT_TRUE(check.Same);
}

// --- Salt generator --------------------------------------------------------------------------

std::size_t CountingEntropy(std::uint8_t* out, std::size_t wanted, std::uint64_t& counter) {
  // Gives at most 8 bytes per call: the counter's value, least significant byte first. The counter
  // goes up once per call, so counter 0 yields 8 zero bytes.
  const std::size_t n = std::min<std::size_t>(8, wanted);
  const std::uint64_t v = counter++;
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return n;
}

TEST(SaltPoolTest, SameEntropyGivesTheSameBytesAndOtherEntropyOthers) {
  std::uint64_t c1 = 0, c2 = 0, c3 = 1000;
  // Pools a and b start from the same counter and must agree; pool c starts at 1000 and must
  // differ.
  SaltPool a([&](std::uint8_t* o, std::size_t w) { return CountingEntropy(o, w, c1); });
  SaltPool b([&](std::uint8_t* o, std::size_t w) { return CountingEntropy(o, w, c2); });
  SaltPool c([&](std::uint8_t* o, std::size_t w) { return CountingEntropy(o, w, c3); });
  std::string x(700, '\0'), y(700, '\0'), z(700, '\0');
  a.Take(reinterpret_cast<std::uint8_t*>(x.data()), x.size());  // crosses two refills
  b.Take(reinterpret_cast<std::uint8_t*>(y.data()), y.size());
  c.Take(reinterpret_cast<std::uint8_t*>(z.data()), z.size());
  EXPECT_EQ(x, y);
  EXPECT_NE(x, z);
  // The output is stirred, not the raw counter: no run of zero bytes from the counter's high end.
  EXPECT_EQ(x.find(std::string(6, '\0')), std::string::npos);
  // Successive salts from one pool differ.
  EXPECT_NE(x.substr(0, 8), x.substr(8, 8));
  // Two 260-byte stretches of one pool must also differ.
  EXPECT_NE(x.substr(0, 260), x.substr(260, 260));
}

TEST(SaltPoolTest, SilentEntropySourceDoesNotStall) {
  // This source never returns a byte; Take must still return rather than wait for entropy.
  SaltPool pool([](std::uint8_t*, std::size_t) { return std::size_t{0}; });
  std::uint8_t out[600];
  pool.Take(out, sizeof out);
  SUCCEED();
}

TEST(SaltPoolTest, ClockEntropyDeliversAtMostEightBytes) {
  std::uint8_t out[16] = {};
  // The result is the smaller of the request and 8, down to zero.
  EXPECT_EQ(SaltPool::ClockEntropy(out, 16), 8u);
  EXPECT_EQ(SaltPool::ClockEntropy(out, 3), 3u);
  EXPECT_EQ(SaltPool::ClockEntropy(out, 0), 0u);
}

// --- File routines ---------------------------------------------------------------------------

TEST(ContainerFiles, MissingSourceNamesTheFile) {
  TempFolder tmp;
  // A source that cannot be opened gives OpenFailed with the path in the message, and no
  // destination file is created.
  auto r = EncryptFileToFile(tmp / "absent.txt", tmp / "out.dat");
  EXPECT_EQ(r.Kind, CryptStatus::OpenFailed);
  EXPECT_NE(r.Message.find("absent.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(tmp / "out.dat"));
  auto d = DecryptFileToFile(tmp / "absent.dat", tmp / "out.txt");
  EXPECT_EQ(d.Kind, CryptStatus::OpenFailed);
}

TEST(ContainerFiles, UncreatableDestinationIsReported) {
  TempFolder tmp;
  WriteFile(tmp / "plain.txt", "x");
  // A destination in a missing folder gives CreateFailed, with the folder name in the message.
  auto r = EncryptFileToFile(tmp / "plain.txt", tmp / "no-such-folder" / "out.dat");
  EXPECT_EQ(r.Kind, CryptStatus::CreateFailed);
  EXPECT_NE(r.Message.find("no-such-folder"), std::string::npos);
}

TEST(ContainerFiles, FailedDecryptionLeavesNoPlainFileAndKeepsAnOldOne) {
  TempFolder tmp;
  WriteFile(tmp / "plain.txt", Pattern(3000, 4));
  ASSERT_TRUE(EncryptFileToFile(tmp / "plain.txt", tmp / "box.dat").Ok());
  std::string box = ReadFile(tmp / "box.dat");
  // Offset 100 lies inside the data, so the header passes and the failure comes from the
  // authentication code.
  box[100] ^= 0x40;
  WriteFile(tmp / "box.dat", box);

  auto r = DecryptFileToFile(tmp / "box.dat", tmp / "out.txt");
  EXPECT_EQ(r.Kind, CryptStatus::AuthenticationFailed);
  EXPECT_NE(r.Message.find("box.dat"), std::string::npos);
  EXPECT_FALSE(fs::exists(tmp / "out.txt"));

  // A second run against an existing plain file must leave that file as it was. The folder listing
  // then shows that no temporary file was left behind.
  WriteFile(tmp / "out.txt", "previous");
  EXPECT_FALSE(DecryptFileToFile(tmp / "box.dat", tmp / "out.txt").Ok());
  EXPECT_EQ(ReadFile(tmp / "out.txt"), "previous");
  EXPECT_EQ(test::ListFolder(tmp.Path()),
            (std::vector<std::string>{"box.dat", "out.txt", "plain.txt"}));
}

TEST(ContainerFiles, EmptyContainerFileFailsAsTooShort) {
  TempFolder tmp;
  WriteFile(tmp / "empty.dat", "");
  // A zero-byte container is below the 20-byte minimum and is refused as TooShort without creating
  // the output.
  EXPECT_EQ(DecryptFileToFile(tmp / "empty.dat", tmp / "out.txt").Kind, CryptStatus::TooShort);
  EXPECT_FALSE(fs::exists(tmp / "out.txt"));
}

TEST(ContainerFiles, DecryptToStringRefusesContainersAboveTheLimit) {
  TempFolder tmp;
  WriteFile(tmp / "plain.txt", std::string(1000, 'a'));
  ASSERT_TRUE(EncryptFileToFile(tmp / "plain.txt", tmp / "box.dat").Ok());
  std::string plain;
  // The container is 1020 bytes, yet a limit of 1000 passes while 999 fails. The limit is
  // therefore compared with the 1000 plain bytes, not the file length.
  EXPECT_EQ(DecryptFileToString(tmp / "box.dat", kBrandPassword, 999, plain).Kind,
            CryptStatus::TooLarge);
  EXPECT_TRUE(DecryptFileToString(tmp / "box.dat", kBrandPassword, 1000, plain).Ok());
  EXPECT_EQ(plain, std::string(1000, 'a'));
}

// A full disk, simulated with the file size limit (which binds root as well): the old container
// stays whole and no temporary file is left.
TEST(ContainerFiles, FullDiskKeepsTheOldContainer) {
  TempFolder tmp;
  ASSERT_TRUE(EncryptStringToFile("old settings", tmp / "box.dat", kBrandPassword).Ok());
  const std::string before = ReadFile(tmp / "box.dat");

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored, so going over the size limit makes the write fail with an error instead of
  // ending the process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 100000 bytes cannot fit under the 4096-byte limit. Both the limit and the handler are restored
  // right after the call, so the checks below run normally.
  auto r = EncryptStringToFile(std::string(100000, 'n'), tmp / "box.dat", kBrandPassword);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.Message.find("box.dat"), std::string::npos);
  EXPECT_EQ(ReadFile(tmp / "box.dat"), before);
  EXPECT_EQ(test::ListFolder(tmp.Path()), std::vector<std::string>{"box.dat"});
}

TEST(ContainerFiles, ReplacementGoesThroughATemporaryFileBeside) {
  TempFolder tmp;
  // A folder in the way of the temporary name makes the creation fail before the target is
  // touched.
  WriteFile(tmp / "box.dat", "keep me");
  // A folder at the temporary name makes creating the temporary file fail. The target keeps its
  // old bytes, which shows the replacement is written to that name first.
  fs::create_directory(TemporaryPathFor(tmp / "box.dat"));
  auto r = EncryptStringToFile("new", tmp / "box.dat", kBrandPassword);
  EXPECT_EQ(r.Kind, CryptStatus::CreateFailed);
  EXPECT_EQ(ReadFile(tmp / "box.dat"), "keep me");
}

}  // namespace
}  // namespace vellora
