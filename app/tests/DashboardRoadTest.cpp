// The dashboard in the whole app as `vantaline` starts it: the composition root, the app
// delegate and its window, the web-service stand-in on loopback, the simulated radio with the
// sample monitor and the virtual clock; no app service is installed here. The monitor is paired
// through the app's own pairing screens; its registration is then taken back out of the
// communication library, as after an update from the app's previous generation, and the next
// start's dashboard hands it over and restarts the automatic transfer. For a user who linked the
// health store, the transfer's readings go on to the in-memory store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/app/Device.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/BarButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;

constexpr const char* kDashboardRoadEmail = "dashboard.road@example.org";
constexpr uint16_t kDashboardRoadModel = 0x0200;
const platform::Data kDashboardRoadSerial{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                          0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xee};

class DashboardRoadTest : public ::testing::Test {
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

  // The shipped catalogue with the sample monitor as a one-user model.
  void useOneUserCatalogue() {
    platform::Bundle::setResourceRoot({});
    auto catalogue = vantaline::ConnectedDeviceManager::readDeviceModelsList();
    platform::Array changed;
    for (const Value& entry : catalogue) {
      Dictionary model = entry.asDictionary() ? *entry.asDictionary() : Dictionary();
      if (model.get("identifier") == Value("VBP-200"))
        model.set("noOfUsers", Value(int64_t{1}));
      changed.push_back(Value(model));
    }
    const fs::path folder =
        shippedResourcesWithRegion("dashboard-road", [](Dictionary&) {}, {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(Value(changed));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kDashboardRoadEmail, "Dash#Road-121");
    markUserSignedIn(kDashboardRoadEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDashboardRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // The app ends and starts again on the same phone.
  void relaunch() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_->settle();
    vantaline::launchApplication();
    harness_->settle();
  }

  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    harness_->settle();
    return reached;
  }

  // The sample monitor in pairing mode with one reading of user 1.
  void addMonitor() {
    monitor_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        kDashboardRoadSerial, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex);
    image_.productIndex = platform::Data(productIndex.bytes(), 11);
    image_.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
    measure(sim::Clock{2023, 11, 10, 8, 15, 0}, 126, 84, 66);
    monitor_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("B2");
    advertiser_.setFlags({.pairing = true});
    advertiser_.apply(*monitor_);
    radio_->addDevice(monitor_);
  }

  // A new reading of user 1 in the monitor's memory.
  void measure(sim::Clock time, int systolic, int diastolic, int pulse) {
    image_.users[0].measure(time, systolic, diastolic, pulse);
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      monitor_->writeMemory(offset, bytes);
  }

  // Three new readings of user 1, the newest 128/82 with pulse 70, announced by the monitor out of
  // pairing mode.
  void measureThreeNewReadings() {
    measure(sim::Clock{2023, 11, 12, 7, 5, 12}, 131, 86, 74);
    measure(sim::Clock{2023, 11, 13, 7, 2, 40}, 122, 80, 68);
    measure(sim::Clock{2023, 11, 14, 8, 30, 3}, 128, 82, 70);
    advertiser_.setFlags({});
    advertiser_.setLatestSequenceNumber(1, static_cast<uint16_t>(image_.users[0].lastSequence));
    advertiser_.apply(*monitor_);
  }

  // Pairs the monitor through the pairing screens; the stored record.
  std::optional<vantaline::ConnectedDevice> pairMonitor() {
    std::shared_ptr<vantaline::PairDeviceModel> model;
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == "VBP-200")
        model = entry;
    EXPECT_TRUE(model);
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!model || !navigation)
      return std::nullopt;
    auto screen =
        platform::ui::Storyboard::named("Pairing")->instantiate<vantaline::PairingViewController>(
            "PairingViewController");
    screen->selectedDeviceModel = model;
    navigation->pushViewController(screen, false);
    harness_->settle();
    EXPECT_TRUE(runUntil(
        [] {
          return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
                     appTopScreen()) != nullptr;
        },
        300));
    auto complete =
        std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(appTopScreen());
    if (!complete || !complete->connectedDevice)
      return std::nullopt;
    return complete->connectedDevice;
  }

  // The stored record of the paired device gets automatic transfer.
  static void turnAutoSyncOn(const vantaline::ConnectedDevice& paired) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    auto stored =
        vantaline::ConnectedDevice::activeDevice(paired.deviceLocalName(), true, **database);
    ASSERT_TRUE(stored);
    vantaline::ConnectedDevice device(stored->detachedCopy());
    device.setAutoSync(1);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->add(device, platform::db::UpdatePolicy::all); }));
  }

  static std::shared_ptr<platform::UserDefaults> libraryStore() {
    auto vendor = platform::Device::identifierForVendor();
    return vendor ? platform::UserDefaults::suite(*vendor) : nullptr;
  }

  static size_t lineCount(const platform::RecordingLogSink& log, const std::string& fragment) {
    const auto lines = log.lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  static std::vector<std::string> storedReadings() {
    std::vector<std::string> out;
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return out;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::BloodPressure>()) {
      vantaline::BloodPressure copy(reading);
      out.push_back(std::to_string(copy.systolic()) + "/" + std::to_string(copy.diastolic()) + " " +
                    std::to_string(copy.pulse()));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::JorvelLinkDevice> monitor_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  sim::BloodPressureMonitorImage image_;
  sim::MakerAdvertiser advertiser_{0, kDashboardRoadModel, sim::link::kCompanyIdentifier};
};

// The start after the update: the dashboard's load hands the paired monitor to the communication
// library once and, 3 s later, the automatic transfer brings the monitor's three new readings
// into the user's database. The next start does not hand over again but restarts the transfer.
TEST_F(DashboardRoadTest, TheLoadMigratesTheLibraryOnceAndRestartsAutomaticTransfer) {
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn();
  auto paired = pairMonitor();
  ASSERT_TRUE(paired);
  const std::string serial = paired->serialId();
  ASSERT_FALSE(serial.empty());
  turnAutoSyncOn(*paired);
  const auto before = storedReadings();

  // As after an update from the previous generation: the library does not know the monitor yet,
  // and the monitor holds three new readings.
  auto store = libraryStore();
  ASSERT_TRUE(store);
  store->removeObjectForKey("MBRT_" + serial);
  platform::UserDefaults::standard()->removeObjectForKey("libraryMigrationStatus");
  measureThreeNewReadings();

  log_->clear();
  relaunch();
  EXPECT_EQ(lineCount(*log_, "Initialize with new Communication Library"), 1u);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("libraryMigrationStatus"));
  EXPECT_TRUE(store->objectForKey("MBRT_" + serial).isPresent()) << "the library knows it";
  EXPECT_FALSE(log_->contains("Start auto data transfer"));
  platform::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(2900));
  EXPECT_FALSE(log_->contains("Start auto data transfer"));
  ASSERT_TRUE(runUntil([&] { return log_->contains("Start auto data transfer"); }, 1));
  ASSERT_TRUE(runUntil([&] { return storedReadings().size() >= before.size() + 3; }, 600));
  const auto after = storedReadings();
  for (const char* reading : {"131/86 74", "122/80 68", "128/82 70"})
    EXPECT_NE(std::find(after.begin(), after.end(), reading), after.end()) << reading;

  // Back in the foreground, the blood-pressure tile shows the newest reading.
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  runUntil([] { return false; }, 2);
  EXPECT_TRUE(harness_->isShowingText("128"));
  EXPECT_TRUE(harness_->isShowingText("82"));
  const fs::path gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(gallery);
  EXPECT_TRUE(platform::ui::snapshot(gallery / "Dashboard-AfterTransfer.png"));

  log_->clear();
  relaunch();
  runUntil([] { return false; }, 5);
  EXPECT_FALSE(log_->contains("Initialize with new Communication Library"));
  EXPECT_TRUE(log_->contains("Start auto data transfer"));
}

// The night New York's clocks went from 02:00 to 03:00 the monitor, its clock not yet put
// forward, took a reading at 02:30. The automatic transfer stores it with its neighbours, at
// 03:30 summer time (as far after the change as the monitor showed), and uploads it.
TEST_F(DashboardRoadTest, AReadingTakenInTheHourTheClocksSkippedIsStoredAfterTheChange) {
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn();
  auto paired = pairMonitor();
  ASSERT_TRUE(paired);
  turnAutoSyncOn(*paired);
  const size_t before = storedReadings().size();
  measure(sim::Clock{2023, 3, 12, 1, 50, 0}, 131, 86, 74);
  measure(sim::Clock{2023, 3, 12, 2, 30, 0}, 122, 80, 68);
  measure(sim::Clock{2023, 3, 12, 3, 10, 0}, 128, 82, 70);
  advertiser_.setFlags({});
  advertiser_.setLatestSequenceNumber(1, static_cast<uint16_t>(image_.users[0].lastSequence));
  advertiser_.apply(*monitor_);

  relaunch();
  ASSERT_TRUE(runUntil([&] { return storedReadings().size() >= before + 3; }, 600));
  std::vector<std::string> stored;
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  (*database)->refresh();
  for (const auto& reading : (*database)->objects<vantaline::BloodPressure>()) {
    vantaline::BloodPressure copy(reading);
    if (copy.startDate() < 1678600000000 || copy.startDate() > 1678610000000)
      continue;
    stored.push_back(std::to_string(copy.startDate() / 1000) + " " +
                     std::to_string(copy.systolic()) + "/" + std::to_string(copy.diastolic()));
  }
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"1678603800 131/86", "1678605000 128/82",
                                              "1678606200 122/80"}));
  ASSERT_TRUE(runUntil(
      [&] { return standIn_->records(kDashboardRoadEmail, "/v2/sync/bp").size() >= 3; }, 600));
  std::vector<std::string> uploaded;
  for (const auto& record : standIn_->records(kDashboardRoadEmail, "/v2/sync/bp"))
    uploaded.push_back(record.get("systolic").stringOr("") + "/" +
                       record.get("diastolic").stringOr(""));
  EXPECT_NE(std::find(uploaded.begin(), uploaded.end(), "122/80"), uploaded.end());
}

// A monitor that answers one record read with two bytes too few (address and size echoed as
// asked): the start's automatic transfer fails instead of storing readings made of shifted bytes
// and passing over the last one, and its retry stores every reading the monitor holds, each once,
// as the monitor took it.
TEST_F(DashboardRoadTest, ARecordReadAnsweredShortLosesNoReadingAndStoresNoWrongOne) {
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn();
  auto paired = pairMonitor();
  ASSERT_TRUE(paired);
  turnAutoSyncOn(*paired);
  const auto before = storedReadings();
  // Seven readings more than the three usual ones: the reads after the cut one carry records.
  for (int k = 0; k < 7; ++k)
    measure(sim::Clock{2023, 11, 11, 6 + k, 10, 0}, 140 + k, 90, 60 + k);
  measureThreeNewReadings();
  commands_->cutNextRead(1024, 2);  // user 1's record ring starts at word 1024

  relaunch();
  // The failed transfer is tried again a minute later.
  runUntil([&] { return storedReadings().size() >= before.size() + 11; }, 600);
  runUntil([] { return false; }, 5);

  std::vector<std::string> added = storedReadings();
  for (const auto& reading : before) {
    auto found = std::find(added.begin(), added.end(), reading);
    ASSERT_NE(found, added.end()) << reading;
    added.erase(found);
  }
  // The reading of the pairing day and the ten new ones.
  EXPECT_EQ(added, (std::vector<std::string>{"122/80 68", "126/84 66", "128/82 70", "131/86 74",
                                             "140/90 60", "141/90 61", "142/90 62", "143/90 63",
                                             "144/90 64", "145/90 65", "146/90 66"}));
}

// The start's own automatic transfer seen on the dashboard: while it runs the refresh button is
// disabled and its image turns; at the transfer's end ("dataTransferStopAction") the turn stops,
// every stop asks once for the automatic-transfer scan, every tile reloads (the newest reading
// shows without a return to the foreground) and the upload takes the three new readings to the
// web service.
TEST_F(DashboardRoadTest, TheStartsTransferTurnsTheRefreshThenReloadsAndUploads) {
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn();
  auto paired = pairMonitor();
  ASSERT_TRUE(paired);
  turnAutoSyncOn(*paired);
  measureThreeNewReadings();

  auto& center = platform::NotificationCenter::defaultCenter();
  int scans = 0;
  int stops = 0;
  auto scanToken = center.addObserver("scanDeviceForDataTransferFailed",
                                      [&](const platform::Notification&) { ++scans; });
  auto stopToken =
      center.addObserver("dataTransferStopAction", [&](const platform::Notification&) { ++stops; });
  log_->clear();
  relaunch();
  auto dashboard = [] {
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        vantaline::AppDelegate::current()->window()->rootViewController());
    auto navigation = tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                                 tabs->viewControllers()[0])
                           : nullptr;
    return navigation ? std::dynamic_pointer_cast<vantaline::DashboardViewController>(
                            navigation->viewControllers().front())
                      : nullptr;
  };
  ASSERT_TRUE(dashboard());
  const auto turning = [&]() -> const platform::ui::Layer* {
    auto screen = dashboard();
    auto button = screen ? screen->refreshBarButton() : nullptr;
    if (!button || button->isEnabled())
      return nullptr;
    auto layer = button->imageView()->layer();
    return layer->animationForKey(vantaline::DashboardViewController::dataTransferAnimationKey)
               ? layer.get()
               : nullptr;
  };
  ASSERT_TRUE(runUntil([&] { return turning() != nullptr; }, 600))
      << "the refresh button turns during the automatic transfer";
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(vantaline::ConnectivityManager::shared().isSyncingStatus());

  ASSERT_TRUE(runUntil([&] { return stops > 0; }, 600));
  runUntil([] { return false; }, 5);
  EXPECT_FALSE(turning());
  auto button = dashboard()->refreshBarButton();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(button->imageView()->layer()->animationForKey(
      vantaline::DashboardViewController::dataTransferAnimationKey));
  const size_t stopped = lineCount(
      *log_,
      "DashboardViewcontroller : stopTransferAnimation stopDataTransferNotificationListener IN");
  EXPECT_GE(stopped, 1u);
  EXPECT_EQ(static_cast<size_t>(scans), stopped) << "one scan request per stop";
  EXPECT_TRUE(log_->contains("DashboardViewcontroller : Stop Data Transfer Notification "));

  // No return to the foreground: the reload at the transfer's end shows the newest reading.
  EXPECT_TRUE(harness_->isShowingText("128"));
  EXPECT_TRUE(harness_->isShowingText("82"));
  // The upload that followed holds the three readings.
  std::vector<std::string> uploaded;
  for (const auto& record : standIn_->records(kDashboardRoadEmail, "/v2/sync/bp"))
    uploaded.push_back(record.get("systolic").stringOr("") + "/" +
                       record.get("diastolic").stringOr(""));
  for (const char* reading : {"131/86", "122/80", "128/82"})
    EXPECT_NE(std::find(uploaded.begin(), uploaded.end(), reading), uploaded.end()) << reading;
  center.removeObserver(scanToken);
  center.removeObserver(stopToken);
}

// A user who linked the health store: once the start's automatic transfer has stored the
// monitor's three new readings, each is in the store as a pressure correlation and a heart rate
// of its second, and each reading is marked written there.
TEST_F(DashboardRoadTest, ALinkedHealthStoreGetsTheTransfersReadingsAsCorrelationsAndHeartRates) {
  using platform::health::HealthStore;
  using T = platform::health::SampleTypeIdentifier;
  for (auto type : platform::health::allTypes())
    HealthStore::setAuthorizationStatus(type,
                                        platform::health::AuthorizationStatus::sharingAuthorized);
  platform::UserDefaults::standard()->setBool(true, "authorised");
  useOneUserCatalogue();
  addMonitor();
  launchSignedIn();
  auto paired = pairMonitor();
  ASSERT_TRUE(paired);
  turnAutoSyncOn(*paired);
  const auto before = storedReadings();
  measureThreeNewReadings();
  relaunch();
  ASSERT_TRUE(runUntil([&] { return storedReadings().size() >= before.size() + 3; }, 600));

  // What the store holds: "systolic/diastolic" of each correlation and each heart rate.
  auto inStore = [] {
    std::vector<std::string> correlations, rates;
    int answered = 0;
    auto store = HealthStore::create();
    store->samples(T::bloodPressureCorrelation, platform::Date(0), platform::Date(4e9),
                   [&](auto found, auto) {
                     for (const auto& correlation : found) {
                       std::string systolic, diastolic;
                       for (const auto& member : correlation.objects)
                         (member.type == T::bloodPressureSystolic ? systolic : diastolic) =
                             std::to_string(static_cast<int>(member.value));
                       correlations.push_back(systolic + "/" + diastolic);
                     }
                     ++answered;
                   });
    store->samples(T::heartRate, platform::Date(0), platform::Date(4e9), [&](auto found, auto) {
      for (const auto& rate : found)
        rates.push_back(std::to_string(static_cast<int>(rate.value)));
      ++answered;
    });
    platform::RunLoop::main().runUntil([&] { return answered == 2; }, std::chrono::seconds(10));
    return std::pair{correlations, rates};
  };
  auto has = [](const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  };
  ASSERT_TRUE(runUntil(
      [&] {
        auto [correlations, rates] = inStore();
        return has(correlations, "131/86") && has(correlations, "122/80") &&
               has(correlations, "128/82");
      },
      120))
      << "the transfer's readings in the store";
  runUntil([] { return false; }, 5);
  auto [correlations, rates] = inStore();
  for (const char* rate : {"74", "68", "70"})
    EXPECT_TRUE(has(rates, rate)) << rate;
  EXPECT_EQ(correlations.size(), storedReadings().size()) << "each reading once";
  EXPECT_EQ(rates.size(), storedReadings().size());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  (*database)->refresh();
  for (const auto& reading : (*database)->objects<vantaline::BloodPressure>())
    EXPECT_TRUE(vantaline::BloodPressure(reading).isHealthAppSynced());
}

}  // namespace
}  // namespace apptest
