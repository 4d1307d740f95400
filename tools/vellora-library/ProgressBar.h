// A one-line progress bar for a terminal: count, rate and time left, redrawn in place.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace vellora {

class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& out);
  void Show(std::size_t done, std::size_t total);
  // Ends the line, if anything was drawn.
  void Finish();

 private:
  std::ostream& out_;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

// Progress for a log rather than a terminal: one plain line ("vellora-library: pairs: 40 of 100
// (40 %)") at most every `interval`, never redrawn.
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, std::string task, std::chrono::steady_clock::duration interval);
  void Show(std::size_t done, std::size_t total);

 private:
  std::ostream& out_;
  std::string task_;
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vellora
