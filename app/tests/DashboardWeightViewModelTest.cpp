// The dashboard weight section's model on the app database in Tokyo time: which readings it holds,
// the change since the previous reading, the goal's distance and progress, the weight, BMI and
// date texts, and the one-time body-composition disclaimer.
#include <gtest/gtest.h>

#include <ctime>

#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "platform/charts/ChartAxis.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/BodyCompositionUser.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/WeightGraphAxisFormatters.h"

namespace apptest {
namespace {

using namespace vantaline;

// Seconds east of UTC: nine hours, 9 * 3600 = 32400.
constexpr int kTokyo = 32400;
constexpr const char* kUser = "dana.dash@example.org";

// Builds a reading at a Tokyo wall-clock hour of March 2023; tm_mon counts from 0, so 2 is March.
// timegm() reads the parts as UTC, which gives the wall time in milliseconds, and taking off the
// offset gives the true instant: day 1 at 8:00 is stored as 28 February 23:00 UTC. The start and
// the zone are set before updateMeasurementLocalDate() is called.
Weight reading(int day, int hour, double kg) {
  std::tm parts{};
  parts.tm_year = 2023 - 1900;
  parts.tm_mon = 2;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  Weight w;
  w.setStartDate(wall - kTokyo * 1000LL);
  w.setTimeZone(std::to_string(kTokyo));
  w.updateMeasurementLocalDate();
  w.setMeasurement(kg);
  return w;
}

// Gives each test a current user with a profile in kilograms and no record of a shown disclaimer.
// The unit can be changed under a living model; tests that change the readings under one call
// loadReadings() afterwards.
class DashboardWeightViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kUser);
    storeProfile("kg");
    platform::UserDefaults::standard()->removeObjectForKey(
        DashboardWeightViewModel::bcmDisclaimerDisplayedKey);
  }
  // The language, the pairing hook and the locale are process-wide, so a test that sets one would
  // change those run after it.
  void TearDown() override {
    speakArabic(false);
    DashboardWeightViewModel::bodyCompositionScalePaired() = [] { return false; };
    platform::Locale::setCurrent(std::nullopt);
    VitalDataTest::TearDown();
  }
  // Storing under the same e-mail address replaces the whole profile, so a test can switch the
  // unit midway. An ASSERT in here ends this helper, not the test that called it.
  void storeProfile(const std::string& unit) {
    UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setWeightUnit(unit);
    ASSERT_TRUE(
        database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  }
  void storeGoal(double kg) {
    UserGoals goals;
    goals.setEmailAddress(kUser);
    goals.setWeight(kg);
    ASSERT_TRUE(database_->write([&] { database_->add(goals, platform::db::UpdatePolicy::all); }));
  }
  void clearReadings() {
    ASSERT_TRUE(database_->write([&] { database_->removeAll("Weight"); }));
  }
  // Readings are keyed by their start, so two with the same day and hour would leave a single row.
  void store(std::vector<Weight> list) {
    ASSERT_TRUE(database_->write([&] {
      for (auto& w : list)
        database_->add(w, platform::db::UpdatePolicy::all);
    }));
  }
};

TEST_F(DashboardWeightViewModelTest, WithoutReadingsEveryTextIsAPlaceholder) {
  storeGoal(70);
  DashboardWeightViewModel model;
  EXPECT_TRUE(model.readings.empty());
  EXPECT_FALSE(model.selectedReading);
  EXPECT_EQ(model.selectedWeightText(), "--");
  EXPECT_EQ(model.selectedReadingDateText(), "--");
  EXPECT_EQ(model.bmiText(), "--");
  EXPECT_EQ(model.lastReadingDateTimeText(),
            Utilities::formatted(localized("weight_last_weight_reading_label"), {"-"}));
  EXPECT_EQ(model.awayFromGoalText(), " ");
  EXPECT_EQ(model.weightChangeText().text, "");
  EXPECT_EQ(model.goalProgress(), 0);
  model.selectReading("first");
  EXPECT_FALSE(model.selectedReading);
}

TEST_F(DashboardWeightViewModelTest, ChangeSincePreviousReading) {
  struct Case {
    double previous, newest;
    int newestDay;
    std::string text;
    bool gain;
  };
  // The first reading is at 8:00 on day 1 and the newest at 20:00, so the gaps are 12, 60 or 36
  // hours. They give no day count, 2 days and 1 day: a part of a day is not rounded up. No change
  // counts as a gain of 0.0.
  const std::vector<Case> cases = {
      {80.0, 79.5, 1, "0.5 kg " + localized("def_lost_label"), false},
      {80.0, 79.5, 3, "0.5 kg lost in 2 days", false},
      {80.0, 80.0, 1, "0.0 kg " + localized("def_gained_label"), true},
      // One day is written in the singular.
      {70.0, 71.25, 2, "1.25 kg gained in 1 day", true},
      {80.0, 79.5, 2, "0.5 kg lost in 1 day", false},
  };
  for (const auto& c : cases) {
    // Without this the day 3 reading of the second case would still be the newest in the third.
    clearReadings();
    store({reading(1, 8, c.previous), reading(c.newestDay, 20, c.newest)});
    DashboardWeightViewModel model;
    const auto change = model.weightChangeText();
    EXPECT_EQ(change.text, c.text) << c.previous << " " << c.newest << " " << c.newestDay;
    EXPECT_EQ(change.isGain, c.gain) << c.text;
  }
}

TEST_F(DashboardWeightViewModelTest, GoalProgressAndDistance) {
  storeGoal(70);
  struct Case {
    double last;
    float progress;
  };
  // The progress is the share of the way from the first reading to the goal, held between 0 and 1.
  // From 80 to 70, a weight of 75 gives 5 / 10 = 0.5, 68 would give 1.2 and is cut to 1, and 82
  // would give -0.2 and is cut to 0.
  for (const auto& c : std::vector<Case>{{75, 0.5f}, {70, 1}, {68, 1}, {82, 0}}) {
    clearReadings();
    store({reading(1, 8, 80), reading(2, 8, c.last)});
    DashboardWeightViewModel model;
    EXPECT_FLOAT_EQ(model.goalProgress(), c.progress) << c.last;
  }
  DashboardWeightViewModel model;
  EXPECT_EQ(model.awayFromGoalText(),
            Utilities::formatted(localized("def_away_from_max_limit"), {"12.0 kg"}));
  EXPECT_EQ(DashboardWeightViewModel::goalWeightText(), "70.0 kg");

  // A single reading at the goal has reached it.
  clearReadings();
  // Start and goal coincide, so the share of the way would be 0 / 0; the expected answer is 1.
  store({reading(1, 8, 70)});
  model.loadReadings();
  EXPECT_FLOAT_EQ(model.goalProgress(), 1);
}

// The goal and the differences name kilograms as the reading's own weight does, in the app's
// language; pounds keep the profile's "lbs" as the reading's plain weight does.
TEST_F(DashboardWeightViewModelTest, GoalAndDifferencesNameTheUnitInTheAppsLanguage) {
  storeGoal(70);
  store({reading(1, 8, 80), reading(2, 8, 82)});
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    speakArabic(arabic);
    const std::string kg = localized("def_kg");
    // Pins the unit's name itself, as the texts below are built from the same lookup and would
    // agree with a wrong one.
    ASSERT_EQ(kg, arabic ? "كغ" : "kg");
    DashboardWeightViewModel model;
    EXPECT_EQ(model.selectedWeightText(), "82.0 " + kg);
    EXPECT_EQ(DashboardWeightViewModel::goalWeightText(), "70.0 " + kg);
    EXPECT_EQ(model.awayFromGoalText(),
              Utilities::formatted(localized("def_away_from_max_limit"), {"12.0 " + kg}));
    EXPECT_NE(model.weightChangeText().text.find("2.0 " + kg), std::string::npos)
        << model.weightChangeText().text;
    // The model is not rebuilt: its texts read the unit when asked. 70 kg is 154.32 lb and 12 kg
    // is 26.46 lb, shown with one decimal. The next round expects kilograms, hence the switch back
    // below.
    storeProfile("lbs");
    EXPECT_EQ(DashboardWeightViewModel::goalWeightText(), "154.3  lbs");
    EXPECT_EQ(model.awayFromGoalText(),
              Utilities::formatted(localized("def_away_from_max_limit"), {"26.5 lbs"}));
    storeProfile("kg");
  }
}

TEST_F(DashboardWeightViewModelTest, WeightTextsFollowTheUnitAndLocale) {
  store({reading(1, 8, 70)});
  storeProfile("lbs");
  DashboardWeightViewModel model;
  EXPECT_EQ(model.selectedWeightText(), "154.3  lbs");
  EXPECT_DOUBLE_EQ(*model.selectedWeightValue(), 154.3);

  // 154.3 lb is 11 stone of 14 lb, which makes 154, with 0.3 lb left over.
  storeProfile("st");
  EXPECT_EQ(model.selectedWeightText(), "11 st 0.3 lb ");

  storeProfile("kg");
  clearReadings();
  // 80 - 72.255 = 7.745 shows as 7,75, whereas the rounded texts would differ by 7,74: the change
  // is worked out before rounding.
  store({reading(1, 8, 80.0), reading(1, 9, 72.255)});
  model.loadReadings();
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(model.selectedWeightAttributedText().string(), "72,26kg");
  EXPECT_EQ(model.weightChangeText().text, "7,75 kg " + localized("def_lost_label"));
}

TEST_F(DashboardWeightViewModelTest, StandardTileHoldsTheNewestTenOldestFirst) {
  std::vector<Weight> list;
  for (int day = 1; day <= 25; ++day)
    list.push_back(reading(day, 8, 60 + day));
  // Two newer readings that must not count, a discarded one and one of 0 kg. The ten kept are then
  // days 16 to 25, with 76 to 85 kg.
  Weight discarded = reading(26, 8, 99);
  discarded.setIsDiscarded(true);
  list.push_back(discarded);
  list.push_back(reading(27, 8, 0));
  store(list);
  DashboardWeightViewModel model;
  ASSERT_EQ(model.readings.size(), 10u);
  EXPECT_DOUBLE_EQ(model.readings.front().measurement(), 76);
  EXPECT_DOUBLE_EQ(model.readings.back().measurement(), 85);
  EXPECT_EQ(model.graphViewModel.readings.size(), 10u);

  // "last" picks the reading before the newest, 84 and not 85, and "first" the oldest one held. An
  // unknown name leaves the selection as it is.
  model.selectReading("last");
  EXPECT_DOUBLE_EQ(model.selectedReading->measurement(), 84);
  EXPECT_EQ(model.lastReadingDateTimeText().find(
                localized("weight_last_weight_reading_label").substr(0, 4)),
            std::string::npos);
  model.selectReading("first");
  EXPECT_DOUBLE_EQ(model.selectedReading->measurement(), 76);
  model.selectReading("other");
  EXPECT_DOUBLE_EQ(model.selectedReading->measurement(), 76);
}

TEST_F(DashboardWeightViewModelTest, BmiOfTheNewestWithoutHeightAsksForIt) {
  Weight older = reading(1, 8, 70);
  older.setBmi(24);
  Weight newest = reading(2, 8, 70);
  newest.setBmi(0);
  store({older, newest});
  DashboardWeightViewModel model;
  EXPECT_EQ(model.bmiText(), localized("weight_bmi_value_no_height_set"));
  EXPECT_EQ(model.bmiValueFont().pointSize(), 13);
  model.selectReading("last");
  EXPECT_EQ(model.bmiText(), "24");
  EXPECT_EQ(model.bmiValueFont().pointSize(), 22);
}

TEST_F(DashboardWeightViewModelTest, DisclaimerOnceAfterTheFirstManualReading) {
  DashboardWeightViewModel::bodyCompositionScalePaired() = [] { return true; };
  store({reading(1, 8, 70)});
  DashboardWeightViewModel model;
  // Asking with false does not use up the one showing. The first call with true records it under
  // the key, which makes the second one false.
  EXPECT_FALSE(model.shouldShowBCMDisclaimer(false));
  EXPECT_TRUE(model.shouldShowBCMDisclaimer(true));
  EXPECT_FALSE(model.shouldShowBCMDisclaimer(true));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(
      DashboardWeightViewModel::bcmDisclaimerDisplayedKey));
  // The message is the disclaimer without its square brackets. Both positions come from the
  // untouched text, so once "[" is gone the "]" lies one place further left, hence the - 1.
  EXPECT_EQ(DashboardWeightViewModel::noReadingsMessage(false).string(),
            localized("bcm_usage_disclaimer")
                .erase(localized("bcm_usage_disclaimer").find('['), 1)
                .erase(localized("bcm_usage_disclaimer").find(']') - 1, 1));
}

TEST_F(DashboardWeightViewModelTest, AxisLabelsOfTheDashboardGraph) {
  platform::charts::XAxis xAxis;
  std::vector<Weight> five;
  for (int day = 1; day <= 5; ++day)
    five.push_back(reading(day, 8, 70));
  // 10:53:20 UTC plus 19800 seconds is 16:23:20, so this label has to use the reading's own offset
  // and not Tokyo's.
  Weight india = reading(6, 8, 70);
  india.setStartDate(int64_t{1'678'100'000'999});  // 2023-03-06 10:53:20.999 UTC
  india.setTimeZone("19800");
  five[4] = india;
  WeightGraphXAxisFormatter time(five, XValueFormat::time);
  WeightGraphXAxisFormatter date(five, XValueFormat::date);
  WeightGraphXAxisFormatter both(five, XValueFormat::dateTime);
  // The axis value is an index with its fraction cut off: 2.9 is the third reading, 3 March.
  // Values outside the list give no label, -0.5 included, which plain truncation would turn into
  // index 0.
  EXPECT_EQ(time.stringForValue(2.9, xAxis), "8:00 AM");
  EXPECT_EQ(date.stringForValue(2.9, xAxis), "Mar 03");
  EXPECT_EQ(both.stringForValue(4, xAxis), "4:23 PM\nMar 06") << "at GMT+05:30, seconds kept";
  EXPECT_EQ(time.stringForValue(5.0, xAxis), "");
  EXPECT_EQ(time.stringForValue(-0.5, xAxis), "");
  EXPECT_EQ(time.stringForValue(std::nan(""), xAxis), "");
  EXPECT_EQ(WeightGraphXAxisFormatter(std::nullopt, XValueFormat::time).stringForValue(0, xAxis),
            "");

  platform::charts::YAxis yAxis;
  auto model = std::make_shared<WeightGraphViewModel>();
  BodyCompositionYAxisFormatter compact(model);
  BodyCompositionExtendedYAxisFormatter extended(model);
  EXPECT_EQ(compact.stringForValue(25.7, yAxis), "");
  // The formatters share the model, so readings set now count at once. Values round down, 25.7 to
  // 25 and -2.5 to -3; the extended form leaves the negative one blank.
  model->readings = five;
  EXPECT_EQ(compact.stringForValue(25.7, yAxis), "25%        ");
  EXPECT_EQ(compact.stringForValue(-2.5, yAxis), "-3%        ");
  EXPECT_EQ(extended.stringForValue(25.7, yAxis), "25%               ");
  EXPECT_EQ(extended.stringForValue(-2.5, yAxis), "");
  // None of these fits an integer, and converting such a double to one is undefined in C++, so
  // they have to be sorted out first.
  for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300})
    EXPECT_EQ(compact.stringForValue(bad, yAxis), "") << bad;
}

TEST_F(DashboardWeightViewModelTest, BodyCompositionUserByScaleProfileOrReading) {
  store({reading(1, 8, 70)});
  EXPECT_FALSE(isBodyCompositionUser());

  Weight deleted = reading(2, 8, 70);
  deleted.setBodyFatPercentage(20);
  deleted.setIsDeleted(true);
  store({deleted});
  EXPECT_FALSE(isBodyCompositionUser()) << "a deleted reading does not count";

  Weight muscle = reading(3, 8, 70);
  muscle.setSkeletalMusclePercentage(30);
  store({muscle});
  EXPECT_TRUE(isBodyCompositionUser());

  clearReadings();
  UserProfile profile;
  profile.setEmailAddress(kUser);
  profile.setWeightUnit("kg");
  profile.setIsBCMUser(true);
  ASSERT_TRUE(database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  EXPECT_TRUE(isBodyCompositionUser());

  // A fresh profile replaces the one with isBCMUser set, so the device hook decides the next
  // answer. TearDown() resets a different hook, so the test puts this one back itself.
  storeProfile("kg");
  EXPECT_FALSE(isBodyCompositionUser());
  auto saved = bodyCompositionDevicePaired();
  bodyCompositionDevicePaired() = [] { return true; };
  EXPECT_TRUE(isBodyCompositionUser());
  bodyCompositionDevicePaired() = saved;
}

}  // namespace
}  // namespace apptest
