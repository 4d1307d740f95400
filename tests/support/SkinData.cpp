/*
 * Compresses a style sheet in memory with zlib at its best level; an empty string means
 * compression failed.
 */
#include "SkinData.h"

#include <zlib.h>

namespace vellora {

std::string DeflateSkin(std::string_view styleSheet) {
  uLongf bound = compressBound(static_cast<uLong>(styleSheet.size()));
  std::string out(bound, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                reinterpret_cast<const Bytef*>(styleSheet.data()),
                static_cast<uLong>(styleSheet.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  // compress2 leaves the written length in bound, so the spare capacity is trimmed off.
  out.resize(bound);
  return out;
}

}  // namespace vellora
