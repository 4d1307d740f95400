/*
 * Sends each broken fuzz property to a replaceable handler that by default prints the description
 * and aborts. PropertyFailed aborts even when the handler returns. AllTargets lists each target's
 * entry function under its name.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace vellora::fuzz {
namespace {

void PrintAndAbort(const std::string& description) {
  std::fprintf(stderr, "fuzz property broken: %s\n", description.c_str());
  std::abort();
}

// One handler is shared by every target; SetFailureHandler with null restores the default.
FailureHandler handler = PrintAndAbort;

}  // namespace

void SetFailureHandler(FailureHandler h) {
  handler = h != nullptr ? h : PrintAndAbort;
}

void PropertyFailed(const char* condition, const std::string& what) {
  handler(what + " (" + condition + ")");
  std::abort();  // a handler that returns is not allowed to let the target go on
}

std::span<const Target> AllTargets() {
  // Built once on first call; the returned span views it for the program's lifetime.
  static const Target kTargets[] = {
      {"rtf", FuzzRtf},
      {"word", FuzzWordXml},
      {"plaintext", FuzzPlainText},
      {"brandtext", FuzzBrandText},
      {"container", FuzzContainer},
      {"online", FuzzOnlineReplies},
      {"engine", FuzzTextEngine},
      {"differential", FuzzEngineAgainstLiteralWalk},
      {"webpage", FuzzWebPage},
      {"readingwords", FuzzReadingWords},
  };
  return kTargets;
}

}  // namespace vellora::fuzz
