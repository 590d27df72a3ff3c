// The dashboard's refresh in the launched app on the simulated radio: the analytics of each
// tile, the way to the connected devices without a device, the Bluetooth checks (which still
// leave the screen observing the upload), the device-selection pop-up and its order, the paths of
// one device (transfer running, watch, telehealth, any other), the reload after the upload and
// the bar buttons while older-app data is transferred.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "devices/catalogue/CustomDeviceSelectionView.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::dashboardsynccontroltest {
namespace {

using vantaline::DashboardViewController;

// Fixture that launches the whole app, signs in and takes the live dashboard out of the window, so
// the tests act on the same controller a user would see. They drive it through refreshAction and
// read the outcome from what it leaves behind: recorded analytics events, flags in the user
// defaults, log lines and the message on show. Much of that state sits in shared instances, so
// tests take or clear earlier traces before they act, and TearDown resets part of it.
class DashboardSyncControlTest : public VitalsAppTest {
 protected:
  // Starts from AnalyticsAppTest::SetUp, not VitalsAppTest::SetUp, because the radio has to be
  // installed before launchApplication; TearDown still goes through VitalsAppTest. A failed ASSERT
  // here skips the test body but not TearDown, which therefore has to cope with a dashboard_ that
  // was never set.
  void SetUp() override {
    // The radio is there before the app starts, as on a phone.
    AnalyticsAppTest::SetUp();
    // Several tests search the log for exact text. With a higher minimum level such lines could be
    // dropped, and the checks that a line is absent would then pass without proving anything.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    selectCountry("US");
    delegate_ = vantaline::launchApplication();
    app().settle();
    selectCountry("US");
    signIn("vitals@example.com");
    velmo::MBRTManager::initialize(vantaline::ConnectivityManager::sharedInstance());
    app().advance(5);
    // A precondition of the tests: Bluetooth starts on, so an off or unauthorized state can only
    // come from a test's own change to the radio.
    ASSERT_EQ(velmo::MBRTManager::getBluetoothState(), velmo::MBRTBluetoothState::ON);
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    // The dashboard is reached step by step: root tab controller, first tab, bottom of its
    // navigation stack. Each dynamic cast gives null for another type, so the ASSERT after it
    // guards the next dereference.
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate_->window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[0]);
    ASSERT_TRUE(navigation);
    dashboard_ =
        std::dynamic_pointer_cast<DashboardViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(dashboard_);
    // A message left over from the launch would otherwise be taken for the answer to a test's
    // refresh.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
    // After the dashboard's start, which reads the stored profile's choice.
    vantaline::WQAnalytics::configure();
    optIn();
    vantaline::WQAnalytics::applyOptInState();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
    // The log is shared by the whole process, so the sink has to be taken out again or it would go
    // on recording after this test.
    platform::Log::removeSink(log_);
    dashboard_.reset();
    VitalsAppTest::TearDown();
  }

  // A device of this app with a name and model name; a serial of its own.
  static void pairNamed(const std::string& localName,
                        const std::string& name,
                        const std::string& modelName = "") {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    device.setUuid("UUID-" + localName);
    // The serial comes from the name and the uuid from the local name, so two devices in one test
    // need to differ in both. The name "Only" gives "SN-Only", which the single-device test looks
    // for in the log.
    device.setSerialId("SN-" + name);
    device.setName(name);
    device.setModelName(modelName.empty() ? name : modelName);
    device.setApp("TDM");
    device.setIsActive(1);
    store(device);
  }
  // Actions recorded since the last call, with their screens.
  std::vector<std::pair<std::string, std::string>> takeActions() {
    // Reads on from seen_ and then moves it to the end of the list, past events that are not user
    // actions too. With seen_ at 3 and five events recorded, it looks at indexes 3 and 4 and
    // leaves seen_ at 5. Tests also call it and ignore the result, to drop what was recorded
    // before the step they check.
    std::vector<std::pair<std::string, std::string>> out;
    const auto recorded = events();
    for (size_t i = seen_; i < recorded.size(); ++i) {
      const auto& event = recorded[i];
      if (event.properties.get("eventType").stringValue() != "user")
        continue;
      out.emplace_back(event.name, event.properties.get("Screen Name").stringValue());
    }
    seen_ = recorded.size();
    return out;
  }
  size_t seen_ = 0;
  static std::shared_ptr<vantaline::CustomDeviceSelectionView> shownSelection() {
    // The cast gives null both when nothing is shown and when the current message is of another
    // kind, so an alert on screen does not count as a selection.
    return std::dynamic_pointer_cast<vantaline::CustomDeviceSelectionView>(
        platform::ui::MessagePresenter::shared().current());
  }
  static platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }
  // Posts the end of an upload and answers how many times the reminder's sync action was
  // cancelled in answer (the last step of the refresh's reload).
  int uploadEnds() {
    int cancels = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer must be in place before the post. It is removed before returning because its
    // lambda refers to the local counter, which ends with this call.
    auto token = center.addObserver("reminderSyncActionCancel",
                                    [&](const platform::Notification&) { ++cancels; });
    center.post(vantaline::notificationname::vitalSyncCompleted());
    settleRunLoop(app(), 1);
    center.removeObserver(token);
    return cancels;
  }
  void refresh() {
    // Settling lets queued work finish, so callers can check messages and analytics at once. The
    // single-device test calls refreshAction directly, as it reads the log before settling.
    dashboard_->refreshAction();
    app().settle();
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<DashboardViewController> dashboard_;
};

TEST_F(DashboardSyncControlTest, WithoutADeviceTheRefreshLeadsToTheConnectedDevices) {
  dashboard_->currentTileIndex = 101;
  takeActions();
  refresh();
  EXPECT_EQ(takeActions(),
            (std::vector<std::pair<std::string, std::string>>{
                {"DASHBOARD_BP_SYNC_ACTION", "BP_DASHBOARD_LATEST_READING_SCREEN"}}));
  EXPECT_TRUE(defaults().boolForKey("canMoveToConnectedDevices"));
  EXPECT_FALSE(defaults().boolForKey("deviceRepairScreenIsVisible"));
  // Zero shows that this path leaves no observer for the upload, unlike the Bluetooth checks in
  // the next test.
  EXPECT_EQ(uploadEnds(), 0);
}

// Bluetooth not on: its analytics and message, no transfer; the screen still observes the upload
// and the re-pairing flag is set.
TEST_F(DashboardSyncControlTest, BluetoothOffOrNotAllowedStopsTheRefreshButKeepsTheObserver) {
  // Two devices are stored so that a refresh which got past the Bluetooth check would open the
  // selection; that makes its absence below meaningful.
  pairNamed(kPairedMonitor, "Monitor 1");
  pairNamed(kPairedDuetra337, "Monitor 2");
  using platform::bluetooth::ManagerState;
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::string action;
    int tag;
    // Without a value only the alert's tag is checked, not its text.
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {"off", [&] { radio_->setState(ManagerState::PoweredOff); }, "BLUETOOTH_OFF", 0,
       vantaline::localized("no_bluetooth_connection_message")},
      {"not allowed",
       [&] {
         radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::Denied);
         radio_->setState(ManagerState::Unauthorized);
       },
       "BLUETOOTH_UNAUTHORIZED", DashboardViewController::bluetoothPermissionAlertTag,
       std::nullopt},
  };
  // Tile 109 records no sync action of its own, as the table of the selection test shows, so the
  // Bluetooth action must be the only one in the list.
  dashboard_->currentTileIndex = 109;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves this flag true, so it is cleared to prove that this refresh sets
    // it.
    defaults().setBool(false, "deviceRepairScreenIsVisible");
    c.arrange();
    // The app gets time to notice the radio's new state before the refresh. Actions and log lines
    // are dropped only after that, so that just the refresh is judged.
    app().advance(2);
    takeActions();
    log_->clear();
    refresh();
    EXPECT_EQ(takeActions(),
              (std::vector<std::pair<std::string, std::string>>{{c.action, "DASHBOARD"}}));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), c.tag);
    if (c.message) {
      EXPECT_EQ(alertMessage(), c.message);
    }
    EXPECT_FALSE(shownSelection());
    EXPECT_FALSE(log_->contains("Manual data transfer initiated from Dashboard"));
    EXPECT_TRUE(defaults().boolForKey("deviceRepairScreenIsVisible"));
    platform::ui::MessagePresenter::shared().hideAll();
    // One cancel proves that the observer was still registered after the refused refresh. The call
    // also uses that observer up, so the next case starts without one.
    EXPECT_EQ(uploadEnds(), 1);
    // Permission and power are put back so that the next case starts from a working radio.
    radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
    radio_->setState(ManagerState::PoweredOn);
  }
}

// The refresh action per tile; the selection pop-up's own action only for some tiles; outside
// EMEA names sort by their numbers.
TEST_F(DashboardSyncControlTest, SeveralDevicesOpenTheSelectionInNumericNameOrder) {
  // Stored in the reverse of the expected order. Sorting as plain text would also put "Monitor 10"
  // first, since '1' comes before '2'; only comparing the numbers 2 and 10 gives the order checked
  // below.
  pairNamed(kPairedMonitor, "Monitor 10");
  pairNamed(kPairedDuetra337, "Monitor 2");
  struct Case {
    int tile;
    std::vector<std::pair<std::string, std::string>> actions;
  };
  // Tile 110 records its sync action but none for the pop-up, and tiles 100, 104, 108 and 109
  // record nothing. The selection must still open for each of them, as the loop checks it for
  // every row.
  const std::vector<Case> cases = {
      {101,
       {{"DASHBOARD_BP_SYNC_ACTION", "BP_DASHBOARD_LATEST_READING_SCREEN"},
        {"MANUAL_SYNC_POP_UP", "BP_DASHBOARD_LATEST_READING_SCREEN"}}},
      {102,
       {{"DASHBOARD_BP_EKG_SYNC_ACTION", "DASHBOARD_BP_EKG_SCREEN"},
        {"MANUAL_SYNC_POP_UP", "DASHBOARD_BP_EKG_SCREEN"}}},
      {103,
       {{"DASHBOARD_EKG_SYNC_ACTION", "DASHBOARD_EKG_SCREEN"},
        {"MANUAL_SYNC_POP_UP", "DASHBOARD_EKG_SCREEN"}}},
      {105,
       {{"DASHBOARD_ACTIVITY_SYNC_ACTION", "DASHBOARD_ACTIVITY"},
        {"MANUAL_SYNC_POP_UP", "DASHBOARD_ACTIVITY"}}},
      {106,
       {{"DASHBOARD_SLEEP_SYNC_ACTION", "DASHBOARD_SLEEP"},
        {"MANUAL_SYNC_POP_UP", "DASHBOARD_SLEEP"}}},
      {107,
       {{"DASHBOARD_WEIGHT_SYNC_ACTION", "DASHBOARD_WEIGHT"},
        {"MANUAL_SYNC_POP_UP", "DASHBOARD_WEIGHT"}}},
      {110, {{"DASHBOARD_OXYGEN_SYNC_ACTION", "DASHBOARD_OXYGEN"}}},
      {100, {}},
      {104, {}},
      {108, {}},
      {109, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    dashboard_->currentTileIndex = c.tile;
    takeActions();
    refresh();
    EXPECT_EQ(takeActions(), c.actions);
    auto selection = shownSelection();
    ASSERT_TRUE(selection);
    ASSERT_TRUE(selection->devices);
    ASSERT_EQ(selection->devices->size(), 2u);
    EXPECT_EQ((*selection->devices)[0].name(), "Monitor 2");
    EXPECT_EQ((*selection->devices)[1].name(), "Monitor 10");
    EXPECT_EQ(selection->titleTextLabel->text(), vantaline::localized("sync_select_device"));
    // The cast gives the address of the controller's delegate part, which may differ from the
    // controller's own address when a class has several bases.
    EXPECT_EQ(selection->delegate.get(),
              static_cast<vantaline::CustomDeviceOptionsViewDelegate*>(dashboard_.get()));
    // The pop-up is closed so that the next tile has to open its own, and is not judged by this
    // one.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // The log is not cleared between tiles, so this shows only that the line was written at least
  // once in the whole loop.
  EXPECT_TRUE(log_->contains("Manual data transfer initiated from Dashboard"));
}

// One device: a running transfer only shows the wait message; a watch and a telehealth device go
// to the connectivity's transfer, any other device to the manual transfer of that device.
TEST_F(DashboardSyncControlTest, OneDeviceTakesItsOwnTransferPath) {
  // A telehealth model of the catalogue, as the device list would name it.
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  auto telehealth = std::make_shared<vantaline::TeleHealthPairDeviceModel>(
      platform::Dictionary{{"deviceGroupIncludedGroupIDKey", platform::Value("4660")}}, "Partner");
  telehealth->deviceGroupIncludedGroupIDKey = "4660";
  registry.setTeleHealthDeviceConfigList({telehealth});
  // The group is compared as decimal text while the name carries it in hexadecimal: 1234 is 4096 +
  // 512 + 48 + 4 = 4660, the ID given to the model above.
  const std::string teleHealthName = "Nodarvix_00001234T1";  // included group 0x1234 = 4660
  struct Case {
    std::string name;
    std::string localName;
    bool syncing;
    // Left empty for the running transfer, whose branch ends before this line is looked up.
    std::string expectedLine;
  };
  const std::vector<Case> cases = {
      {"transfer running", kPairedMonitor, true, ""},
      {"watch", kPairedWatch336, false, "Get Devices"},
      {"telehealth", teleHealthName, false, "Get Devices"},
      {"other", kPairedMonitor, false,
       "ConnectedDeviceManager: Stop Auto Data Transfer with serialID SN-Only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      // The devices of the previous case are removed first, because a second stored device would
      // open the selection instead of taking the single-device path.
      ASSERT_TRUE((*database)->write(
          [&] { (*database)->remove((*database)->objects<vantaline::ConnectedDevice>()); }));
    }
    pairNamed(c.localName, "Only");
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(c.syncing);
    log_->clear();
    // Called without settling: the log lines checked below have to be written during the call
    // itself.
    dashboard_->refreshAction();
    if (c.syncing) {
      app().settle();
      EXPECT_EQ(alertMessage(), vantaline::localized("def_readings_transfer_wait"));
      EXPECT_FALSE(log_->contains("Manual sync performed from Dash for single device"));
      platform::ui::MessagePresenter::shared().hideAll();
      vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
      continue;
    }
    EXPECT_TRUE(log_->contains("Connectivity: Manual sync performed from Dash for single device"));
    EXPECT_TRUE(log_->contains(c.expectedLine)) << c.expectedLine;
    EXPECT_FALSE(shownSelection());
    // Work started by this transfer runs out here, before the next case deletes its device.
    app().settle();
  }
}

// Several refreshes keep one observer; the upload's end removes it, reloads and cancels the
// reminder's sync action once.
TEST_F(DashboardSyncControlTest, TheUploadEndIsHeardOnceWhateverTheNumberOfRefreshes) {
  // With Bluetooth off each refresh stops at its check but still registers for the upload, so
  // observers can be counted without a transfer taking place.
  radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
  app().advance(2);
  pairNamed(kPairedMonitor, "Monitor 1");
  refresh();
  platform::ui::MessagePresenter::shared().hideAll();
  refresh();
  platform::ui::MessagePresenter::shared().hideAll();
  // If each refresh added its own observer, this would be 2. The second call gives 0 because the
  // first upload's end removed the observer.
  EXPECT_EQ(uploadEnds(), 1);
  EXPECT_EQ(uploadEnds(), 0);
}

TEST_F(DashboardSyncControlTest, NoRefreshButtonWhileOlderAppDataIsTransferred) {
  auto& migration = vantaline::TDGlobalMigrationManager::shared();
  // Collects the tags afresh on each call, so it reflects the latest updateRightBarButtons.
  auto buttons = [&] {
    std::vector<int> tags;
    for (const auto& item : dashboard_->navigationItem().rightBarButtonItems)
      tags.push_back(item->tag);
    return tags;
  };
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferInProgress);
  dashboard_->updateRightBarButtons(true);
  // The argument decides on the help button and the migration status on the other one. In
  // progress, true leaves help alone and false leaves an empty bar; once completed, the same calls
  // give two buttons and one.
  EXPECT_EQ(buttons(), (std::vector<int>{vantaline::BaseViewController::tutorialHelpBarButtonTag}));
  dashboard_->updateRightBarButtons(false);
  EXPECT_TRUE(buttons().empty());
  migration.setCurrentStatus(vantaline::TDGlobalMigrationStatus::dataTransferCompleted);
  dashboard_->updateRightBarButtons(false);
  // Stops the test on an empty bar, since the next line reads the first element.
  ASSERT_EQ(buttons().size(), 1u);
  EXPECT_NE(buttons()[0], vantaline::BaseViewController::tutorialHelpBarButtonTag);
  dashboard_->updateRightBarButtons(true);
  EXPECT_EQ(buttons().size(), 2u);
}

}  // namespace
}  // namespace apptest::dashboardsynccontroltest
