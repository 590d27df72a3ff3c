// The day-changed notification: posted on the main queue at each local midnight the virtual
// clock passes (in the default zone of that moment, also on a daylight-saving night and after a
// change of zone), and at once when the zone or the wall time changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DayChange.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/tests/TestDates.h"

namespace {

using platform::testdates::utc;

class DayChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    zone("Europe/Berlin");
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::kCalendarDayChangedNotification,
        [this](const platform::Notification&) { posts.push_back(localNow()); });
  }
  void TearDown() override { platform::testing::resetAll(); }

  static void zone(const char* identifier) {
    platform::TimeZone::setDefault(platform::TimeZone::create(identifier));
  }
  // The local wall time of now, in the default zone.
  static std::string localNow() {
    platform::DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    formatter.setTimeZone(platform::TimeZone::current());
    return formatter.string(platform::Clock::now());
  }

  platform::testing::VirtualClockScope clock{utc(2024, 3, 29, 20, 0)};  // 21:00 in Berlin
  platform::NotificationCenter::Token token_;
  std::vector<std::string> posts;
};

TEST_F(DayChangeTest, TheClockPostsAtEachLocalMidnightItPassesTheShortNightIncluded) {
  clock->runFor(3.0 * 86400);  // over 31 March, the night the clocks go forward
  EXPECT_EQ(posts, (std::vector<std::string>{"2024-03-30 00:00:00", "2024-03-31 00:00:00",
                                             "2024-04-01 00:00:00"}));
  EXPECT_EQ(localNow(), "2024-04-01 22:00:00") << "72 hours on, one of them lost to summer time";
}

TEST_F(DayChangeTest, WorkDueAfterMidnightRunsAfterThePostAndIdleTimeMovesNothing) {
  std::vector<std::string> order;
  token_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::kCalendarDayChangedNotification,
      [&](const platform::Notification&) { order.push_back("day " + localNow()); });
  platform::DispatchQueue::main()->asyncAfter(4.0 * 3600, [&] { order.push_back(localNow()); });
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(order, (std::vector<std::string>{"day 2024-03-30 00:00:00", "2024-03-30 01:00:00"}));
  EXPECT_TRUE(clock->runUntilIdle());
  EXPECT_EQ(localNow(), "2024-03-30 01:00:00") << "nothing due: time stands";
}

TEST_F(DayChangeTest, AChangeOfZoneOrWallTimePostsAtOnceAndMidnightFollowsTheNewZone) {
  zone("America/New_York");  // 16:00 there
  EXPECT_EQ(posts, std::vector<std::string>{"2024-03-29 16:00:00"});
  zone("America/New_York");
  EXPECT_EQ(posts.size(), 1u) << "the same zone again changes no day";
  clock->runFor(9.0 * 3600);
  EXPECT_EQ(posts.back(), "2024-03-30 00:00:00") << "New York's midnight, not Berlin's";
  clock->setWallTime(utc(2024, 6, 1, 12, 0));
  EXPECT_EQ(posts.back(), "2024-06-01 08:00:00");
  clock->runFor(16.0 * 3600);
  EXPECT_EQ(posts.back(), "2024-06-02 00:00:00") << "the next midnight after the new wall time";
  EXPECT_EQ(posts.size(), 4u);
}

}  // namespace
