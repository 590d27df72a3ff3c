// The pulse-oximeter recording road of the app as `vantaline` starts it: a simulated oximeter with
// three stored readings is paired through the pairing screen, the recording screen is opened
// from a screen that holds the blood-oxygen card, the shared ConnectivityManager transfers the
// readings, they are stored with the device's texts and go up to "/v2/sync/oximeter", the screen
// closes and the card shows its transfer pop-up; another device's report changes nothing. With the
// oximeter carried out of reach the transfer waits, and the failure codes' messages and the
// reports without an error are handed to the view model. Stand-in on loopback, virtual clock,
// simulated radio; no app service is installed here. Pictures go to
// build/app/gallery/OxygenRecordingRoad-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/BloodOxygen.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/PulseOximeter.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/oxygen/OxygenTransferSuccessfulView.h"

namespace apptest::oxygenrecordingroadtest {
namespace {

namespace fs = std::filesystem;
using vantaline::BloodOxygen;
using vantaline::localized;

constexpr const char* kEmail = "oximeter.road@example.org";
constexpr const char* kOximeterName = "Nodarvix_00060002X1";  // group 6, included 2

class CardScreen : public vantaline::BaseViewController,
                   public vantaline::DashboardOxygenViewDelegate {
 public:
  void addManualOxygenReading() override {}
  void showUnderstandOxygenReadings() override {}
  void recordBloodOxygen() override { showOxygenRecording(); }
};

class OxygenRecordingRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("OxygenRecordingRoad-" + name + ".png");
  }

  void launchSignedIn() {
    // The shipped North-American region with the oximeter among its devices.
    platform::Bundle::setResourceRoot(
        shippedResourcesWithRegion("oximeter-road", [](platform::Dictionary& configuration) {
          platform::Dictionary devices = *configuration.get("DEVICES_CONFIGURATION").asDictionary();
          platform::Array supported = *devices.get("SUPPORTED_DEVICES").asArray();
          supported.push_back(
              platform::Value(platform::Array{platform::Value("6"), platform::Value("2")}));
          devices.set("SUPPORTED_DEVICES", platform::Value(supported));
          configuration.set("DEVICES_CONFIGURATION", platform::Value(devices));
        }));
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    // A user who keeps the readings in the cloud, in a region that offers it.
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(cloud);
    cloud->isRegionCloudCapable = true;
    cloud->cloudUserFromProfile = true;
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }
  static std::shared_ptr<vantaline::PairDeviceModel> model(const std::string& identifier) {
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == identifier)
        return entry;
    return nullptr;
  }

  void addOximeter() {
    oximeter_ =
        sim::PulseOximeter::create(kOximeterName, std::nullopt, sim::PulseOximeter::Variant::Maker);
    // Status, storage and time stamps of its spot checks.
    oximeter_->setFeatures(0x000D);
    radio_->addDevice(oximeter_);
  }
  // Three readings of the morning of 14 November 2023 (the phone's day) in the oximeter's storage.
  void measureThree() {
    std::vector<sim::SpotCheckReading> stored;
    const uint16_t levels[] = {95, 97, 91};
    for (uint16_t k = 0; k < 3; ++k) {
      sim::SpotCheckReading r;
      r.spo2 = levels[k];
      r.pulseRate = static_cast<uint16_t>(60 + k);
      r.timeStamp = std::array<uint16_t, 6>{2023, 11, 14, static_cast<uint16_t>(7 + k), 30, 0};
      stored.push_back(r);
    }
    oximeter_->setStoredReadings(stored);
    // The finger on the sensor: the spot check just taken, which the oximeter also keeps.
    oximeter_->setLiveReadings({stored.back()});
  }

  // Pairs the oximeter through the pairing screen; the stored device, or none.
  std::optional<vantaline::ConnectedDevice> pairOximeter() {
    auto screen =
        platform::ui::Storyboard::named("Pairing")->instantiate<vantaline::PairingViewController>(
            "PairingViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return std::nullopt;
    screen->selectedDeviceModel = model("VPO-62");
    EXPECT_TRUE(screen->selectedDeviceModel);
    screen->viewType = vantaline::PairingViewType::add;
    navigation_->pushViewController(screen, false);
    app().settle();
    EXPECT_TRUE(runUntil(
        [&] {
          return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
                     navigation_->topViewController()) != nullptr;
        },
        300));
    navigation_->popToRootViewController(false);
    // The pairing session ends with the link (the library keeps the device's address then).
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(5));
    app().settle();
    return vantaline::ConnectedDeviceManager::pairedPulseOximeter();
  }

  // The card's screen as the window's root.
  void showCardScreen() {
    root_ = std::make_shared<CardScreen>();
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({root_}, false);
    delegate_->window()->setRootViewController(navigation_);
    card_ = vantaline::DashboardOxygenBaseView::create(platform::ui::Rect(0, 80, 375, 330));
    root_->view()->addSubview(card_);
    card_->setDelegate(root_);
    app().settle();
  }

  // The recording screen opened from the card's screen, or none.
  std::shared_ptr<vantaline::OxygenRecordingViewController> openRecording() {
    root_->recordBloodOxygen();
    app().settle();
    auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        root_->presentedViewController());
    if (!presented)
      return nullptr;
    return std::dynamic_pointer_cast<vantaline::OxygenRecordingViewController>(
        presented->viewControllers().front());
  }
  // A paired oximeter carried out of reach: a recording's transfer waits on its scan while the
  // test hands the view model the connectivity reports.
  std::optional<vantaline::ConnectedDevice> pairedOutOfReach() {
    addOximeter();
    launchSignedIn();
    showCardScreen();
    auto paired = pairOximeter();
    radio_->removeDevice(oximeter_->identifier());
    return paired;
  }

  static std::vector<BloodOxygen> storedReadings() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database ? (*database)->objects<BloodOxygen>().sorted("startDate", true).toVector()
                    : std::vector<BloodOxygen>();
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  // How many links have ended: pairing's and every transfer's.
  size_t linkEnded() const {
    size_t ended = 0;
    for (const auto& line : log_->lines())
      ended += line.find("newState:1-Disconnected") != std::string::npos;
    return ended;
  }
  int successPosts() {
    int count = 0;
    for (const auto& name : app().notificationsPosted())
      count += name == "oxygenTransferSuccess";
    return count;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::PulseOximeter> oximeter_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<CardScreen> root_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::shared_ptr<vantaline::DashboardOxygenBaseView> card_;
};

TEST_F(OxygenRecordingRoadTest, StoredReadingsAreTakenStoredSentAndAnnounced) {
  addOximeter();
  launchSignedIn();
  showCardScreen();
  auto paired = pairOximeter();
  ASSERT_TRUE(paired) << "the oximeter is paired";
  EXPECT_FALSE(paired->isInvalidated()) << "the lookup's record outlives its database handle";
  ASSERT_TRUE(storedReadings().empty());
  measureThree();

  auto screen = openRecording();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->deviceStatusLabel->text(), localized("def_connecting_label"));
  EXPECT_TRUE(screen->navigationItem().rightBarButtonItem()) << "Cancel until the link starts";
  ASSERT_TRUE(runUntil([&] { return log_->contains("OxygenConnection State Connecting"); }, 60));
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()) << "no Cancel once connecting";

  // Another device's automatic transfer ends meanwhile: nothing changes.
  platform::NotificationCenter::defaultCenter().post(
      "dataTransferSyncStatusNotifyAction",
      platform::Value(platform::Dictionary{
          {"data",
           platform::Value(platform::Dictionary{{"nodarvix_00000200a1", platform::Value(true)}})},
          {"autoSync", platform::Value(true)},
          {"error", platform::Value(platform::Dictionary{})}}));
  app().settle();
  EXPECT_TRUE(root_->presentedViewController());
  EXPECT_EQ(successPosts(), 0);

  ASSERT_TRUE(runUntil(
      [&] { return screen->deviceStatusLabel->text() == localized("def_connected_label"); }, 120));
  EXPECT_EQ(screen->descriptionLabel->text(), localized("oximeter_device_connected_message"));
  // The status word is a state, not something to tap: it reads in the text's ink, never in the
  // app's link blue.
  EXPECT_EQ(screen->deviceStatusLabel->textColor(), screen->descriptionLabel->textColor());
  EXPECT_NE(screen->deviceStatusLabel->textColor(), *platform::graphics::Color::fromHex("#0168B5"));
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("connected")));

  ASSERT_TRUE(runUntil([&] { return !root_->presentedViewController(); }, 300))
      << "the screen closes after the transfer";
  const auto posted = [&] {
    for (const auto& entry : sent("/v2/sync/oximeter"))
      if (entry.method == "POST")
        return std::optional<sim::WebServiceStandIn::JournalEntry>(entry);
    return std::optional<sim::WebServiceStandIn::JournalEntry>();
  };
  ASSERT_TRUE(runUntil([&] { return posted().has_value(); }, 60));
  EXPECT_EQ(successPosts(), 1);
  EXPECT_EQ(oximeter_->storedReadings().size(), 0u) << "the oximeter's storage is emptied";

  // The three readings (the live spot check is the newest stored one) with the device's texts.
  const auto readings = storedReadings();
  ASSERT_EQ(readings.size(), 3u);
  std::vector<int64_t> levels;
  for (const auto& r : readings) {
    levels.push_back(r.oxygenLevel());
    EXPECT_FALSE(r.isDeleted());
    EXPECT_EQ(r.deviceLocalName(), paired->deviceLocalName());
    EXPECT_EQ(r.deviceSerialID(), paired->serialId());
    EXPECT_FALSE(r.deviceModel().empty());
  }
  EXPECT_EQ(levels, (std::vector<int64_t>{95, 97, 91}));
  auto body = platform::Json::parse(posted()->body);
  ASSERT_TRUE(body && body->asDictionary());
  const auto* sentReadings = body->asDictionary()->get("measurements").asArray();
  ASSERT_TRUE(sentReadings);
  std::vector<std::string> sentLevels;
  for (const auto& m : *sentReadings) {
    sentLevels.push_back(m.asDictionary()->get("oxygenLevel").stringOr(""));
    EXPECT_EQ(m.asDictionary()->get("deviceLocalName"), platform::Value(paired->deviceLocalName()));
  }
  std::sort(sentLevels.begin(), sentLevels.end());
  EXPECT_EQ(sentLevels, (std::vector<std::string>{"91", "95", "97"}));

  // The card announces the transfer; Done with the box ticked keeps it from announcing again.
  auto& presenter = platform::ui::MessagePresenter::shared();
  auto popup =
      std::dynamic_pointer_cast<vantaline::OxygenTransferSuccessfulView>(presenter.current());
  ASSERT_TRUE(popup) << "the card announces the transfer";
  // The dashboard reloads its cards after a transfer: the card shows the newest reading.
  card_->reload();
  app().settle();
  auto tile = std::dynamic_pointer_cast<vantaline::DashboardOxygenView>(card_->oxygenView);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->oxygenValueLabel->attributedText().string(), "91%");
  ASSERT_TRUE(platform::ui::snapshot(gallery("success")));
  ASSERT_TRUE(app().tap(popup->checkBoxButton));
  ASSERT_TRUE(app().tap(popup->doneButton));
  app().advance(1);
  EXPECT_FALSE(presenter.current());
  EXPECT_TRUE(
      platform::UserDefaults::standard()->boolForKey("showTransferSuccessPopUpOnOxygenDashboard"));

  // The next recording, once the first link has ended, succeeds without a pop-up.
  ASSERT_TRUE(runUntil([&] { return linkEnded() >= 2; }, 60)) << "pairing's and the transfer's";
  measureThree();
  root_->recordBloodOxygen();
  app().settle();
  ASSERT_TRUE(root_->presentedViewController());
  ASSERT_TRUE(runUntil([&] { return !root_->presentedViewController(); }, 300));
  EXPECT_EQ(successPosts(), 2);
  EXPECT_FALSE(presenter.current());
  EXPECT_EQ(storedReadings().size(), 3u) << "the same readings again store nothing new";
}

// A stored spot check stamped with a day that does not exist (month 13) is no reading of any day:
// it is not filed under the day the calendar would roll it over to, and the others still arrive.
TEST_F(OxygenRecordingRoadTest, ReadingStampedWithAnImpossibleDayIsNotStored) {
  addOximeter();
  launchSignedIn();
  showCardScreen();
  ASSERT_TRUE(pairOximeter()) << "the oximeter is paired";
  std::vector<sim::SpotCheckReading> stored;
  const std::array<uint16_t, 6> stamps[] = {
      {2023, 11, 14, 7, 30, 0}, {2023, 13, 14, 8, 30, 0}, {2023, 11, 14, 9, 30, 0}};
  const uint16_t levels[] = {95, 93, 91};
  for (size_t k = 0; k < 3; ++k) {
    sim::SpotCheckReading r;
    r.spo2 = levels[k];
    r.pulseRate = 60;
    r.timeStamp = stamps[k];
    stored.push_back(r);
  }
  oximeter_->setStoredReadings(stored);
  oximeter_->setLiveReadings({stored.back()});

  ASSERT_TRUE(openRecording());
  ASSERT_TRUE(runUntil([&] { return !root_->presentedViewController(); }, 300))
      << "the screen closes after the transfer";
  ASSERT_TRUE(runUntil([&] { return !storedReadings().empty(); }, 60));
  std::vector<int64_t> kept;
  for (const auto& r : storedReadings())
    kept.push_back(r.oxygenLevel());
  EXPECT_EQ(kept, (std::vector<int64_t>{95, 91}));
}

TEST_F(OxygenRecordingRoadTest, FailureCodesShowTheirMessagesAndOkCloses) {
  ASSERT_TRUE(pairedOutOfReach());
  struct Case {
    int64_t code;
    const char* key;
  };
  for (const Case& c : {Case{0x0000000200000002, "bluetooth_off_message"},
                        Case{0x0000000200000011, "pairing_device_not_found"},
                        Case{0x000000020000000e, "pairing_device_not_found"},
                        Case{0x000000020000000F, "oximeter_device_disconnected_error_message"}}) {
    auto screen = openRecording();
    ASSERT_TRUE(screen);
    ASSERT_EQ(vantaline::ConnectivityManager::shared().transferDelegate.lock().get(),
              screen->viewModel.get());
    screen->viewModel->onTransferFailureForZKMWithError(std::make_shared<velmo::ErrorInfo>(c.code));
    app().settle();
    EXPECT_EQ(alertMessage(), localized(c.key)) << c.key;
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
    app().advance(1);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_FALSE(vantaline::ConnectivityManager::shared().transferDelegate.lock());
    EXPECT_EQ(successPosts(), 0);
  }
}

TEST_F(OxygenRecordingRoadTest, ReportsWithoutAnErrorOrWithAnEmptyEntry) {
  ASSERT_TRUE(pairedOutOfReach());
  auto screen = openRecording();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->viewModel->device);
  // An "error" entry without an error: neither success nor alert.
  platform::NotificationCenter::defaultCenter().post(
      "dataTransferSyncStatusNotifyAction", platform::Value(false),
      platform::Value(platform::Dictionary{
          {"error",
           platform::Value(platform::Dictionary{
               {screen->viewModel->device->deviceLocalName(), platform::Value::null()}})}}));
  app().advance(1);
  EXPECT_TRUE(root_->presentedViewController());
  EXPECT_FALSE(shownAlert());
  // No user information at all: success.
  platform::NotificationCenter::defaultCenter().post("dataTransferSyncStatusNotifyAction");
  app().advance(1);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(successPosts(), 1);
}

}  // namespace
}  // namespace apptest::oxygenrecordingroadtest
