// What a reader gives back: the text or document it read, or the kind of failure and its cause in
// words for the user (without the file name, which the caller adds).
#pragma once

#include "Outcome.h"

namespace vellora {

enum class ReadError {
  None,         // read
  Unreadable,   // the file or address cannot be reached or read: missing, a folder, refused
  TooLarge,     // over a limit of size, length, nesting or number of elements
  Damaged,      // not well-formed for its kind: a damaged archive, bad markup, a missing part
  Unsupported,  // well-formed but of a kind that cannot be read: password, another format
  BadAddress,   // a web address that cannot be fetched as it is written
  Cancelled,    // the user stopped it
};

template <typename T>
using ReadOutcome = Outcome<T, ReadError>;

}  // namespace vellora
