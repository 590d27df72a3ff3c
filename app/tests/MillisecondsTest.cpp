// Seconds read from devices and the cloud become record times in milliseconds; a value that has
// no 64-bit form in milliseconds reads 0 instead of wrapping round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Milliseconds.h"

namespace vantaline {
namespace {

TEST(MillisecondsTest, SecondsOutsideTheRangeReadZeroInsteadOfWrapping) {
  constexpr int64_t largest = std::numeric_limits<int64_t>::max() / 1000;
  struct Case {
    int64_t seconds;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 0},
      {1709546400, 1709546400000},
      {-3600, -3600000},
      {largest, largest * 1000},
      {largest + 1, 0},
      {-largest - 1, 0},
      {std::numeric_limits<int64_t>::min(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(millisecondsOfSeconds(c.seconds), c.expected) << c.seconds;
}

TEST(MillisecondsTest, WholeSecondsAreCutTowardZeroAndWhatDoesNotFitReadsZero) {
  struct Case {
    double seconds;
    int64_t expected;
  };
  const Case cases[] = {
      {1709546400.9, 1709546400000},
      {-1.9, -1000},
      {0.5, 0},
      {9223372036854774.0, 9223372036854774000},
      {9.3e15, 0},
      {-9.3e15, 0},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(millisecondsOfWholeSeconds(c.seconds), c.expected) << c.seconds;
}

}  // namespace
}  // namespace vantaline
