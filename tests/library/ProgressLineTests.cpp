// The progress line vellora-library writes to a standard error that is not a terminal: plain
// lines that a log keeps, no more often than its interval.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "ProgressBar.h"

namespace vellora {
namespace {

TEST(ProgressLine, WritesPlainLinesAtMostOncePerInterval) {
  std::ostringstream every;
  ProgressLine always(every, "pairs", std::chrono::seconds(0));
  always.Show(40, 100);
  always.Show(100, 100);
  EXPECT_EQ(every.str(),
            "vellora-library: pairs: 40 of 100 (40 %)\n"
            "vellora-library: pairs: 100 of 100 (100 %)\n");
  // Nothing is redrawn in place: no carriage returns.
  EXPECT_EQ(every.str().find('\r'), std::string::npos);

  // Within the interval since it was made, nothing is written.
  std::ostringstream quiet;
  ProgressLine hourly(quiet, "pairs", std::chrono::hours(1));
  for (std::size_t done = 0; done <= 1000; ++done) hourly.Show(done, 1000);
  EXPECT_TRUE(quiet.str().empty());

  // No total: nothing to divide by.
  std::ostringstream none;
  ProgressLine empty(none, "pair reports", std::chrono::seconds(0));
  empty.Show(0, 0);
  EXPECT_EQ(none.str(), "vellora-library: pair reports: 0 of 0 (100 %)\n");
}

}  // namespace
}  // namespace vellora
