// The transfer result road through the whole app as it starts (launchApplication(), the
// web-service stand-in on loopback, the virtual clock, no app service installed by the test): a
// manual transfer of two paired devices ends and the connectivity layer posts its result from a
// worker thread, as the transfer does, with the dashboard on screen. The device that lost its
// pairing is the one unpaired at the stand-in and offered for pairing again, whichever device the
// result lists first; an automatic transfer that gave up on one of two devices names that device;
// in Arabic the sync-failure pop-up's lines start at the right. Picture:
// build/app/gallery/TransferResultRoad-SyncFailure-ar.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"

namespace apptest::transferresultroad {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::localized;

constexpr const char* kUser = "transfer.result@example.org";
constexpr const char* kMonitorName = "nodarvix_00000200a1";
constexpr const char* kScaleName = "nodarvix_00010110b2";

class TransferResultRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    speakArabic(false);
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  static void storeDevice(const std::string& localName, const std::string& serial) {
    ConnectedDevice device;
    device.setDeviceLocalName(localName);
    device.setUuid("UUID-" + serial);
    device.setSerialId(serial);
    device.setName(serial);
    device.setModelName(serial);
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(1);
    device.setIsSynced(true);
    device.setUserNumberInDevice(1);
    device.setUserNumberList({1});
    storeRecord(device);
  }
  static std::optional<ConnectedDevice> stored(const std::string& localName) {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return std::nullopt;
    (*database)->refresh();
    return ConnectedDevice::device(localName, false, **database);
  }
  // A signed-in US cloud user with a monitor and a scale paired, the dashboard on screen.
  void launch() {
    signInAtStandIn(*standIn_, kUser, "Road#Pass-62");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    storeDevice(kMonitorName, "SER-M");
    storeDevice(kScaleName, "SER-S");
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app(), 2);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  static std::shared_ptr<vantaline::DashboardViewController> dashboard() {
    auto delegate = vantaline::AppDelegate::current();
    auto root = delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    return std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        vantaline::topViewController(root));
  }
  // The result the transfer posts at its end, from a thread of its own: the devices that failed
  // with their library codes, in this order.
  void postResult(const std::vector<std::pair<std::string, int64_t>>& failures, bool autoSync) {
    Dictionary errors;
    for (const auto& [name, code] : failures)
      errors.set(name, Value(velmo::ErrorInfo::make(code)));
    const Value userInfo(Dictionary{
        {"data", Value(Dictionary{})}, {"autoSync", Value(autoSync)}, {"error", Value(errors)}});
    std::thread worker([&] {
      platform::NotificationCenter::defaultCenter().post("dataTransferNotifyUserAction",
                                                         Value(true), userInfo);
    });
    worker.join();
    settleRunLoop(app(), 3);
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// The monitor was out of reach, listed first; the scale had removed its pairing.
TEST_F(TransferResultRoadTest, TheDeviceThatLostItsPairingIsTheOneUnpaired) {
  launch();
  auto shown = dashboard();
  ASSERT_TRUE(shown) << "the started app shows the dashboard";
  auto scaleModel = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(kScaleName);
  ASSERT_TRUE(scaleModel) << "the scale is in the shipped catalogue";
  standIn_->clearJournal();

  postResult({{kMonitorName, 0x000000020000000F}, {kScaleName, 0x0000000200000016}}, false);

  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      shown->navigationController()->presentedViewController());
  ASSERT_TRUE(presented) << "the recovery screen opens";
  auto recovery = std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
      presented->viewControllers().front());
  ASSERT_TRUE(recovery && recovery->selectedDeviceModel);
  EXPECT_EQ(recovery->selectedDeviceModel->displayName, scaleModel->displayName);
  const auto requests = sent("/user-device");
  ASSERT_EQ(requests.size(), 1u) << "one device is unpaired at the cloud";
  auto body = platform::Json::parse(requests.front().body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("deviceLocalName"), Value(kScaleName));
  EXPECT_EQ(body->asDictionary()->get("isActive"), Value(int64_t{0}));
  EXPECT_FALSE(stored(kScaleName)) << "the scale's record goes with the cloud's acceptance";
  auto monitor = stored(kMonitorName);
  ASSERT_TRUE(monitor) << "the monitor out of reach stays paired";
  EXPECT_EQ(monitor->isActive(), 1);
}

// An automatic transfer gave up on the scale (listed second) and failed once on the monitor.
TEST_F(TransferResultRoadTest, TheGivenUpPopUpNamesTheDeviceGivenUp) {
  launch();
  ASSERT_TRUE(dashboard());
  auto scaleModel = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(kScaleName);
  ASSERT_TRUE(scaleModel);
  postResult({{kMonitorName, 0x000000020000000F}, {kScaleName, 6131}}, true);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->messageLabel->text(),
            vantaline::Utilities::formatted(localized("autosync_default_error_message"),
                                            {scaleModel->name}));
  EXPECT_EQ(alert->titleMessageLabel->text(), localized("device_selection_device_pairing"));
}

// Two devices out of reach in Arabic: the pop-up's message starts each of its lines at the right.
TEST_F(TransferResultRoadTest, InArabicTheSyncFailureLinesStartAtTheRight) {
  launch();
  ASSERT_TRUE(dashboard());
  // The app in Arabic, its views laid right to left, as an Arabic user reads it.
  speakArabic(true);
  postResult({{kMonitorName, 0x000000020000000F}, {kScaleName, 0x000000020000000F}}, false);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  app().advance(0.5);
  alert->layoutIfNeeded();
  auto& label = *alert->messageLabel;
  EXPECT_EQ(label.text().substr(0, 3),
            localized("device_model_sync_error_multiple_device_message").substr(0, 3))
      << "the Arabic sentence";
  const auto drawn = label.drawnTextRect();
  EXPECT_NEAR(drawn.maxX(), label.bounds().maxX(), 2) << label.text();
  EXPECT_EQ(label.textAlignment(), platform::graphics::TextAlignment::right);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "TransferResultRoad-SyncFailure-ar.png"));
}

}  // namespace
}  // namespace apptest::transferresultroad
