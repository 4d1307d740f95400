// The one shape of an operation that can fail: a value, or the kind of failure (for the program
// to act on) and a message (for the user). The readers, the report, the container and the tools
// return it; exceptions are turned into one where a process meets the outside world.
#pragma once

#include <cassert>
#include <string>
#include <utility>

namespace vellora {

// Error is an enum whose zero value means "no failure" (its first enumerator).
template <typename T, typename Error>
struct Outcome {
  T Value{};
  Error Kind{};
  std::string Message;  // for the user; empty on success

  bool Ok() const { return Kind == Error{}; }

  static Outcome Success(T value) { return Outcome{std::move(value), Error{}, {}}; }
  static Outcome Failure(Error kind, std::string message) {
    assert(kind != Error{});
    return Outcome{T{}, kind, std::move(message)};
  }
  // Passes on the failure of a step whose value had another type.
  template <typename U>
  static Outcome Failure(const Outcome<U, Error>& failed) {
    return Failure(failed.Kind, failed.Message);
  }
};

template <typename Error>
struct Outcome<void, Error> {
  Error Kind{};
  std::string Message;  // for the user; empty on success

  bool Ok() const { return Kind == Error{}; }

  static Outcome Success() { return {}; }
  static Outcome Failure(Error kind, std::string message) {
    assert(kind != Error{});
    return Outcome{kind, std::move(message)};
  }
  template <typename U>
  static Outcome Failure(const Outcome<U, Error>& failed) {
    return Failure(failed.Kind, failed.Message);
  }
};

}  // namespace vellora
