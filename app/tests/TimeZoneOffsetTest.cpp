// The offset a reading is stored with when daylight saving at its moment differs from now: both
// directions in New York, the dropped milliseconds at the switch, and a zone without daylight
// saving.
#include <gtest/gtest.h>

#include <optional>

#include "base/TimeZoneOffset.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/VirtualClockScope.h"

namespace apptest {
namespace {

// 2024-01-15 12:00 and 2024-07-15 12:00 UTC; New York switched to summer time at 2024-03-10
// 07:00:00 UTC.
constexpr double kWinter = 1705320000;
constexpr double kSummer = 1721044800;
constexpr int64_t kSwitchMs = 1710054000000;

class TimeZoneOffsetTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::TimeZone::setDefault(std::nullopt); }
  static void useZone(const char* identifier) {
    auto zone = platform::TimeZone::create(identifier);
    ASSERT_TRUE(zone);
    platform::TimeZone::setDefault(*zone);
  }
};

TEST_F(TimeZoneOffsetTest, TheOffsetInForceAtTheMomentWhenDaylightSavingDiffers) {
  useZone("America/New_York");
  {
    platform::testing::VirtualClockScope winter{platform::Date(kWinter)};
    EXPECT_EQ(vantaline::timeZoneOffset(static_cast<int64_t>(kSummer) * 1000),
              std::optional<int64_t>(-18000 + 3600));
    EXPECT_EQ(vantaline::timeZoneOffset(static_cast<int64_t>(kWinter) * 1000 - 86400000),
              std::nullopt)
        << "the same period as now";
    // The milliseconds are dropped: the last millisecond before the switch is still winter.
    EXPECT_EQ(vantaline::timeZoneOffset(kSwitchMs - 1), std::nullopt);
    EXPECT_EQ(vantaline::timeZoneOffset(kSwitchMs - 999), std::nullopt);
    EXPECT_EQ(vantaline::timeZoneOffset(kSwitchMs), std::optional<int64_t>(-14400));
  }
  {
    platform::testing::VirtualClockScope summer{platform::Date(kSummer)};
    EXPECT_EQ(vantaline::timeZoneOffset(static_cast<int64_t>(kWinter) * 1000),
              std::optional<int64_t>(-14400 - 3600));
    EXPECT_EQ(vantaline::timeZoneOffset(kSwitchMs - 1), std::optional<int64_t>(-18000));
  }
}

TEST_F(TimeZoneOffsetTest, AZoneWithoutDaylightSavingNeverAdjusts) {
  useZone("UTC");
  platform::testing::VirtualClockScope winter{platform::Date(kWinter)};
  for (int64_t moment : {static_cast<int64_t>(kSummer) * 1000, kSwitchMs - 1, int64_t{0}})
    EXPECT_EQ(vantaline::timeZoneOffset(moment), std::nullopt) << moment;
}

}  // namespace
}  // namespace apptest
