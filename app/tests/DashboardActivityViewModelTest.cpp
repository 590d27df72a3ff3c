// The activity tile's view model and the activity dashboard's tutorial, on the started app with a
// signed-in user in the US region.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ActivityTestSupport.h"
#include "base/Milliseconds.h"
#include "data/UserGoals.h"
#include "data/UserWatchSettings.h"
#include "health/AppleHealthActivity.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalsTestSupport.h"
#include "ui/DateHelpers.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;
using vantaline::testing::activityMeasure;

// 24 × 3600 × 1000 milliseconds, the unit in which the days' starts are stored.
constexpr int64_t kDay = 86400000;

// Fills the store with days from the two sources, a connected device and the health store, and
// with the user's watch settings. The model reads the store when it is built and again on
// reloadData(), so a test stores first and then builds or reloads.
class DashboardActivityViewModelTest : public VitalsAppTest {
 protected:
  // Uses the platform's clock, so that the days stored here fall on the day the model takes for
  // today.
  static int64_t today() { return milliseconds(startOfDay(platform::Clock::now())); }
  // A device day with 120 calories, 30 fast steps and 5.0 km. With withDistance false the distance
  // is left out altogether, which differs from a distance of 0.
  static void device(int64_t start, double steps, bool withDistance = true) {
    Activity day;
    day.setStartDate(start);
    day.setSteps(activityMeasure<ActivitySteps>(start, steps));
    day.setCalories(activityMeasure<ActivityCalories>(start, 120));
    day.setFastSteps(activityMeasure<ActivityFastSteps>(start, 30));
    if (withDistance)
      day.setDistance(activityMeasure<ActivityDistance>(start, 5.0));
    day.setApp("TDM");
    store(day);
  }
  // A health-store day has no fast steps, which is why the cases below expect 0 brisk steps from
  // it.
  static void health(int64_t start, double steps, double kilometres) {
    AppleHealthActivity day;
    day.setStartDate(start);
    day.setSteps(activityMeasure<AppleHealthActivitySteps>(start, steps));
    day.setDistance(activityMeasure<AppleHealthActivityDistance>(start, kilometres));
    store(day);
  }
  // In the cases below 0 stands for kilometres and 1 for miles. The settings are stored under the
  // signed-in user's address.
  static void watchUnit(int64_t unit) {
    UserWatchSettings watch;
    watch.setEmailAddress("vitals@example.com");
    watch.setDistanceUnit(unit);
    store(watch);
  }
};

TEST_F(DashboardActivityViewModelTest, TodaysFiguresFromEitherSource) {
  // One row of the table: store() fills the database and the rest is what the model should then
  // show. An empty optional means the tile has no such figure, which is not the same as 0.
  struct Case {
    const char* name;
    std::function<void()> store;
    std::optional<double> steps;
    std::optional<double> distance;
    std::optional<double> brisk;
    bool fromHealth;
  };
  const Case cases[] = {
      {"a device day in kilometres",
       [] {
         device(today(), 8000);
         watchUnit(0);
       },
       8000, 5.0, 30, false},
      {"a device day in miles",
       [] {
         device(today(), 8000);
         // 5.0 km are about 3.107 miles, shown as 3.1.
         watchUnit(1);
       },
       8000, 3.1, 30, false},
      {"a device day without distance", [] { device(today(), 8000, false); }, 8000, std::nullopt,
       30, false},
      {"a health-store day rounds to two decimals",
       [] {
         // 1.234567 km become 1.23.
         health(today(), 9000, 1.234567);
         watchUnit(0);
       },
       9000, 1.23, 0, true},
      {"a health-store day in miles truncates",
       [] {
         // 1.234567 km are about 0.767 miles; cut after one decimal this is 0.7, where rounding
         // would give 0.8.
         health(today(), 9000, 1.234567);
         watchUnit(1);
       },
       9000, 0.7, 0, true},
      {"no watch settings leave the distance out", [] { health(today(), 9000, 2); }, 9000,
       std::nullopt, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // All three kinds are emptied before each case, as a device day or a unit left from the row
    // before would change the figures.
    ASSERT_TRUE((*database)->write([&] {
      for (const char* kind : {"Activity", "AppleHealthActivity", "UserWatchSettings"})
        (*database)->removeAll(kind);
    }));
    c.store();
    // Built after the case has stored its data, because the constructor does the reading.
    DashboardActivityViewModel model;
    EXPECT_EQ(model.stepsCount, c.steps);
    // Has to hold before the values are compared, since the model's distance is dereferenced
    // below.
    ASSERT_EQ(model.distance.has_value(), c.distance.has_value());
    if (c.distance) {
      EXPECT_NEAR(*model.distance, *c.distance, 1e-6);
    }
    EXPECT_EQ(model.briskSteps, c.brisk);
    EXPECT_EQ(model.isFromAppleHealth, c.fromHealth);
    // A health-store day names no app; a device day passes on the one it was stored with.
    EXPECT_EQ(model.readingAppType,
              c.fromHealth ? std::nullopt : std::optional<std::string>("TDM"));
    EXPECT_FALSE(model.isFirstTime);
    EXPECT_FALSE(model.hasLastReadingDate);
    EXPECT_EQ(model.updatedTime, today());
  }
}

// Without a reading today the compact tile keeps the start of the newest day, whichever source
// holds it.
TEST_F(DashboardActivityViewModelTest, NoReadingTodayKeepsTheNewestDaysStart) {
  // The device holds the newer day here, one day ago against five in the health store, so its
  // start is expected.
  device(today() - kDay, 5000);
  health(today() - 5 * kDay, 7000, 1);
  DashboardActivityViewModel model;
  EXPECT_FALSE(model.stepsCount);
  EXPECT_FALSE(model.distance);
  // True because today has no reading, although earlier days are stored.
  EXPECT_TRUE(model.isFirstTime);
  EXPECT_FALSE(model.hasLastReadingDate);
  EXPECT_EQ(model.updatedTime, today() - kDay);
  // Half a day before today's start is later than the device's day, so after the reload the health
  // store provides the newest start.
  health(today() - kDay / 2, 7000, 1);
  model.reloadData();
  EXPECT_EQ(model.updatedTime, today() - kDay / 2);
  EXPECT_EQ(activityDashboardFeatureType(), FeatureType::STANDARD);
  EXPECT_TRUE(hasActivityReading());
}

// Where the region shows the extended activity tile, a day without a reading shows no earlier
// day's start; today's reading is read as in the standard tile.
TEST_F(DashboardActivityViewModelTest, TheExtendedTileShowsNoEarlierDayWithoutAReadingToday) {
  // The display setting is changed before the model is built, and the assertion below makes sure
  // that it took effect.
  useRegion([](platform::Dictionary& c) {
    setDisplay(c, "DASHBOARD_FEATURE",
               platform::Value(platform::Dictionary{{"ACTIVITY", platform::Value("EXTENDED")}}));
  });
  ASSERT_EQ(activityDashboardFeatureType(), FeatureType::EXTENDED);
  // The same device day as in the standard tile's test, so the different outcome comes from the
  // tile's type.
  device(today() - kDay, 5000);
  DashboardActivityViewModel model;
  EXPECT_FALSE(model.stepsCount);
  EXPECT_FALSE(model.updatedTime) << "no earlier day on the extended tile";
  // Tells that an earlier day exists without giving its start; it turns false again once today has
  // a reading.
  EXPECT_TRUE(model.hasLastReadingDate);
  EXPECT_TRUE(hasActivityReading());
  device(today(), 6000);
  model.reloadData();
  EXPECT_EQ(model.stepsCount, 6000.0);
  EXPECT_EQ(model.updatedTime, today());
  EXPECT_FALSE(model.hasLastReadingDate);
}

TEST_F(DashboardActivityViewModelTest, GoalDistanceAndReach) {
  struct Case {
    std::optional<int64_t> goal;
    std::optional<double> steps;
    int64_t away;
    bool reached;
  };
  // At 7999.9 steps the missing 0.1 counts as a whole step, so a goal that is not reached does not
  // show 0 steps to go. Without a goal the distance is 0 and the goal is not reached. NaN,
  // infinity and 1e300 do not fit a 64-bit integer; they are treated like missing steps and leave
  // the full 8000.
  const Case cases[] = {
      {8000, 8500, 0, true},
      {8000, std::nullopt, 8000, false},
      {8000, 7999.9, 1, false},
      {std::nullopt, 100, 0, false},
      {8000, std::numeric_limits<double>::quiet_NaN(), 8000, false},
      {8000, std::numeric_limits<double>::infinity(), 8000, false},
      {8000, 1e300, 8000, false},
  };
  // One model serves all rows, because both inputs are plain fields that each row overwrites.
  DashboardActivityViewModel model;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps.value_or(-1));
    model.userGoals = c.goal;
    model.stepsCount = c.steps;
    EXPECT_EQ(model.stepsAwayFromGoal(), c.away);
    EXPECT_EQ(model.isGoalReached(), c.reached);
  }
}

TEST_F(DashboardActivityViewModelTest, TheTutorialOffersItsStepsInOrder) {
  // The expected list below belongs to a region that supports the watch.
  ASSERT_TRUE(RegionSettingsManager::shared().isKorvaneWatchSupported());
  device(today(), 4000);
  UserGoals goals;
  goals.setEmailAddress("vitals@example.com");
  goals.setSteps(8000);
  store(goals);
  auto& manager = ActivityDashboardTutorialManager::shared();
  // With false the list is complete even though the steps are marked as seen; with true, as used
  // further down, the seen ones are left out.
  auto help = manager.prepareOverlays(false);
  ASSERT_TRUE(help);
  std::vector<std::string> names;
  for (const auto& item : *help)
    names.push_back(item.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "TUTORIAL_OVERLAY_ACTIVITY_LINK_HEALTH_APP", "TUTORIAL_OVERLAY_ACTIVITY_EDIT_GOAL",
                "TUTORIAL_OVERLAY_ACTIVITY_GOAL_STEPS", "TUTORIAL_OVERLAY_ACTIVITY_DISTANCE_WALKED",
                "TUTORIAL_OVERLAY_ACTIVITY_CALORIES_BURNED",
                "TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS", "TUTORIAL_OVERLAY_SYNC"}));

  // Handed out last first; a dismissed data step is marked as shown when the next is handed out.
  // (The test's start marks every step as seen.)
  for (const auto& name : names)
    platform::UserDefaults::standard()->removeObjectForKey(name);
  DashboardActivityViewModel model;
  model.activitytTutorialOverlays = manager.prepareOverlays(true);
  ASSERT_TRUE(model.activitytTutorialOverlays);
  ASSERT_EQ(model.activitytTutorialOverlays->size(), 7u);
  std::vector<std::optional<std::string>> shown;
  // The listener notes the name of each item handed out, and an empty optional if the model hands
  // out none.
  model.tutorialOverlayObserver.listener = [&](const auto& item) {
    shown.push_back(item ? std::optional(item->name) : std::nullopt);
  };
  // The model takes from the end of the list, so the sync step comes first and the total steps
  // second. After both calls the total steps are marked as seen and the sync step is not.
  model.getNextTutorialOverlay(true, false);
  model.getNextTutorialOverlay(true, true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "TUTORIAL_OVERLAY_SYNC");
  EXPECT_EQ(shown[1], "TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS");
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_SYNC"));
  EXPECT_TRUE(
      platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_ACTIVITY_TOTAL_STEPS"));

  // Every activity step seen: the sync step alone, then nothing.
  for (const auto& name : names)
    if (name != "TUTORIAL_OVERLAY_SYNC")
      platform::UserDefaults::standard()->setBool(true, name);
  auto data = manager.prepareOverlays(true);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ(data->front().name, "TUTORIAL_OVERLAY_SYNC");
  platform::UserDefaults::standard()->setBool(true, "TUTORIAL_OVERLAY_SYNC");
  // With everything seen the result is empty, not a list without items.
  EXPECT_FALSE(manager.prepareOverlays(true));

  // A goal of 0 with 0 steps still offers the goal's step.
  UserGoals none;
  none.setEmailAddress("vitals@example.com");
  none.setSteps(0);
  store(none);
  device(today(), 0);
  // Asked for with false, since every step has been marked as seen by now.
  auto zero = manager.prepareOverlays(false);
  ASSERT_TRUE(zero);
  EXPECT_TRUE(std::any_of(zero->begin(), zero->end(), [](const auto& item) {
    return item.name == "TUTORIAL_OVERLAY_ACTIVITY_GOAL_STEPS";
  }));
}

}  // namespace
}  // namespace apptest
