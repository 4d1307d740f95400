/*
 * A fallback prompter: each message becomes one labelled line on standard error, and every
 * question is answered Cancel.
 */
#include "Prompter.h"

#include <cstdio>

#include "AddressOpening.h"

namespace vellora {
namespace {

void WriteLine(const char* kind, std::string_view text) {
  // %.*s prints exactly text.size() bytes, so a view with no terminating NUL is printed correctly.
  std::fprintf(stderr, "%s: %.*s\n", kind, static_cast<int>(text.size()), text.data());
}

}  // namespace

void StandardErrorPrompter::Warning(std::string_view text) {
  WriteLine("warning", text);
}

void StandardErrorPrompter::Information(std::string_view text) {
  WriteLine("information", text);
}

Prompter::Answer StandardErrorPrompter::Question(std::string_view text) {
  WriteLine("question (answered Cancel)", text);
  return Answer::Cancel;
}

void StandardErrorPrompter::UnopenedAddress(const std::string& address) {
  WriteLine("warning", UnopenedAddressText(address).toStdString());
}

}  // namespace vellora
