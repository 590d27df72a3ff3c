// A weighing taken an hour ago on a second phone in Tokyo reaches the started app of a user in
// New York by a cloud download: the dashboard's newest reading is that weighing.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/Weight.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/ui/Application.h"
#include "shell/CompositionRoot.h"
#include "sync/VitalDataManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/FixedTimeZone.h"
#include "ui/Localization.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class WeightSecondPhoneTest : public AnalyticsAppTest {
 protected:
  // The delegate and the default time zone are shared by the whole process, so they are cleared
  // here; otherwise a later test would start with this test's New York time.
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
};

TEST_F(WeightSecondPhoneTest, AWeighingFromTokyoIsTheNewestInNewYork) {
  vantaline::testing::useTimeZone("America/New_York");
  // 2027-01-06 01:00 UTC: 20:00 on 5 January in New York, 10:00 on 6 January in Tokyo.
  const int64_t now = int64_t{1'799'197'200};
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(double(now)));
  auto kilograms = [](vantaline::UserProfile& profile) { profile.setWeightUnit("kg"); };
  signIn("road@example.com", "0a1b-2c3d-4e5f", kilograms);
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  // The same account and unit again, now with the database open, so that the launch starts from
  // that state.
  signIn("road@example.com", "0a1b-2c3d-4e5f", kilograms);
  vantaline::launchApplication();
  settleRunLoop(app());
  // Yesterday on this phone, then an hour ago in Tokyo.
  auto& vitals = vantaline::VitalDataManager::shared();
  // Dates go in as milliseconds, offsets as text in seconds: -18000 is UTC-5 and 32400 is UTC+9.
  // The second record falls at 00:00 UTC on 6 January, which is 09:00 on the 6th in Tokyo but
  // 19:00 on the 5th in New York, so the two places disagree about its day.
  vitals.saveDownloadedRecords(
      Array{Value(Dictionary{{"measurementDate", Value((now - 86'400) * 1000)},
                             {"weight", Value("72.0")},
                             {"timeZone", Value("-18000")}}),
            Value(Dictionary{{"measurementDate", Value((now - 3'600) * 1000)},
                             {"weight", Value("71.0")},
                             {"timeZone", Value("32400")}})},
      vantaline::VitalDataCategory::weight, false);
  // The model is read as soon as it is built, so work waiting on the main loop has to run first.
  platform::RunLoop::main().runUntilIdle();
  vantaline::DashboardWeightViewModel model;
  ASSERT_TRUE(model.selectedReading);
  EXPECT_EQ(model.selectedReading->measurement(), 71.0);
  EXPECT_EQ(model.selectedWeightText(), "71.0 kg");
}

// The newest weighing in each unit a profile can hold, at the values where a rounding carries.
TEST_F(WeightSecondPhoneTest, TheNewestWeighingInEachUnit) {
  struct Case {
    const char* unit;
    const char* kilograms;
    std::string text;
  };
  const std::string st = vantaline::localized("def_stone");
  const std::string lb = vantaline::localized("def_lb");
  // 63.5 kg is about 139.99 lb, which one decimal turns into 140.0. Stones have to be split off
  // after that rounding: 140.0 gives 10 and 0, while splitting first would give 9 stones 14.0.
  // Likewise 6.35 kg, about 13.999 lb, becomes 1 stone 0. 70.0 kg is about 154.32 lb: 11 stones
  // take 154 and 0.3 is left.
  const std::vector<Case> cases{
      {"lbs", "63.5", "140.0  lbs"},
      {"st", "63.5", "10 " + st + " 0 " + lb + " "},
      {"st", "6.35", "1 " + st + " 0 " + lb + " "},
      {"st", "70.0", "11 " + st + " 0.3 " + lb + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.kilograms);
    const std::string unit = c.unit;
    auto tweak = [&](vantaline::UserProfile& profile) { profile.setWeightUnit(unit); };
    signIn("road@example.com", "0a1b-2c3d-4e5f", tweak);
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    signIn("road@example.com", "0a1b-2c3d-4e5f", tweak);
    vantaline::launchApplication();
    settleRunLoop(app());
    // The cases share one account and one measurement time, so only the weight and the unit can
    // account for a different text.
    vantaline::VitalDataManager::shared().saveDownloadedRecords(
        Array{Value(Dictionary{{"measurementDate", Value(int64_t{1'699'000'000'000})},
                               {"weight", Value(c.kilograms)},
                               {"timeZone", Value("0")}})},
        vantaline::VitalDataCategory::weight, false);
    platform::RunLoop::main().runUntilIdle();
    vantaline::DashboardWeightViewModel model;
    ASSERT_TRUE(model.selectedReading);
    EXPECT_EQ(model.selectedWeightText(), c.text);
  }
}

}  // namespace
}  // namespace apptest
