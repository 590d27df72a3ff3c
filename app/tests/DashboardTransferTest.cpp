// The dashboard's transfer handling in the launched app on the simulated radio, with the
// web-service stand-in on loopback: the refresh button's turn (a stop always stops, a start turns
// from 0 again, nothing without a refresh button), the sync status, the end of a transfer
// operation (tutorial decision, tile reload, which upload), the device chosen in the pop-up (a
// choice while syncing, a scale whose automatic transfer stops first), the rate-the-app count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserProfile.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "medication/MedicationReading.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/BarButtons.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::dashboardtransfertest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectivityManager;
using vantaline::DashboardViewController;

constexpr const char* kTransferEmail = "vitals@example.com";
constexpr const char* kStopLine =
    "DashboardViewcontroller : stopTransferAnimation stopDataTransferNotificationListener IN";

class DashboardTransferTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    standIn_ = startStandIn();
    selectCountry("US");
    delegate_ = vantaline::launchApplication();
    app().settle();
    selectCountry("US");
    signIn(kTransferEmail);
    signInAtStandIn(*standIn_, kTransferEmail, "Transfer#Pass-120");
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->isRegionCloudCapable = true;
    cloud->cloudUserFromProfile = true;
    velmo::MBRTManager::initialize(ConnectivityManager::sharedInstance());
    app().advance(5);
    ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[0]);
    ASSERT_TRUE(navigation);
    dashboard_ =
        std::dynamic_pointer_cast<DashboardViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(dashboard_);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    scans_ = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::scanDeviceForDataTransferFailed(),
        [this](const platform::Notification&) { ++scanPosts_; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(scans_);
    platform::ui::MessagePresenter::shared().hideAll();
    auto& connectivity = ConnectivityManager::shared();
    connectivity.setIsSyncingStatus(false);
    connectivity.isManualSync = false;
    connectivity.readAllData = false;
    platform::Log::removeSink(log_);
    dashboard_.reset();
    VitalsAppTest::TearDown();
    standIn_.reset();
  }

  static ConnectivityManager& connectivity() { return ConnectivityManager::shared(); }
  static platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }

  std::shared_ptr<vantaline::CustomBarButton> refreshButton() {
    return dashboard_->refreshBarButton();
  }
  // The turn of the refresh button's image; none while it does not turn.
  std::optional<double> turn() {
    auto button = refreshButton();
    if (!button)
      return std::nullopt;
    auto layer = button->imageView()->layer();
    if (!layer->animationForKey(DashboardViewController::dataTransferAnimationKey))
      return std::nullopt;
    return layer->presentationValue(DashboardViewController::dataTransferAnimationKey);
  }
  size_t lines(const std::string& fragment) const {
    const auto all = log_->lines();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  static void pairNamed(const std::string& localName, const std::string& name, int autoSync = 0) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    device.setUuid("UUID-" + localName);
    device.setSerialId("SN-" + name);
    device.setName(name);
    device.setModelName(name);
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(autoSync);
    store(device);
  }
  // An unsynced reading stored without telling anyone, `minutesAgo` before now.
  static void storeQuietly(int64_t systolic, int64_t minutesAgo, bool historic) {
    vantaline::BloodPressure reading;
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    reading.setStartDate(now - minutesAgo * 60 * 1000);
    reading.setTimeZone("0");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(77);
    reading.setPulse(61);
    reading.setUpdatedTimestamp(now);
    reading.setIsHistoricData(historic);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->writeSilently(
        [&] { (*database)->add(reading, platform::db::UpdatePolicy::all); }));
  }
  // The systolic values of the readings sent so far, each after the path it went to: the new
  // readings' upload ("/v2/sync/bp") or the upload of changed readings ("/sync-all-readings").
  std::vector<std::string> uploadedSystolics() const {
    std::vector<std::string> out;
    std::function<void(const std::string&, const Value&)> collect = [&](const std::string& path,
                                                                        const Value& value) {
      if (const auto* list = value.asArray())
        for (const auto& item : *list)
          collect(path, item);
      if (const auto* members = value.asDictionary()) {
        if (members->contains("systolic"))
          out.push_back(path + " " + members->get("systolic").stringOr(""));
        for (const auto& [key, item] : *members)
          collect(path, item);
      }
    };
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" &&
          (entry.path == "/v2/sync/bp" || entry.path == "/sync-all-readings"))
        if (auto body = platform::Json::parse(entry.body))
          collect(entry.path, *body);
    return out;
  }
  static bool holds(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }
  void setAccountAge(int days) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    for (const auto& stored : (*database)->objects<vantaline::UserProfile>()) {
      vantaline::UserProfile profile(stored.detachedCopy());
      const double created = platform::Clock::now().timeIntervalSince1970 - days * 86400.0 - 60;
      profile.setCreatedDate(static_cast<int64_t>(created) * 1000);
      storeRecord(profile);
    }
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<DashboardViewController> dashboard_;
  platform::NotificationCenter::Token scans_;
  int scanPosts_ = 0;
};

// While the syncing flag is on the refresh button is disabled and its image turns once a second;
// a second start turns from 0 again; the first stop of two overlapping transfers ends the turn,
// enables the button and asks once for the automatic-transfer scan; a start followed at once by
// a stop leaves no turn.
TEST_F(DashboardTransferTest, TheRefreshButtonTurnsUntilTheFirstStop) {
  ASSERT_TRUE(refreshButton());
  EXPECT_TRUE(refreshButton()->isEnabled());
  EXPECT_FALSE(turn());

  connectivity().setIsSyncingStatus(true);
  EXPECT_FALSE(turn()) << "the start takes effect on the main queue after the call";
  app().settle();
  ASSERT_TRUE(turn());
  EXPECT_FALSE(refreshButton()->isEnabled());
  const auto* animation = refreshButton()->imageView()->layer()->animationForKey(
      DashboardViewController::dataTransferAnimationKey);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath, "transform.rotation");
  EXPECT_EQ(animation->duration, 1.0);
  EXPECT_TRUE(std::isinf(animation->repeatCount));
  EXPECT_DOUBLE_EQ(*turn(), 0);
  app().advance(0.25);
  EXPECT_NEAR(*turn(), std::numbers::pi / 2, 1e-9);

  // A second transfer starts while the first runs: the turn begins again at 0.
  connectivity().setIsSyncingStatus(true);
  app().settle();
  EXPECT_DOUBLE_EQ(*turn(), 0);
  app().advance(3.5);
  EXPECT_NEAR(*turn(), std::numbers::pi, 1e-9);

  // The first of the two ends: the turn stops although the other still runs.
  log_->clear();
  scanPosts_ = 0;
  connectivity().setIsSyncingStatus(false);
  app().settle();
  EXPECT_FALSE(turn());
  EXPECT_TRUE(refreshButton()->isEnabled());
  EXPECT_EQ(lines(kStopLine), 1u);
  EXPECT_EQ(scanPosts_, 1);

  // A start and at once a stop: the blocks run in call order, nothing turns.
  dashboard_->startTransferAnimation();
  dashboard_->stopTransferAnimation();
  app().settle();
  EXPECT_FALSE(turn());
  EXPECT_TRUE(refreshButton()->isEnabled());
  EXPECT_EQ(scanPosts_, 2);
}

// While the older app's data is transferred there is no refresh button: a start turns nothing,
// the help button included; a stop still asks for the scan.
TEST_F(DashboardTransferTest, WithoutARefreshButtonNothingTurns) {
  auto& migration = vantaline::TDGlobalMigrationManager::shared();
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  dashboard_->updateRightBarButtons(true);
  EXPECT_FALSE(refreshButton());
  auto help = std::dynamic_pointer_cast<vantaline::CustomBarButton>(
      dashboard_->navigationItem().rightBarButtonItem()->customView);
  ASSERT_TRUE(help);
  connectivity().setIsSyncingStatus(true);
  app().settle();
  EXPECT_TRUE(help->isEnabled());
  EXPECT_TRUE(help->imageView()->layer()->animationKeys().empty());
  scanPosts_ = 0;
  connectivity().setIsSyncingStatus(false);
  app().settle();
  EXPECT_EQ(scanPosts_, 1);
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferCompleted);
  dashboard_->updateRightBarButtons(true);
  EXPECT_TRUE(refreshButton());
}

// The sync status: the first device's result decides; a device without a result does nothing;
// anything that is not a non-empty dictionary of results is a success.
TEST_F(DashboardTransferTest, TheSyncStatusMapsToSuccessFailureOrNothing) {
  auto failed = std::make_shared<velmo::ErrorInfo>(int64_t{0x0000000200000011});
  struct Case {
    std::string name;
    Value userInfo;
    std::string expected;  // "success", "nothing" or the failure line
  };
  const std::vector<Case> cases = {
      {"no user information", Value(), "success"},
      {"no error entry", Value(Dictionary{{"data", Value(true)}}), "success"},
      {"an error entry of another type", Value(Dictionary{{"error", Value("failed")}}), "success"},
      {"an empty error dictionary", Value(Dictionary{{"error", Value(Dictionary{})}}), "success"},
      {"a device without a result",
       Value(Dictionary{{"error", Value(Dictionary{{"monitor", Value::null()}})}}), "nothing"},
      {"a device with a result",
       Value(Dictionary{{"error", Value(Dictionary{{"monitor", Value(failed)}})}}),
       "Transfer Failure Error - " + failed->toString()},
      {"the first device decides",
       Value(Dictionary{
           {"error", Value(Dictionary{{"scale", Value::null()}, {"monitor", Value(failed)}})}}),
       "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_->clear();
    platform::NotificationCenter::defaultCenter().post("dataTransferSyncStatusNotifyAction",
                                                       Value(), c.userInfo);
    app().settle();
    EXPECT_EQ(lines("Transfer Success"), c.expected == "success" ? 1u : 0u);
    const size_t failures = lines("Transfer Failure Error - ");
    if (c.expected == "success" || c.expected == "nothing") {
      EXPECT_EQ(failures, 0u);
    } else {
      EXPECT_EQ(lines(c.expected), 1u);
    }
  }
}

// The end of a transfer operation ("dataTransferStopAction"): the tutorial decision, the tiles
// reloaded only for a finished transfer operation without an error, and always an upload: the
// new readings, or the changed ones when the transfer read all records.
TEST_F(DashboardTransferTest, TheEndOfATransferOperationReloadsAndUploads) {
  auto error = std::make_shared<platform::ErrorObject>(platform::Error("transfer", 6019));
  struct Case {
    std::string name;
    std::optional<Dictionary> details;
    bool manual;
    bool readAll;
    bool reloaded;
    bool tutorials;
  };
  const std::vector<Case> cases = {
      {"automatic, no details", std::nullopt, false, false, false, true},
      {"manual, no details", std::nullopt, true, false, false, false},
      {"a finished transfer operation",
       Dictionary{{"isTransferOperation", Value(true)}, {"deviceName", Value("monitor")}}, false,
       false, true, false},
      {"not a transfer operation", Dictionary{{"isTransferOperation", Value(false)}}, false, false,
       false, true},
      {"an error and a transfer operation",
       Dictionary{{"error", Value(error)}, {"isTransferOperation", Value(true)}}, false, false,
       false, true},
      {"a finished operation that read all records",
       Dictionary{{"isTransferOperation", Value(true)}}, false, true, true, false},
  };
  int systolic = 170;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++systolic;
    const std::string fresh = std::to_string(systolic);
    const std::string changed = std::to_string(systolic - 40);
    storeQuietly(systolic, 1, false);
    storeQuietly(systolic - 40, 600, true);
    connectivity().isManualSync = c.manual;
    connectivity().readAllData = c.readAll;
    dashboard_->shouldShowTutorials = !c.tutorials;
    log_->clear();
    platform::NotificationCenter::defaultCenter().post("dataTransferStopAction",
                                                       c.details ? Value(*c.details) : Value());
    EXPECT_EQ(dashboard_->shouldShowTutorials, c.tutorials);
    // What the end of the transfer itself reloaded, before the upload it starts has ended (the
    // end of a sync that downloads records reloads the tiles again).
    app().settle();
    EXPECT_EQ(app().isShowingText(fresh), c.reloaded);
    settleRunLoop(app(), 5);
    EXPECT_EQ(lines("DashboardViewcontroller : Stop Data Transfer Notification "), 1u);
    const auto uploaded = uploadedSystolics();
    EXPECT_EQ(holds(uploaded, "/v2/sync/bp " + fresh), !c.readAll) << "the new reading";
    EXPECT_EQ(holds(uploaded, "/sync-all-readings " + changed), c.readAll) << "the changed reading";
    EXPECT_FALSE(holds(uploaded, "/v2/sync/bp " + changed));
    EXPECT_FALSE(holds(uploaded, "/sync-all-readings " + fresh));
  }
}

// A choice in the device pop-up while a transfer runs: the wait message 0.2 s later, the
// connectivity mode unchanged, no transfer. A scale chosen there (neither a watch nor a telehealth
// device): its automatic transfer stops, then its manual transfer starts.
TEST_F(DashboardTransferTest, TheDeviceChosenInThePopUp) {
  pairNamed("Nodarvix_00010110S1", "Scale 1", 1);  // group 1, included 272
  pairNamed(kPairedMonitor, "Monitor 2");
  auto choose = [&](const std::string& name) {
    dashboard_->refreshAction();
    app().settle();
    auto selection = std::dynamic_pointer_cast<vantaline::CustomDeviceSelectionView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(selection);
    ASSERT_TRUE(selection->devices);
    const auto& devices = *selection->devices;
    auto found = std::find_if(devices.begin(), devices.end(),
                              [&](const auto& device) { return device.name() == name; });
    ASSERT_NE(found, devices.end());
    ASSERT_TRUE(app().selectRow(selection->deviceOptionsTableView,
                                {0, static_cast<int>(found - devices.begin())}));
  };

  connectivity().setIsSyncingStatus(true);
  connectivity().connectivityMode = vantaline::ConnectionMode::unknown;
  log_->clear();
  choose("Monitor 2");
  app().advance(0.15);
  EXPECT_FALSE(alertMessage()) << "not before 0.2 s";
  app().advance(0.1);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_readings_transfer_wait"));
  EXPECT_EQ(connectivity().connectivityMode, vantaline::ConnectionMode::unknown);
  EXPECT_FALSE(log_->contains("Manual sync performed from Dash when multiple devices paired"));
  EXPECT_FALSE(log_->contains("Stop Auto Data Transfer with serialID"));
  platform::ui::MessagePresenter::shared().hideAll();
  connectivity().setIsSyncingStatus(false);
  app().settle();

  auto& registry = vantaline::ConnectedDeviceManager::shared();
  registry.addDeviceToAutoDataTransfer(*registry.devicesForTransfer(1)->begin());
  ASSERT_EQ(registry.autoDataTransferConnectionList().count("SN-Scale 1"), 1u);
  log_->clear();
  choose("Scale 1");
  settleRunLoop(app(), 2);
  EXPECT_EQ(connectivity().connectivityMode, vantaline::ConnectionMode::transfer);
  EXPECT_TRUE(
      log_->contains("Connectivity: Manual sync performed from Dash when multiple devices "
                     "paired"));
  const auto all = log_->lines();
  const auto at = [&](const std::string& fragment) {
    return std::find_if(all.begin(), all.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  };
  const auto stopped = at("AutomationDataTransfer: Stop auto data transfer");
  const auto manual =
      at("ManualDataTransfer: Transfer executing from delay iteration for device "
         "Scale 1");
  ASSERT_NE(stopped, all.end());
  ASSERT_NE(manual, all.end());
  EXPECT_LT(stopped - all.begin(), manual - all.begin()) << "stopped first, then manual";
}

// The rate-the-app count of successful transfers goes back to 0 only for a failure of type 0 with
// an error other than 6030 and 6029, once the account is 30 days old.
TEST_F(DashboardTransferTest, OnlyAFailureOfTypeZeroResetsTheTransferCount) {
  struct Case {
    int64_t type;
    int64_t code;
    int accountDays;
    bool reset;
  };
  const std::vector<Case> cases = {
      {0, 6019, 30, true},  {0, 6019, 29, false},  {0, 6030, 40, false},
      {0, 6029, 40, false}, {-1, 6019, 40, false}, {1, 6128, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.code) + " " +
                 std::to_string(c.accountDays));
    setAccountAge(c.accountDays);
    defaults().setInteger(4, "successfullDataTransferCount");
    dashboard_->onTransferFailureWith(c.type, platform::Error("transfer", c.code));
    EXPECT_EQ(defaults().integerForKey("successfullDataTransferCount"), c.reset ? 0 : 4);
  }
}

// The action methods: the stop reloads every tile; the sample data are stored only by a debug
// build.
TEST_F(DashboardTransferTest, TheActionMethods) {
  storeQuietly(166, 1, false);
  connectivity().setIsSyncingStatus(true);
  app().settle();
  ASSERT_TRUE(turn());
  scanPosts_ = 0;
  dashboard_->stopDataTransferNotification();
  app().settle();
  EXPECT_FALSE(turn());
  EXPECT_EQ(scanPosts_, 1);
  EXPECT_TRUE(app().isShowingText("166"));

  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  const size_t before = (*database)->objects<vantaline::MedicationReading>().count();
  dashboard_->mockTransferData();
  settleRunLoop(app(), 2);
  (*database)->refresh();
  const size_t after = (*database)->objects<vantaline::MedicationReading>().count();
#ifdef NDEBUG
  EXPECT_EQ(after, before) << "no sample data outside debug builds";
#else
  EXPECT_GT(after, before);
#endif
}

}  // namespace
}  // namespace apptest::dashboardtransfertest
