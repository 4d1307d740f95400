// A range of characters of a text (a quotation, a heading, a section), as readers of documents
// give them and the comparison reads them: 0-based UTF-16 offsets, End just after the last unit.
#pragma once

#include <cstdint>

namespace vellora {

struct TextRange {
  std::int32_t Start = 0;
  std::int32_t End = 0;
  bool operator==(const TextRange&) const = default;
};

}  // namespace vellora
