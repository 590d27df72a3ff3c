// The weight road of the application as `vantaline` starts it: after launchApplication() and a
// sign-in, a scale transfer handed to the vital-data manager is stored through the automatic
// filter, its readings go out as upload dictionaries and are marked after the answer, and a
// cloud download is stored; no service is installed by the test.
#include <gtest/gtest.h>

#include "VelmoCommunicationLib.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/TransferWriter.h"
#include "data/TransferredModels.h"
#include "data/Weight.h"
#include "data/WeightVitalDataModel.h"
#include "platform/charts/ChartData.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppWeightDashboardServices.h"
#include "shell/CompositionRoot.h"
#include "sync/VitalDataManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightView.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::VitalDataCategory;
using vantaline::VitalDataManager;
using vantaline::Weight;

// Fixture for tests that run against the started application. The helpers put a signed-in user and
// twelve readings in place, and read the stored weights back for comparison.
class WeightAppRoadTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    // The application object is shared across tests, so its delegate is cleared first and nothing
    // this test installed is still attached when the base class tears down.
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }
  // A signed-in kilogram user in the started app.
  void startSignedIn() {
    auto kilograms = [](vantaline::UserProfile& profile) { profile.setWeightUnit("kg"); };
    // The order matters: the database opened on the next line is the signed-in user's, so a user
    // has to exist first. The same sign-in is then repeated with that file open, and the launch
    // comes last so that it finds both user and profile.
    signIn("road@example.com", "0a1b-2c3d-4e5f", kilograms);
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    signIn("road@example.com", "0a1b-2c3d-4e5f", kilograms);  // the profile in the user's file
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // Twelve daily readings from 80 kg down; the last five with body composition when asked.
  static void storeTwelve(bool bodyComposition) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int i = 0; i < 12; ++i) {
        Weight w;
        // One reading per day, 86,400,000 ms apart, so i = 0 is the oldest and i = 11 the newest.
        // Zone and start are set before the local date, which is derived from them.
        w.setStartDate(int64_t{1'699'000'000'000} + i * int64_t{86'400'000});
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        w.setMeasurement(80 - i);
        // Holds for i = 7 to 11, which gives five readings with body fat 27 to 31 and skeletal
        // muscle 37 to 41. The other seven keep the unset values.
        if (bodyComposition && i >= 7) {
          w.setBodyFatPercentage(20 + i);
          w.setSkeletalMusclePercentage(30 + i);
        }
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  // Returns the weights oldest first, so tests can index them by time. A database that does not
  // open is recorded as a failure and gives an empty list, because ASSERT macros cannot be used in
  // a function that returns a value.
  static std::vector<Weight> stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<Weight>().sorted("startDate", true).toVector()
                    : std::vector<Weight>();
  }
};

TEST_F(WeightAppRoadTest, ATransferIsFilteredUploadedAndMarked) {
  auto tweak = [](vantaline::UserProfile& profile) {
    profile.setWeightUnit("kg");
    profile.setWeightRange(5);
    profile.setIsWeightFilteringActive(true);
  };
  signIn("road@example.com", "0a1b-2c3d-4e5f", tweak);
  ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  signIn("road@example.com", "0a1b-2c3d-4e5f", tweak);  // the profile in the user's own file
  vantaline::launchApplication();
  settleRunLoop(app());
  ASSERT_TRUE(vantaline::UserProfile::fetch("road@example.com"));

  // The weight is an integer with a decimal exponent of -2, so 7000 stands for 70.00 kg and 7600
  // for 76.00 kg.
  auto model = [](int64_t hundredths, const char* start) {
    vantaline::WeightVitalDataModel m;
    m.weight = vantaline::DataMeasurement{hundredths, -2, std::nullopt, std::nullopt};
    m.startDate = start;
    m.userId = 1;
    return m;
  };
  // Stays empty until the completion runs, which lets the wait below tell "not finished" from
  // "finished with an error".
  std::optional<platform::Result<bool>> done;
  VitalDataManager::shared().saveTransferredData(
      Dictionary{{vantaline::VELMOVitalDataWeightKey,
                  vantaline::transferredList(std::vector<vantaline::WeightVitalDataModel>{
                      model(7000, "20231113080000"), model(7600, "20231113090000")})}},
      Dictionary{{"VELMODeviceInformationLocalNameKey", Value("Nodarvix_00010212AB")},
                 {"VELMODeviceInformationDisplayNameKey", Value("Scale 530")}},
      false, [&](platform::Result<bool> result) { done = result; });
  // The completion arrives while the main run loop turns, so the test has to drive the loop
  // itself. It gives up after 30 seconds, and the ASSERT then stops before the empty result is
  // read.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done.has_value(); },
                                                 std::chrono::seconds(30)));
  ASSERT_TRUE(*done);
  auto readings = stored();
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_FALSE(readings[0].isDiscarded());
  EXPECT_TRUE(readings[1].isDiscarded()) << "76.0 against 70.0 with 5 kg";
  EXPECT_EQ(readings[1].deviceModel(), "Scale 530");

  auto& vitals = VitalDataManager::shared();
  // A limit of -1 asks for all pending records. The discarded reading is among the two, so being
  // filtered out does not keep a reading from being uploaded.
  Array pending = vitals.pendingRecords(VitalDataCategory::weight, false, false, -1);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].asDictionary()->get("type"), Value("weight"));
  EXPECT_EQ(pending[1].asDictionary()->get("isDiscarded"), Value("1"));
  // The uploaded dictionaries themselves serve as the server's answer, which is enough to match
  // and mark both readings.
  vitals.applySyncResult(VitalDataCategory::weight, false, false, pending);
  EXPECT_TRUE(vitals.pendingRecords(VitalDataCategory::weight, false, false, -1).empty());

  // This start is 2023-11-03, ten days before the two transferred readings, so the download
  // becomes the first entry of the sorted list checked below.
  vitals.saveDownloadedRecords(
      Array{Value(Dictionary{{"measurementDate", Value(int64_t{1'699'000'000'000})},
                             {"weight", Value("71.5")},
                             {"timeZone", Value("0")}})},
      VitalDataCategory::weight, false);
  platform::RunLoop::main().runUntilIdle();
  readings = stored();
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0].measurement(), 71.5);
  EXPECT_TRUE(vitals.pendingRecords(VitalDataCategory::weight, false, false, -1).empty())
      << "a download counts as uploaded";
}

TEST_F(WeightAppRoadTest, TheDashboardSectionReadsTheAppDatabase) {
  startSignedIn();
  auto& installed = vantaline::DashboardWeightViewModel::bodyCompositionScalePaired();
  // target() gives null when the std::function holds another type of callable, so this check has
  // to pass before the pointer is dereferenced.
  ASSERT_NE(installed.target<bool (*)()>(), nullptr);
  EXPECT_EQ(*installed.target<bool (*)()>(), &vantaline::isBodyCompositionScalePaired);

  storeTwelve(false);
  vantaline::DashboardWeightViewModel model;
  const bool standard =
      vantaline::RegionAppDisplaySettingsConfiguration::selected()->dashboardFeatures.weight ==
      vantaline::FeatureType::STANDARD;
  // A STANDARD region limits the tile to ten readings and others show all twelve. The newest is 80
  // - 11 = 69 kg either way, and the falling series means the change is not a gain.
  ASSERT_EQ(model.readings.size(), standard ? 10u : 12u);
  EXPECT_EQ(model.selectedWeightText(), "69.0 kg");
  EXPECT_FALSE(model.weightChangeText().isGain);
  EXPECT_FALSE(model.shouldShowBCMDisclaimer(true)) << "no scale paired";
}

// The dashboard of the started app reaches the weight cards: the tile, the muscle-and-fat card
// and their graphs read the readings of the signed-in user's database.
TEST_F(WeightAppRoadTest, TheDashboardScreenShowsTheWeightCards) {
  startSignedIn();
  storeTwelve(true);
  auto board = platform::ui::Storyboard::named("Dashboard");
  ASSERT_TRUE(board);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      board->instantiateViewController("DashboardViewController"));
  ASSERT_TRUE(dashboard);
  // Chosen before the screen is shown, so the weight tile is the current one when the dashboard
  // first loads its views.
  dashboard->currentTileIndex = vantaline::DashboardViewController::weightTile;
  app().show(vantaline::BaseNavigationController::make(dashboard));
  settleRunLoop(app());
  ASSERT_TRUE(dashboard->dashboardWeightView);
  ASSERT_TRUE(dashboard->muscleFatView);
  // Only the five readings stored with body composition count here, not all twelve. The graph then
  // has two data sets, one each for muscle and fat.
  EXPECT_EQ(dashboard->muscleFatView->viewModel->readingsArr.size(), 5u);
  EXPECT_EQ(dashboard->muscleFatView->graphView->chartView->data()->dataSetCount(), 2u);
  // The region decides which of two card classes is built, so the test accepts either and checks
  // what that class offers. Any other class, or no view at all, ends in the failure branch.
  auto* weightView = dashboard->dashboardWeightView->weightView.get();
  if (auto* standard = dynamic_cast<vantaline::DashboardWeightView*>(weightView))
    EXPECT_TRUE(standard->showsBodyCompositionLayout());
  else if (auto* extended = dynamic_cast<vantaline::DashboardWeightExtendedView*>(weightView))
    EXPECT_EQ(extended->viewModel->readings.size(), 12u);
  else
    ADD_FAILURE() << "no weight card";
}

}  // namespace
}  // namespace apptest
