/*
 * Shows progress on a stream in two ways: ProgressBar redraws one line in place with a carriage
 * return, showing a 30-character bar, counts, the rate since construction and an estimate of the
 * time left; Finish ends that line only if something was drawn. ProgressLine prints whole lines at
 * most once per interval.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <string>

namespace vellora {

ProgressBar::ProgressBar(std::ostream& out) : out_(out), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::Show(std::size_t done, std::size_t total) {
  constexpr int kWidth = 30;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  // Done 7 of 20 fills 30*7/20 = 10 cells; a total of 0 shows a full bar.
  const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  char line[160];
  // Time left is shown only while the rate is positive and work remains; 13 files left at 2
  // files/s gives 6 seconds, "0:06". Trailing spaces overwrite the end of a longer earlier line.
  if (rate > 0 && done < total) {
    const auto left = static_cast<long>(static_cast<double>(total - done) / rate);
    std::snprintf(line, sizeof line, "\r[%s] %zu/%zu  %.0f files/s  %ld:%02ld left ", bar.c_str(),
                  done, total, rate, left / 60, left % 60);
  } else {
    std::snprintf(line, sizeof line, "\r[%s] %zu/%zu  %.0f files/s            ", bar.c_str(), done,
                  total, rate);
  }
  out_ << line << std::flush;
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (drawn_) out_ << "\n" << std::flush;
  drawn_ = false;
}

ProgressLine::ProgressLine(std::ostream& out, std::string task,
                           std::chrono::steady_clock::duration interval)
    : out_(out),
      task_(std::move(task)),
      interval_(interval),
      last_(std::chrono::steady_clock::now()) {}

void ProgressLine::Show(std::size_t done, std::size_t total) {
  const auto now = std::chrono::steady_clock::now();
  // Calls within the interval are dropped, including those soon after construction.
  if (now - last_ < interval_) return;
  last_ = now;
  // A total of 0 reports 100 %.
  const std::size_t percent = total ? done * 100 / total : 100;
  out_ << "vellora-library: " << task_ << ": " << done << " of " << total << " (" << percent
       << " %)\n"
       << std::flush;
}

}  // namespace vellora
