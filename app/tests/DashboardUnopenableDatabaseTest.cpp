// The dashboard of the launched app while the signed-in user's database cannot be opened (its
// file read with another key): the screen loads, appears and reloads without stopping, its tiles
// show no reading, the failure is logged, the registered devices' move into the communication
// library is not marked done without them, and the file is still there with its readings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "screen/BaseNavigationController.h"
#include "tests/WeightDashboardTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/DashboardWeightViewModel.h"

namespace apptest::dashboardunopenabledatabasetest {
namespace {

class DashboardUnopenableDatabaseTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    original_ = platform::db::Configuration::defaultConfiguration();
  }
  void TearDown() override {
    platform::db::Configuration::setDefaultConfiguration(original_);
    platform::Log::removeSink(log_);
    navigation_.reset();
    WeightDashboardAppTest::TearDown();
  }
  // From now on the user's file is opened with another key than its own.
  void makeTheDatabaseUnopenable() {
    auto wrong = original_;
    wrong.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5a));
    platform::db::Configuration::setDefaultConfiguration(wrong);
    ASSERT_FALSE(platform::db::Database::open()) << "the file must refuse the other key";
  }
  std::shared_ptr<vantaline::BPDashboardLatestReadingView> latestReadingView(
      const vantaline::DashboardViewController& dashboard) const {
    const auto& tile = dashboard.bloodPressureDashboardView->bpView;
    if (auto symptoms = std::dynamic_pointer_cast<vantaline::VitalBPDashboardView>(tile))
      return symptoms->bpDashboardView;
    return std::dynamic_pointer_cast<vantaline::BPDashboardLatestReadingView>(tile);
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  platform::db::Configuration original_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(DashboardUnopenableDatabaseTest, LoadsAppearsAndReloadsWithEmptyTilesAndLogs) {
  storeReadings({{kNow - kHour, 128, 82, 70}});
  storeWeights({{80}, {78}});
  auto defaults = platform::UserDefaults::standard();
  ASSERT_FALSE(defaults->boolForKey("libraryMigrationStatus"));
  makeTheDatabaseUnopenable();

  auto dashboard = std::make_shared<vantaline::DashboardViewController>();
  navigation_ = vantaline::BaseNavigationController::make(dashboard);
  app().show(navigation_);
  app().settle();
  // A second appearance, the return to the foreground and the reload notifications.
  navigation_->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
  app().settle();
  navigation_->popViewController(false);
  app().settle();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(platform::ui::Application::willEnterForegroundNotification);
  center.post("reloadBPData");
  center.post("reloadOverviewData");
  center.post("insightsUpdated");
  app().settle();

  ASSERT_TRUE(dashboard->isViewLoaded());
  auto latest = latestReadingView(*dashboard);
  ASSERT_TRUE(latest);
  EXPECT_FALSE(latest->viewModel->latestReading) << "no blood-pressure reading shows";
  auto weight = std::dynamic_pointer_cast<vantaline::DashboardWeightExtendedView>(
      dashboard->dashboardWeightView->weightView);
  ASSERT_TRUE(weight);
  EXPECT_TRUE(weight->viewModel->readings.empty()) << "no weight reading shows";
  EXPECT_TRUE(log_->contains("Dashboard: the database could not be opened"));
  EXPECT_FALSE(defaults->boolForKey("libraryMigrationStatus"))
      << "no device was read: the move into the library waits";

  // Nothing was deleted: with its own key the file reads as before, and the next load moves the
  // devices into the library.
  platform::db::Configuration::setDefaultConfiguration(original_);
  EXPECT_TRUE(std::filesystem::exists(original_.fileURL));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_EQ((*database)->objects<vantaline::BloodPressure>().count(), 1u);
  navigation_ = vantaline::BaseNavigationController::make(
      std::make_shared<vantaline::DashboardViewController>());
  app().show(navigation_);
  app().settle();
  EXPECT_TRUE(defaults->boolForKey("libraryMigrationStatus"));
}

}  // namespace
}  // namespace apptest::dashboardunopenabledatabasetest
