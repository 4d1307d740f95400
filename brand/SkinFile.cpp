/*
 * Turns a compressed skin file into style sheet text. LoadSkinFile checks the file size against
 * its cap, reads every byte and hands them to InflateSkin. InflateSkin inflates in fixed chunks
 * under a text cap, and keeps the result only when it has no control bytes besides tab, line feed,
 * carriage return and form feed and decodes as UTF-8.
 */
#include "SkinFile.h"

#include <zlib.h>

#include <QStringDecoder>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vellora {

namespace {

// Owns the zlib stream so every early return in InflateSkin still releases it; open records that
// inflateInit2 succeeded, since a stream that was never set up must not be ended.
struct InflateStream {
  z_stream z{};
  bool open = false;
  ~InflateStream() {
    if (open) inflateEnd(&z);
  }
};

bool LooksLikeText(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  return !utf8.hasError();
}

}  // namespace

std::optional<std::string> InflateSkin(std::string_view compressed, std::size_t maxText) {
  if (compressed.empty()) return std::nullopt;
  InflateStream s;
  // 15 window bits, +32: accept zlib and gzip framing alike.
  if (inflateInit2(&s.z, 15 + 32) != Z_OK) return std::nullopt;
  s.open = true;
  s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  s.z.avail_in = static_cast<uInt>(compressed.size());

  std::string text;
  char chunk[16384];
  for (;;) {
    s.z.next_out = reinterpret_cast<Bytef*>(chunk);
    s.z.avail_out = sizeof chunk;
    const int rc = inflate(&s.z, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - s.z.avail_out;
    // Checked before appending, so the text never grows past maxText; with the default cap, a
    // stream that would yield more than 16 MiB fails here.
    if (text.size() + produced > maxText) return std::nullopt;
    text.append(chunk, produced);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK) return std::nullopt;  // damaged data, or input ended inside the stream
    // No output and no input left without a stream end means the data stopped short, and another
    // turn would loop without progress.
    if (produced == 0 && s.z.avail_in == 0) return std::nullopt;
  }
  if (!LooksLikeText(text)) return std::nullopt;
  return text;
}

std::optional<std::string> LoadSkinFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxSkinFileSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank between the size query and the read gives fewer bytes and is rejected.
  if (static_cast<std::uint64_t>(in.gcount()) != size) return std::nullopt;
  return InflateSkin(bytes);
}

}  // namespace vellora
