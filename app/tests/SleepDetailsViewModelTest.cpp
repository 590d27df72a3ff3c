// One night as the screens show it: hours and minutes, motion minutes and the graph's step
// series, the goal's share and line text, the automatic-sleep period of the watch settings, the
// latest night of today and the history row's total text.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

constexpr const char* kEmail = "sleeper@example.org";
constexpr int64_t kNightHourMs = 3'600'000;

Sleep todaysNight(int64_t total, const std::vector<std::vector<int64_t>>& slots) {
  Sleep n;
  n.setEndDate(kNowMs - 60'000);
  n.setStartDate(n.endDate() - 8 * kNightHourMs);
  n.setTotalSleepTime(total);
  n.setBodyMotionSlots(slots);
  n.updateMeasurementLocalDates();
  return n;
}

class SleepDetailsViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kEmail);
  }
  void storeGoal(int64_t minutes) {
    auto goals = platform::db::Object::fromDictionary(
        UserGoals::schema(),
        platform::Dictionary{{"emailAddress", Value(kEmail)}, {"sleep", Value(minutes)}});
    ASSERT_TRUE(database_->write([&] { database_->add(goals, platform::db::UpdatePolicy::all); }));
  }
  void storeWatch(int64_t start, int64_t stop, bool is24Hour) {
    UserWatchSettings settings;
    settings.setEmailAddress(kEmail);
    settings.setSleepStartTime(start);
    settings.setSleepStopTime(stop);
    settings.setIs24Hour(is24Hour);
    settings.setIsAutoSleep(true);
    ASSERT_TRUE(
        database_->write([&] { database_->add(settings, platform::db::UpdatePolicy::all); }));
  }
};

TEST_F(SleepDetailsViewModelTest, TotalsAndTheShareOfTheGoal) {
  struct Case {
    const char* name;
    int64_t total;
    std::optional<int64_t> goal;  // none: no goals stored
    std::optional<int> hours, minutes;
    std::optional<std::string> achieved;
    std::string historyTotal;  // after the label
  };
  const Case cases[] = {
      {"455 of 480", 455, 480, 7, 35, "94%", " 7h 35min"},
      {"455 of 400 is capped", 455, 400, 7, 35, "100%", " 7h 35min"},
      {"45 minutes", 45, 480, 0, 45, "9%", " 45min"},
      {"an empty night", 0, 480, std::nullopt, std::nullopt, "--", " 0min"},
      {"no goals", 455, std::nullopt, 7, 35, "--", " 7h 35min"},
      {"a goal of 0", 455, 0, 7, 35, std::nullopt, " 7h 35min"},
      {"a negative goal is no goal", 455, -60, 7, 35, std::nullopt, " 7h 35min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    database_->write([&] { database_->removeAll("UserGoals"); });
    if (c.goal)
      storeGoal(*c.goal);
    const SingleSleepViewModel model(todaysNight(c.total, {{0, 5, 0}}));
    EXPECT_EQ(model.sleepTimeHours, c.hours);
    EXPECT_EQ(model.sleepTimeMinuites, c.minutes);
    EXPECT_EQ(model.goalAchievedText(), c.achieved);
    EXPECT_FALSE(model.isCollapseOpen);
    std::string label = model.totalSleepTimeText();
    ASSERT_GE(label.size(), c.historyTotal.size());
    EXPECT_EQ(label.substr(label.size() - c.historyTotal.size()), c.historyTotal);
    EXPECT_GE(model.userGoalTotalTime, 0) << "no negative goal line";
  }
  EXPECT_EQ(SingleSleepViewModel().totalSleepTimeText().substr(0, 6), "Total ");
  EXPECT_EQ(SingleSleepViewModel().totalSleepTimeText().substr(
                SingleSleepViewModel().totalSleepTimeText().size() - 2),
            "--");
}

TEST_F(SleepDetailsViewModelTest, GoalLineTexts) {
  // The goal line writes its duration as every duration is written.
  const std::pair<int64_t, std::string> cases[] = {
      {45, "45min"},
      {480, "8h"},
      {450, "7h 30min"},
      {-60, ""},
  };
  for (const auto& [goal, text] : cases) {
    SCOPED_TRACE(goal);
    storeGoal(goal);
    SleepDetailsViewModel model(todaysNight(455, {}));
    EXPECT_EQ(model.userGoalTimeLimitLineText, text);
  }
}

// One hour takes the table's one-hour word: shown with a table whose two words differ.
TEST_F(SleepDetailsViewModelTest, OneHourTakesTheSingularWord) {
  const auto folder =
      shippedResourcesWithRegion("sleep-hour-words", [](platform::Dictionary&) {}, {"en-US.lproj"});
  std::filesystem::create_directories(folder / "en-US.lproj");
  ASSERT_TRUE(platform::files::writeTextAtomically(
      (folder / "en-US.lproj/Localizable.json").string(),
      R"({"def_hr": "hr", "def_hrs": "hrs", "def_min": "min"})"));
  platform::Bundle::setResourceRoot(folder);
  storeGoal(60);
  EXPECT_EQ(SleepDetailsViewModel(todaysNight(65, {})).userGoalTimeLimitLineText, "1hr");
  storeGoal(125);
  EXPECT_EQ(SleepDetailsViewModel(todaysNight(65, {})).userGoalTimeLimitLineText, "2hrs 5min");
  platform::Bundle::setResourceRoot({});
}

TEST_F(SleepDetailsViewModelTest, MotionMinutesAndTheGraphSeries) {
  std::vector<std::vector<int64_t>> asleep(96, std::vector<int64_t>{0, 5, 0});
  const SleepDetailsViewModel full(todaysNight(480, asleep));
  EXPECT_EQ(full.asleepTime, 480);
  EXPECT_EQ(full.lowMovementTime, 0);
  EXPECT_EQ(full.highMovementTime, 0);
  ASSERT_EQ(full.sleepDataChartEntries.size(), 196u);
  EXPECT_EQ(full.sleepDataChartEntries.front(), (ChartDataEntry{0, 3}));
  EXPECT_EQ(full.sleepDataChartEntries[1], (ChartDataEntry{1, 3}));
  EXPECT_EQ(full.sleepDataChartEntries[2], (ChartDataEntry{1, 0})) << "the first slot spans 1-2";
  EXPECT_EQ(full.sleepDataChartEntries.back(), (ChartDataEntry{98, 3}));
  EXPECT_FALSE(full.sleepDataIsEmpty);

  struct Case {
    const char* name;
    std::vector<std::vector<int64_t>> slots;
    std::optional<int64_t> asleep, low, high;
    std::vector<ChartDataEntry> entries;
    bool empty;
  };
  const Case cases[] = {
      {"no slots", {}, std::nullopt, std::nullopt, std::nullopt, {{0, 1}}, true},
      {"starts at the stop level",
       {{0, 5, 3}, {5, 5, 1}},
       0,
       5,
       0,
       {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}},
       false},
      {"a short slot adds no step",
       {{0, 5, 2}, {5, 5}, {10, 5, 1, 9}},
       0,
       0,
       5,
       {{0, 3}, {1, 3}, {1, 2}, {2, 2}, {2, 3}, {3, 3}},
       false},
      {"only short slots", {{0, 5}}, 0, 0, 0, {{0, 1}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SleepDetailsViewModel model(todaysNight(100, c.slots));
    EXPECT_EQ(model.asleepTime, c.asleep);
    EXPECT_EQ(model.lowMovementTime, c.low);
    EXPECT_EQ(model.highMovementTime, c.high);
    EXPECT_EQ(model.sleepDataChartEntries, c.entries);
    EXPECT_EQ(model.sleepDataIsEmpty, c.empty);
  }
  EXPECT_TRUE(SleepDetailsViewModel::padChartEntries({}).empty());
}

TEST_F(SleepDetailsViewModelTest, TheAutomaticSleepPeriodOfTheWatch) {
  const SleepDetailsViewModel none;
  EXPECT_EQ(none.autoSleepTime, "9 AM - 6 AM");
  SleepDetailsViewModel defaults(Sleep{});
  // Without a record the period reads on a 12-hour clock, as its meridians do.
  EXPECT_EQ(defaults.autoSleepTime, "9 " + localized("def_pm") + " - 7 " + localized("def_am"));

  storeWatch(0, 13, false);
  SleepDetailsViewModel twelve(Sleep{});
  EXPECT_EQ(twelve.autoSleepStartTime, 12);
  EXPECT_EQ(twelve.autoSleepEndTime, 1);
  EXPECT_EQ(twelve.autoSleepStartTimeMeridian, (SelectedTimeMeridian{localized("def_am"), true}));
  EXPECT_EQ(twelve.autoSleepStopTimeMeridian, (SelectedTimeMeridian{localized("def_pm"), false}));
  EXPECT_TRUE(twelve.autoSleepStatus);

  storeWatch(0, 13, true);
  SleepDetailsViewModel day(Sleep{});
  EXPECT_EQ(day.autoSleepStartTime, 0);
  EXPECT_EQ(day.autoSleepEndTime, 13);
  EXPECT_EQ(day.autoSleepTime, "0 - 13");  // a 24-hour clock has no AM or PM to add

  day.autoSleepStatus = false;
  EXPECT_TRUE(day.saveAutoSleepStatus());
  EXPECT_FALSE(UserWatchSettings::find(kEmail)->isAutoSleep());
}

TEST_F(SleepDetailsViewModelTest, TheLatestNightOfToday) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  auto empty = SleepDetailsViewModel::forLatestSleep();
  EXPECT_EQ(empty->sleepStartTimeDisplayString, "--");
  EXPECT_EQ(empty->sleepEndTimeDisplayString, "--");
  EXPECT_TRUE(empty->sleepDataIsEmpty);
  EXPECT_FALSE(empty->totalSleepTime);
  EXPECT_FALSE(empty->sleepTimeHours);
  EXPECT_EQ(empty->sleepDataChartEntries, (std::vector<ChartDataEntry>{{0, 1}}));
  EXPECT_NE(empty->sleepDateDisplayString.find("31"), std::string::npos)
      << empty->sleepDateDisplayString;
  EXPECT_NE(empty->sleepDateDisplayString.find("1969"), std::string::npos)
      << "the instant 0 at a negative offset";
  EXPECT_FALSE(hasStoredSleepRecords());

  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  storeGoal(480);
  Sleep earlier = todaysNight(300, {{0, 5, 1}});
  earlier.setStartDate(earlier.startDate() - kNightHourMs);
  earlier.setEndDate(earlier.endDate() - kNightHourMs);
  earlier.setTimeZone("32400");
  earlier.updateMeasurementLocalDates();
  Sleep latest = todaysNight(455, {{0, 5, 0}});
  latest.setTimeZone("32400");
  latest.updateMeasurementLocalDates();
  ASSERT_TRUE(database_->write([&] {
    database_->add(earlier, platform::db::UpdatePolicy::all);
    database_->add(latest, platform::db::UpdatePolicy::all);
  }));
  auto model = SleepDetailsViewModel::forLatestSleep();
  EXPECT_EQ(model->totalSleepTime, 455);
  EXPECT_EQ(model->lastReadingTransferTime, latest.startDate());
  EXPECT_EQ(model->goalAchievedText(), "94%");
  EXPECT_NE(model->sleepStartTimeDisplayString, "--");
  EXPECT_NE(model->sleepDateDisplayString.find("15"), std::string::npos)
      << "the night ends on the 15th in Tokyo: " << model->sleepDateDisplayString;
  EXPECT_TRUE(hasStoredSleepRecords());

  const auto attributed = goalAchievedAttributedText("94%");
  ASSERT_EQ(attributed.runs().size(), 2u);
  EXPECT_EQ(attributed.runs()[0].text, "94");
  EXPECT_DOUBLE_EQ(attributed.runs()[0].attributes.font->pointSize(), 28);
  EXPECT_EQ(attributed.runs()[1].text, "%");
  EXPECT_DOUBLE_EQ(attributed.runs()[1].attributes.font->pointSize(), 14);
}

}  // namespace
}  // namespace apptest
