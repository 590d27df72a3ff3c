// The sleep history tests' fixture: the started app in the US region with a signed-in user, the
// virtual clock at Thursday 10 December 2026 12:00 in Tokyo, and helpers that store nights and
// the sleep goal and choose the region's sleep history type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserGoals.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "tests/SleepNightSupport.h"
#include "tests/VitalsTestSupport.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace apptest {

class SleepHistoryTest : public VitalsAppTest {
 protected:
  static constexpr const char* kEmail = "vitals@example.com";
  // 2026-12-10 12:00 in Tokyo, a Thursday.
  static constexpr double kNowSeconds = 1'796'871'600.0;
  static constexpr int64_t kHourMs = 3'600'000;
  static constexpr int64_t kDayMs = 24 * kHourMs;
  // 06:40 in Tokyo on the morning of 10 December 2026.
  static constexpr int64_t kThisMorningMs = 1'796'852'400'000;

  void SetUp() override {
    VitalsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNowSeconds));
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    VitalsAppTest::TearDown();
  }

  // A night of that many minutes ending at the instant (Tokyo), eight hours long, its motion
  // slots covering what it slept within those eight hours.
  static vantaline::Sleep night(int64_t endMs,
                                int64_t minutes,
                                const std::string& timeZone = "32400") {
    vantaline::Sleep made;
    made.setEndDate(endMs);
    made.setStartDate(endMs - 8 * kHourMs);
    made.setTotalSleepTime(minutes);
    made.setTimeZone(timeZone);
    made.setBodyMotionSlots(nightSlots(std::min<int64_t>(minutes, 8 * 60)));
    made.updateMeasurementLocalDates();
    return made;
  }
  // The nights stored, the one i days before this morning's ending i days earlier.
  static void storeNights(const std::vector<int64_t>& minutesOldestFirst) {
    const auto count = static_cast<int64_t>(minutesOldestFirst.size());
    for (int64_t i = 0; i < count; ++i) {
      auto made = night(kThisMorningMs - (count - 1 - i) * kDayMs,
                        minutesOldestFirst[static_cast<size_t>(i)]);
      store(made);
    }
  }
  static void removeNights() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("Sleep"); }));
  }
  static void storeGoal(int64_t minutes) {
    vantaline::UserGoals goals;
    goals.setEmailAddress(kEmail);
    goals.setSleepGoal(minutes);
    store(goals);
  }
  // "EXTENDED", "STANDARD" or "COMPRESSED" for the region's sleep history.
  void useSleepHistory(const std::string& type) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"SLEEP", platform::Value(type)}}));
    });
  }
  // A night model as the graphs read one: hours and minutes, the goal.
  static vantaline::SleepHistoryViewModel::Night bar(std::optional<int> hours,
                                                     std::optional<int> minutes,
                                                     std::optional<int64_t> goal = std::nullopt) {
    auto made = std::make_shared<vantaline::SingleSleepViewModel>();
    made->sleepTimeHours = hours;
    made->sleepTimeMinuites = minutes;
    made->totalSleepTime = int64_t{hours.value_or(0)} * 60 + minutes.value_or(0);
    if (goal) {
      vantaline::UserGoals goals;
      goals.setSleepGoal(*goal);
      made->userGoals = goals;
      made->userGoalTotalTime = static_cast<double>(std::max<int64_t>(*goal, 0));
    }
    return made;
  }
};

}  // namespace apptest
