// The pairing flow through the whole app as `vantaline` starts it: the composition root, the app
// delegate and its window, the web-service stand-in on loopback, the simulated radio with the
// sample monitor (a link device with the VBP-200 memory image) and the virtual clock. No app
// service is installed here. Screens are drawn to build/app/gallery/Pairing-*.png.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "account/LocationManager.h"
#include "account/LocationPermissionViewController.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/CustomUserSelection.h"
#include "devices/pairing/DataSyncResultViewController.h"
#include "devices/pairing/DeviceModelTableViewCell.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingErrorAlertView.h"
#include "devices/pairing/PairingErrorViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingMigratedDevicesViewController.h"
#include "devices/pairing/PairingScanViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingUserSelectionViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/pairing/ScanData.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "legal/ConsentClient.h"
#include "legal/ReadBeforeUseViewController.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureInterfaces.h"
#include "region/FeatureManager.h"
#include "region/OneTrustCredential.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/PersonalDetailsTarget.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/CloudDataManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPageControlView.h"
#include "ui/ImageHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::PairingViewType;

constexpr const char* kEmail = "pairing.road@example.org";
constexpr uint16_t kMonitorModel = 0x0200;
const platform::Data kSerialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                   0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};

class PairingRoadTest : public ::testing::Test {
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

  // A user signed in at the stand-in with a synced profile from `country`, and the app started
  // and settled; the catalogue is read for that country.
  void launchSignedIn(const std::string& country = "US", bool fullOffline = false) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    if (fullOffline)
      profile.setIsFullOffline(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    refreshCatalogue();
  }
  static void refreshCatalogue() {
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

  // The search screen for a new device of the model, in the catalogue of the language set now;
  // nothing when the catalogue has no such model.
  std::shared_ptr<vantaline::PairingViewController> searchForNewDevice(
      const std::string& identifier) {
    refreshCatalogue();
    auto chosen = model(identifier);
    if (!chosen)
      return nullptr;
    return push<vantaline::PairingViewController>("Pairing", "PairingViewController",
                                                  [&](vantaline::PairingViewController& screen) {
                                                    screen.selectedDeviceModel = chosen;
                                                    screen.viewType = PairingViewType::add;
                                                  });
  }

  // The navigation controller the user sees in the app's own window, and its top screen.
  static std::shared_ptr<platform::ui::NavigationController> appNavigation() {
    return ::apptest::appNavigation();
  }
  static std::shared_ptr<platform::ui::ViewController> top() { return ::apptest::appTopScreen(); }
  template <class T>
  static std::shared_ptr<T> topAs() {
    return std::dynamic_pointer_cast<T>(top());
  }
  // The screen pushed on the navigation controller the user sees.
  template <class T>
  std::shared_ptr<T> push(const std::string& storyboard,
                          const std::string& identifier,
                          const std::function<void(T&)>& prepare) {
    auto screen = platform::ui::Storyboard::named(storyboard)->instantiate<T>(identifier);
    EXPECT_TRUE(screen) << identifier;
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!screen || !navigation)
      return screen;
    prepare(*screen);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("Pairing-" + name + ".png");
  }
  static int shownTag() {
    auto alert = shownAlert();
    return alert ? alert->tag() : 0;
  }

  // The sample monitor in pairing mode, two users, user 1 with a birth date.
  void addMonitor() {
    monitor_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        kSerialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex);
    image_.productIndex = platform::Data(productIndex.bytes(), 11);
    image_.users[0].dateOfBirth = sim::Clock{1980, 5, 6};
    sim::BloodPressureImageReading r;
    r.time = sim::Clock{2026, 12, 2, 8, 15, 0};
    r.systolic = 128;
    r.diastolic = 84;
    r.pulse = 66;
    r.sequence = 1;
    image_.users[0].readings.push_back(r);
    image_.users[0].lastSequence = 1;
    image_.users[0].unsent = 1;
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      monitor_->writeMemory(offset, bytes);
    monitor_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("A1");
    advertiser_.setFlags({.pairing = true});
    advertiser_.apply(*monitor_);
    radio_->addDevice(monitor_);
  }

  // A resource folder of the shipped resources whose catalogue is `changeCatalogue` of the
  // shipped one, made the main bundle's.
  void useCatalogue(
      const std::function<void(platform::Array&)>& changeCatalogue,
      const std::function<void(Dictionary&)>& changeRegion = [](Dictionary&) {}) {
    platform::Bundle::setResourceRoot({});
    auto shipped = vantaline::ConnectedDeviceManager::readDeviceModelsList();
    changeCatalogue(shipped);
    const fs::path folder =
        shippedResourcesWithRegion("pairing-road", changeRegion, {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(Value(shipped));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::JorvelLinkDevice> monitor_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  sim::BloodPressureMonitorImage image_;
  sim::MakerAdvertiser advertiser_{0, kMonitorModel, sim::link::kCompanyIdentifier};
};

// The shipped two-user monitor: the user-number scene gets the device's numbers and the screen's
// own manager; nothing is sent to the cloud yet.
TEST_F(PairingRoadTest, ATwoUserMonitorGoesToTheUserNumberSceneWithoutARequest) {
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  auto pairing = push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController", [&](vantaline::PairingViewController& screen) {
        screen.selectedDeviceModel = monitorModel;
        screen.viewType = PairingViewType::add;
      });
  ASSERT_TRUE(runUntil([&] { return log_->contains("Connection State Connected"); }, 300));
  EXPECT_FALSE(pairing->bluetoothAnimationImage->isHidden());
  EXPECT_TRUE(pairing->bluetoothAnimationImage->isAnimating());
  EXPECT_EQ(pairing->cancelPairButton->alpha(), 0);
  EXPECT_TRUE(platform::ui::snapshot(gallery("Connected")));
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_EQ(users->registeredUsersForDevice, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(users->connectivityManager.lock(), pairing->pairingViewModel.connectivityManager);
  EXPECT_TRUE(users->scanData);
  const auto lines = log_->lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("Pairing Started for - VBP-200 Upper Arm Monitor™") !=
                                   std::string::npos;
                          }),
            1)
      << "one start, one line";
  EXPECT_TRUE(log_->contains("Connection State Connected"));
  EXPECT_TRUE(sent("/user-device").empty());
}

// A one-user catalogue entry: the record reaches the cloud with its entries in order, the user is
// fetched again, the device is stored with user 1, and the complete scene tells a first pairing;
// a later pairing of a model the user had is not a first one.
TEST_F(PairingRoadTest, AOneUserMonitorIsSavedToTheCloudAndStored) {
  useCatalogue([](platform::Array& catalogue) {
    platform::Array changed;
    for (const Value& entry : catalogue) {
      Dictionary model = entry.asDictionary() ? *entry.asDictionary() : Dictionary();
      if (model.get("identifier") == Value("VBP-200"))
        model.set("noOfUsers", Value(int64_t{1}));
      changed.push_back(Value(model));
    }
    catalogue = changed;
  });
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  ASSERT_EQ(monitorModel->noOfUsers, 1);
  auto pair = [&] {
    push<vantaline::PairingViewController>("Pairing", "PairingViewController",
                                           [&](vantaline::PairingViewController& screen) {
                                             screen.selectedDeviceModel = monitorModel;
                                           });
    EXPECT_TRUE(runUntil(
        [&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
    return topAs<vantaline::PairingCompleteViewController>();
  };
  auto complete = pair();
  ASSERT_TRUE(complete);
  EXPECT_TRUE(complete->isSuccessfulPairing);
  EXPECT_TRUE(complete->firstTimePair);
  ASSERT_TRUE(complete->connectedDevice);
  EXPECT_EQ(complete->connectedDevice->userNumbers(), std::vector<int64_t>{1});
  EXPECT_EQ(complete->connectedDevice->userNumberInDevice(), 1);
  EXPECT_EQ(complete->connectedDevice->app(), "TDM");

  auto saves = sent("/user-device");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].method, "POST");
  auto body = platform::Json::parse(saves[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  std::vector<std::string> keys;
  for (const auto& [key, value] : *body->asDictionary())
    keys.push_back(key);
  const std::vector<std::string> order = {"deviceLocalName",
                                          "uuid",
                                          "resume",
                                          "macAddress",
                                          "isActive",
                                          "userNumberInDevice",
                                          "name",
                                          "modelName",
                                          "deviceModel",
                                          "deviceSeries",
                                          "app",
                                          "deviceSerialID"};
  for (size_t i = 1; i < order.size(); ++i) {
    auto before = std::find(keys.begin(), keys.end(), order[i - 1]);
    auto after = std::find(keys.begin(), keys.end(), order[i]);
    EXPECT_TRUE(before != keys.end() && after != keys.end() && before < after)
        << order[i - 1] << " before " << order[i];
  }
  EXPECT_EQ(body->asDictionary()->get("app"), Value("TDM"));
  EXPECT_EQ(body->asDictionary()->get("deviceType"), Value("ios"));
  EXPECT_EQ(keys.back(), "deviceType");
  bool userFetchedAfter = false;
  bool seenSave = false;
  for (const auto& entry : standIn_->journal()) {
    seenSave = seenSave || entry.path == "/user-device";
    userFetchedAfter =
        userFetchedAfter || (seenSave && entry.method == "GET" && entry.path == "/user");
  }
  EXPECT_TRUE(userFetchedAfter);

  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  auto stored =
      ConnectedDevice::activeDevice(complete->connectedDevice->deviceLocalName(), true, **database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->userNumbers(), std::vector<int64_t>{1});
  EXPECT_TRUE(platform::ui::snapshot(gallery("Complete")));

  // The user had this model: the next pairing of it is not a first one.
  auto copy = ConnectedDevice(stored->detachedCopy());
  ASSERT_TRUE((*database)->write([&] {
    copy.setIsActive(0);
    (*database)->add(copy, platform::db::UpdatePolicy::all);
  }));
  auto again = pair();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isSuccessfulPairing);
  EXPECT_FALSE(again->firstTimePair);
}

// No monitor nearby: the first time-out offers to search again (tag 100), the second opens the
// error scene; the count is not reset, so a third offers again;
// the stop code changes nothing; an authorisation code opens its screen; an unknown code ends on
// the complete scene as a failure.
TEST_F(PairingRoadTest, FailuresOfTheSearchFollowTheDecisionTable) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  auto pairing = push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil([] { return shownTag() == 100; }, 120));
  EXPECT_EQ(alertMessage(), vantaline::localized("pairing_device_not_found"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("pairing_search_again")));
  EXPECT_TRUE(log_->contains("Restart Pairing - VBP-200 Upper Arm Monitor™"));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingErrorViewController>() != nullptr; }, 120));
  EXPECT_EQ(topAs<vantaline::PairingErrorViewController>()->selectedDeviceModel, monitorModel);
  EXPECT_EQ(pairing->pairErrorRetryCount, 0);
  appNavigation()->popViewController(false);
  app().settle();
  platform::ui::MessagePresenter::shared().hideAll();

  auto report = [&](std::optional<int64_t> code) {
    platform::ui::MessagePresenter::shared().hideAll();
    pairing->onPairingFailure(code ? velmo::ErrorInfo::make(*code) : nullptr);
    app().settle();
  };
  report(0x0000000200000011);
  EXPECT_EQ(shownTag(), 100) << "the count went back to 0";
  report(0x000000020000000e);
  EXPECT_FALSE(shownAlert()) << "a stop on request changes nothing";
  EXPECT_EQ(top(), pairing);

  report(0x000000020000000a);
  ASSERT_TRUE(topAs<vantaline::PairingAuthorizationErrorViewController>());
  appNavigation()->popViewController(false);
  app().settle();

  report(0x0000000200000099);
  auto failed = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->isSuccessfulPairing);
  EXPECT_FALSE(failed->connectedDevice);
}

// The cloud's refusal of a paired device: "success" false or the text "true" is the registration
// error (tag 101) with the service's message, and nothing is stored; OK leaves the screen. A user
// who keeps no data in the cloud stores the device without a request.
TEST_F(PairingRoadTest, OnlyABooleanSuccessOfTheCloudStoresThePairedDevice) {
  struct Case {
    std::string name;
    std::string body;
  };
  const std::vector<Case> refusals = {
      {"false", R"({"success": false, "errorCode": "PROCESSING_ERROR"})"},
      {"text", R"({"success": "true"})"},
  };
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  monitorModel->noOfUsers = 1;
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = "nodarvix_00000200a1";
  scan->bdAdress = "PERIPHERAL-R";
  const Dictionary result{{"scanData", Value(std::static_pointer_cast<platform::Object>(scan))},
                          {"deviceSerialID", Value("SER-R")}};
  auto stored = [&] {
    auto database = platform::db::Database::open();
    return database && *database &&
           ConnectedDevice::device(scan->localName, true, **database).has_value();
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    standIn_->addFault("/user-device", sim::WebServiceStandIn::Fault::withBody(c.body));
    auto pairing = push<vantaline::PairingViewController>(
        "Pairing", "PairingViewController", [&](vantaline::PairingViewController& screen) {
          screen.selectedDeviceModel = monitorModel;
        });
    log_->clear();
    pairing->onPairingSuccess(result);
    ASSERT_TRUE(runUntil([] { return shownTag() == 101; }, 30));
    EXPECT_TRUE(log_->contains("Save device to cloud Error "));
    EXPECT_TRUE(log_->contains("Device Registration Error"));
    EXPECT_FALSE(stored());
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
    EXPECT_NE(top(), pairing) << "OK leaves the screen";
    standIn_->clearFaults();
  }

  // Full offline: stored at once, no request.
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  auto offline = vantaline::UserProfile(profile->detachedCopy());
  offline.setIsFullOffline(true);
  storeRecord(offline);
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  const size_t before = sent("/user-device").size();
  auto pairing = push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  log_->clear();
  pairing->onPairingSuccess(result);
  runUntil([] { return false; }, 5);
  EXPECT_EQ(sent("/user-device").size(), before);
  EXPECT_FALSE(log_->contains("Save device to cloud"));
  EXPECT_TRUE(stored());
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete);
  EXPECT_TRUE(complete->isSuccessfulPairing);
}

// A catalogue of two monitors named M-100 and M-99, one model without a row of its own, one
// legacy model, the combined ECG monitor and scales, supported in North America (with ECG) and
// in Europe (without).
Value catalogueEntry(const std::string& name,
                     const std::string& identifier,
                     const std::string& group,
                     const std::string& included,
                     int64_t category,
                     bool primary,
                     bool legacy) {
  return Value(Dictionary{{"name", Value(name)},
                          {"displayName", Value(name + " Monitor")},
                          {"identifier", Value(identifier)},
                          {"deviceGroupIDKey", Value(group)},
                          {"deviceGroupIncludedGroupIDKey", Value(included)},
                          {"category", Value(category)},
                          {"isPrimary", Value(primary)},
                          {"isLegacy", Value(legacy)},
                          {"image", Value(std::string("VBP200Device"))},
                          {"repairMessage", Value(std::string("device_already_paired_message"))}});
}

const std::vector<std::pair<std::string, std::string>> kSelectionGroups = {
    {"0", "512"}, {"0", "144"}, {"0", "400"}, {"0", "600"},
    {"0", "337"}, {"1", "272"}, {"1", "520"}};

void setSupported(Dictionary& configuration, bool ecg) {
  platform::Array supported;
  for (const auto& [group, included] : kSelectionGroups)
    supported.push_back(Value(platform::Array{Value(group), Value(included)}));
  Dictionary devices = configuration.get("DEVICES_CONFIGURATION").asDictionary()
                           ? *configuration.get("DEVICES_CONFIGURATION").asDictionary()
                           : Dictionary();
  devices.set("SUPPORTED_DEVICES", Value(supported));
  devices.set("EKG_AVAILABILITY", Value(ecg));
  configuration.set("DEVICES_CONFIGURATION", Value(devices));
}

// Europe's region file of the resources in use with the same devices and no ECG.
void useEuropeWithoutECG() {
  const fs::path europe = platform::Bundle::main().resourcePath() / "EUDefaultConfiguration.json";
  auto text = platform::files::readText(fs::canonical(europe));
  ASSERT_TRUE(text);
  auto parsed = platform::Json::parse(*text);
  ASSERT_TRUE(parsed && parsed->asDictionary());
  Dictionary configuration = *parsed->asDictionary();
  setSupported(configuration, false);
  fs::remove(europe);
  ASSERT_TRUE(platform::files::writeTextAtomically(
      europe, *platform::Json::serialize(Value(configuration))));
}

std::vector<std::string> rowNames(
    const std::vector<std::shared_ptr<vantaline::PairDeviceModel>>& rows) {
  std::vector<std::string> names;
  for (const auto& row : rows)
    names.push_back(row->isPrimary && !row->isLegacy ? row->name
                    : row->isLegacy                  ? "<legacy>"
                                                     : "<all>");
  return names;
}

// Rows, routes, refusals, the skip after sign-in and the titles after a language switch.
TEST_F(PairingRoadTest, TheDeviceSelectionOrdersRoutesAndRefuses) {
  useCatalogue(
      [](platform::Array& catalogue) {
        catalogue = {catalogueEntry("M-100", "B-5", "0", "512", 0, true, false),
                     catalogueEntry("M-99", "B-6", "0", "144", 0, true, false),
                     catalogueEntry("Other-1", "O-1", "0", "400", 0, false, false),
                     catalogueEntry("Old-1", "L-1", "0", "600", 0, false, true),
                     catalogueEntry("D-337", "D-337", "0", "337", 0, true, false),
                     catalogueEntry("S-1", "S-1", "1", "272", 1, true, false),
                     catalogueEntry("S-2", "S-2", "1", "520", 1, true, false)};
      },
      [](Dictionary& configuration) { setSupported(configuration, true); });
  useEuropeWithoutECG();
  launchSignedIn();
  using Selection = vantaline::PairingDeviceSelectionViewController;
  // The two scales share one "Weight scale" row, which leads to the choice of scale.
  EXPECT_EQ(rowNames(Selection::buildRows()),
            (std::vector<std::string>{"<all>", "M-99", "M-100", "D-337", "S-1", "<legacy>"}));

  auto selection = push<Selection>(
      "Pairing", "PairingDeviceSelectionViewController",
      [](Selection& screen) { screen.viewType = vantaline::PairingFromView::SignIn; });
  ASSERT_EQ(selection->deviceModels.size(), 6u);
  // Every row the user sees reads differently.
  {
    std::set<std::string> shown;
    for (int row = 0; row < 6; ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::DeviceModelTableViewCell>(
          selection->cellForRowAt(*selection->deviceListTableView, {0, row}));
      ASSERT_TRUE(cell);
      EXPECT_TRUE(shown.insert(cell->deviceName->text()).second) << cell->deviceName->text();
    }
  }
  auto scaleCell = std::dynamic_pointer_cast<vantaline::DeviceModelTableViewCell>(
      selection->cellForRowAt(*selection->deviceListTableView, {0, 4}));
  ASSERT_TRUE(scaleCell);
  EXPECT_EQ(scaleCell->deviceName->text(),
            vantaline::localized("device_connected_weight_scale_title"));
  EXPECT_TRUE(selection->startPairingButton->isHidden());
  // Before a choice the list reaches the bottom of the screen, so its last row is not cut by
  // an edge with blank room below; after one it ends above the pairing button, the chosen row
  // in sight.
  {
    auto& list = *selection->deviceListTableView;
    const auto& view = *selection->view();
    EXPECT_EQ(list.frame().maxY(), view.bounds().size.height - view.safeAreaInsets().bottom);
    const int last = int(selection->deviceModels.size()) - 1;
    selection->didSelectRowAt(list, {0, last});
    app().settle();
    EXPECT_LE(list.frame().maxY(), selection->startPairingButton->frame().minY());
    const auto row = list.rectForRow({0, last});
    EXPECT_GE(row.minY(), list.contentOffset().y);
    EXPECT_LE(row.maxY(), list.contentOffset().y + list.bounds().size.height);
  }

  auto choose = [&](int row) {
    selection->didSelectRowAt(*selection->deviceListTableView, {0, row});
    app().settle();
    selection->startPairingButtonClicked();
    app().settle();
    return top();
  };
  struct Route {
    int row;
    std::string screen;
  };
  for (const Route& route :
       std::vector<Route>{{1, "PairingIntroViewController"},
                          {4, "WeightScalePairingSelectionViewController"},
                          {0, "OtherDevicesPairingInstructionViewController"},
                          {5, "LegacyDevicesPairingInstructionViewController"}}) {
    SCOPED_TRACE(route.screen);
    auto shown = choose(route.row);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->storyboardIdentifier(), route.screen);
    EXPECT_FALSE(selection->startPairingButton->isHidden());
    EXPECT_EQ(selection->startPairingButton->currentTitle(),
              vantaline::localized("def_next_pairing"));
    if (auto intro = std::dynamic_pointer_cast<vantaline::PairingIntroViewController>(shown)) {
      EXPECT_EQ(intro->selectedDeviceModel->name, "M-99");
      EXPECT_EQ(intro->viewType, PairingViewType::add);
    }
    // The steps' last line names the button the screen shows, in every language the app has.
    if (auto steps =
            std::dynamic_pointer_cast<vantaline::OtherDevicesPairingInstructionViewController>(
                shown)) {
      ASSERT_FALSE(steps->instruction.empty());
      EXPECT_NE(steps->instruction.back().find(steps->nextButton->currentTitle()),
                std::string::npos)
          << steps->instruction.back();
      for (const char* language : {"de-DE", "ja", "ar"}) {
        SCOPED_TRACE(language);
        vantaline::RegionSettingsManager::shared().setAppLanguage(language);
        const std::string last = vantaline::localized("device_pairing_instruction_three");
        EXPECT_NE(last.find(vantaline::localized("def_next_begin_pairing")), std::string::npos)
            << last;
      }
      vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
  selection->didSelectRowAt(*selection->deviceListTableView, {0, 1});
  app().settle();
  EXPECT_TRUE(platform::ui::snapshot(gallery("DeviceSelection")));

  // Refusals: a running transfer, then a telehealth device of this app.
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  EXPECT_EQ(choose(1), selection);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_readings_transfer_wait"));
  platform::ui::MessagePresenter::shared().hideAll();
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  ConnectedDevice telehealth;
  telehealth.setDeviceLocalName("nodarvix_00000300t1");
  telehealth.setUuid("UUID-T");
  telehealth.setApp("TDM");
  telehealth.setIsActive(1);
  telehealth.setIsTeleHealth(true);
  storeRecord(telehealth);
  EXPECT_EQ(choose(1), selection);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_remove_paired_telehealth_pairing_message"));
  platform::ui::MessagePresenter::shared().hideAll();

  // A language switch re-reads the button titles.
  const std::string english = vantaline::localized("def_next_pairing");
  vantaline::RegionSettingsManager::shared().setAppLanguage("de-DE");
  vantaline::refreshPairingButtonTitles();
  selection->didSelectRowAt(*selection->deviceListTableView, {0, 1});
  EXPECT_EQ(selection->startPairingButton->currentTitle(),
            vantaline::localized("def_next_pairing"));
  EXPECT_NE(selection->startPairingButton->currentTitle(), english);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  vantaline::refreshPairingButtonTitles();

  // Skip after sign-in asks first; OK records the skip and makes the dashboard the root.
  selection->skipButtonAction();
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("skip_device_pairing_dialog_message"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok"), 2.0));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("deviceSelectionSkipStatus"));
  auto delegate = vantaline::AppDelegate::current();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      delegate->window()->rootViewController()));
}

// Europe, rows by identifier: a user who keeps data in the cloud sees the second row last; a
// full-offline user does not; without ECG in the region the combined monitor is gone.
// After sign-in and from the migration the device selection makes the user's default reminders
// when none are stored; from the profile it does not.
// Under right-to-left a device row reads from the right: the picture at the right, the name
// left of it and against it, Arabic and English names alike, so that the names form one column.
TEST_F(PairingRoadTest, InArabicTheDeviceRowsLeadWithThePictureAndTheirNamesLineUp) {
  launchSignedIn();
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  refreshCatalogue();
  using Selection = vantaline::PairingDeviceSelectionViewController;
  auto selection = push<Selection>(
      "Pairing", "PairingDeviceSelectionViewController",
      [](Selection& screen) { screen.viewType = vantaline::PairingFromView::SignIn; });
  ASSERT_TRUE(selection);
  bool sawLatin = false, sawArabic = false;
  std::optional<double> column;
  for (const auto& shown : selection->deviceListTableView->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<vantaline::DeviceModelTableViewCell>(shown);
    if (!cell)
      continue;
    const std::string& name = cell->deviceName->text();
    SCOPED_TRACE(name);
    (static_cast<unsigned char>(name[0]) < 0x80 ? sawLatin : sawArabic) = true;
    const auto content = cell->contentView()->bounds();
    const auto picture = cell->deviceImageView->frame();
    const auto label = cell->deviceName->frame();
    EXPECT_NEAR(picture.maxX(), content.maxX() - 20, 0.5) << "the picture leads at the right";
    EXPECT_LE(label.maxX(), picture.minX());
    platform::graphics::RecordingContext ink({label.width(), label.height()});
    cell->deviceName->draw(ink, cell->deviceName->bounds());
    const auto texts = ink.operations(platform::graphics::OperationKind::drawText);
    ASSERT_EQ(texts.size(), 1u);
    const double textEnd = label.minX() + texts[0].bounds.maxX();
    if (!column)
      column = textEnd;
    EXPECT_NEAR(textEnd, *column, 1) << "every name ends on one column";
  }
  EXPECT_TRUE(sawLatin);
  EXPECT_TRUE(sawArabic);
  EXPECT_TRUE(platform::ui::snapshot(gallery("DeviceSelection-ar")));
}

// On a phone in Arabic the search screen's two instructions, long with the model's Latin name,
// read whole, one under the other, above the cancel button.
TEST_F(PairingRoadTest, InArabicTheSearchInstructionsReadWholeAboveTheButton) {
  launchSignedIn();
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto pairing = searchForNewDevice("VBP-200");
  ASSERT_TRUE(pairing);
  app().settle();
  auto inWindow = [](const platform::ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
  const auto description = inWindow(*pairing->descriptionLabel);
  const auto tip = inWindow(*pairing->tipLabel);
  const auto button = inWindow(*pairing->cancelPairButton);
  ASSERT_FALSE(pairing->tipLabel->text().empty());
  EXPECT_FALSE(pairing->descriptionLabel->textIsCut());
  EXPECT_FALSE(pairing->tipLabel->textIsCut());
  EXPECT_LE(description.maxY(), tip.minY());
  EXPECT_LE(tip.maxY(), button.minY()) << "the tip's last line stands above the button";
  EXPECT_TRUE(platform::ui::snapshot(gallery("Searching-ar")));
}

// The search screen names the model once in its heading and once in the steps under the
// picture, in every language: a long model name read four times crowds out what to do.
TEST_F(PairingRoadTest, TheSearchScreenNamesTheModelOnceInTheHeadingAndOnceInTheSteps) {
  launchSignedIn();
  const auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  };
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    SCOPED_TRACE(language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto pairing = searchForNewDevice("VBP-200");
    ASSERT_TRUE(pairing);
    EXPECT_EQ(count(pairing->titleLabel->text(), "VBP-200"), 1u) << pairing->titleLabel->text();
    EXPECT_EQ(
        count(pairing->descriptionLabel->text() + "\n" + pairing->tipLabel->text(), "VBP-200"), 1u)
        << pairing->descriptionLabel->text() << " / " << pairing->tipLabel->text();
    EXPECT_FALSE(pairing->tipLabel->text().empty());
    if (std::string(language) == "en-US") {
      EXPECT_TRUE(platform::ui::snapshot(gallery("Searching")));
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// Models of one line carry the line's name alike: where one "Body Composition Scale" has the
// trade mark sign, every other does too, so a list of the line's models reads consistently.
TEST_F(PairingRoadTest, ModelsOfOneLineWriteTheTradeMarkAlike) {
  launchSignedIn();
  const std::string mark = "\u2122";
  std::map<std::string, std::set<std::string>> marked, plain;  // line name -> display names
  for (const auto& value : vantaline::ConnectedDeviceManager::readDeviceModelsList()) {
    const auto* entry = value.asDictionary();
    ASSERT_TRUE(entry);
    std::string name = entry->get("displayName").stringOr("");
    const auto space = name.find(' ');
    if (space == std::string::npos)
      continue;
    std::string line = name.substr(space + 1);
    const bool hasMark = line.find(mark) != std::string::npos;
    for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark))
      line.erase(at, mark.size());
    (hasMark ? marked : plain)[line].insert(name);
  }
  EXPECT_TRUE(marked.count("Body Composition Scale")) << "the catalogue has marked lines";
  for (const auto& [line, names] : marked)
    EXPECT_FALSE(plain.count(line)) << line << ": " << ::testing::PrintToString(names)
                                    << " against " << ::testing::PrintToString(plain[line]);
}

TEST_F(PairingRoadTest, TheDeviceListsAfterSignInMakeTheDefaultReminders) {
  launchSignedIn();
  auto reminders = [] {
    auto database = platform::db::Database::open();
    return database ? (*database)->objects<vantaline::UserReminder>().count() : size_t{0};
  };
  using Selection = vantaline::PairingDeviceSelectionViewController;
  using vantaline::PairingFromView;
  for (PairingFromView from :
       {PairingFromView::Profile, PairingFromView::SignIn, PairingFromView::Migration}) {
    SCOPED_TRACE(static_cast<int>(from));
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserReminder>()); }));
    auto selection = push<Selection>("Pairing", "PairingDeviceSelectionViewController",
                                     [from](Selection& screen) { screen.viewType = from; });
    ASSERT_TRUE(selection);
    if (from == PairingFromView::Profile)
      EXPECT_EQ(reminders(), 0u);
    else
      EXPECT_GT(reminders(), 0u);
  }
  // The list of the devices linked by the older apps makes them only in the migration.
  using Migrated = vantaline::PairingMigratedDevicesViewController;
  for (PairingFromView from :
       {PairingFromView::Profile, PairingFromView::SignIn, PairingFromView::Migration}) {
    SCOPED_TRACE("migrated devices " + std::to_string(static_cast<int>(from)));
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserReminder>()); }));
    auto migrated = push<Migrated>("Pairing", "PairingMigratedDevicesViewController",
                                   [from](Migrated& screen) { screen.viewType = from; });
    ASSERT_TRUE(migrated);
    EXPECT_EQ(reminders() > 0u, from == PairingFromView::Migration);
  }
}

TEST_F(PairingRoadTest, EuropeanRowsMoveTheSecondRowOnlyForCloudUsers) {
  useCatalogue(
      [](platform::Array& catalogue) {
        catalogue = {catalogueEntry("M-100", "B-5", "0", "512", 0, true, false),
                     catalogueEntry("M-99", "B-6", "0", "144", 0, true, false),
                     catalogueEntry("Other-1", "O-1", "0", "400", 0, false, false),
                     catalogueEntry("Old-1", "L-1", "0", "600", 0, false, true),
                     catalogueEntry("D-337", "D-337", "0", "337", 0, true, false),
                     catalogueEntry("S-1", "S-1", "1", "272", 1, true, false)};
      },
      [](Dictionary& configuration) { setSupported(configuration, true); });
  useEuropeWithoutECG();
  launchSignedIn("DE");
  using Selection = vantaline::PairingDeviceSelectionViewController;
  EXPECT_EQ(rowNames(Selection::buildRows()),
            (std::vector<std::string>{"<all>", "M-99", "S-1", "<legacy>", "M-100"}));
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  auto offline = vantaline::UserProfile(profile->detachedCopy());
  offline.setIsFullOffline(true);
  storeRecord(offline);
  EXPECT_EQ(rowNames(Selection::buildRows()),
            (std::vector<std::string>{"<all>", "M-100", "M-99", "S-1", "<legacy>"}));
}

// The intro's next button: Bluetooth off (tag 106), not authorised (tag 51, the app's name put
// in), a running transfer, no network, else the pairing screen; then Skip or Cancel by view type.
TEST_F(PairingRoadTest, TheIntroChecksBluetoothTransferAndNetworkThenLeavesByViewType) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  using Intro = vantaline::PairingIntroViewController;
  using platform::bluetooth::ManagerState;
  auto intro = push<Intro>("Pairing", "PairingIntroViewController",
                           [&](Intro& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(intro);
  auto skipItem = intro->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(skipItem);
  EXPECT_EQ(skipItem->title, vantaline::localized("def_skip"));

  const auto codes = vantaline::CloudDataManager::loadErrorCodes();
  struct Case {
    std::string name;
    std::function<void()> arrange;
    int tag;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {"off", [&] { radio_->setState(ManagerState::PoweredOff); }, 106,
       vantaline::localized("bluetooth_off_message")},
      {"unauthorised",
       [&] {
         radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::Denied);
         radio_->setState(ManagerState::Unauthorized);
       },
       51, std::nullopt},
      {"transfer", [&] { vantaline::ConnectivityManager::shared().setIsSyncingStatus(true); }, 0,
       vantaline::localized("def_readings_transfer_wait")},
      {"offline", [&] { setOnline(false); }, 0,
       vantaline::localized(codes.at("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    runUntil([] { return false; }, 2);
    intro->startPairingButtonPressed();
    app().settle();
    EXPECT_EQ(top(), intro);
    EXPECT_EQ(shownTag(), c.tag);
    if (c.message)
      EXPECT_EQ(alertMessage(), c.message);
    else
      EXPECT_NE(alertMessage().value_or("").find("Tandry"), std::string::npos);
    platform::ui::MessagePresenter::shared().hideAll();
    radio_->setAuthorization(platform::bluetooth::ManagerAuthorization::AllowedAlways);
    radio_->setState(ManagerState::PoweredOn);
    vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
    setOnline(true);
  }
  runUntil([] { return false; }, 2);
  intro->startPairingButtonPressed();
  app().settle();
  auto pairing = topAs<vantaline::PairingViewController>();
  ASSERT_TRUE(pairing);
  EXPECT_EQ(pairing->selectedDeviceModel, monitorModel);
  EXPECT_EQ(pairing->viewType, PairingViewType::add);
  appNavigation()->popViewController(false);
  app().settle();

  // Skip or Cancel by view type.
  auto defaults = platform::UserDefaults::standard();
  struct Leave {
    PairingViewType type;
    bool presented;
    bool dashboard;
    bool flag;
  };
  for (const Leave& leave : std::vector<Leave>{{PairingViewType::edit, true, false, false},
                                               {PairingViewType::ekgAdd, true, false, false},
                                               {PairingViewType::migrateTDUser, false, true, true},
                                               {PairingViewType::halvernAdd, false, true, true},
                                               {PairingViewType::add, false, true, false}}) {
    SCOPED_TRACE(static_cast<int>(leave.type));
    defaults->removeObjectForKey("isPairFlowToDashboard");
    auto screen = platform::ui::Storyboard::named("Pairing")->instantiate<Intro>(
        "PairingIntroViewController");
    screen->selectedDeviceModel = monitorModel;
    screen->viewType = leave.type;
    auto host = top();
    std::shared_ptr<platform::ui::NavigationController> flow;
    if (leave.presented) {
      flow = vantaline::BaseNavigationController::make(screen);
      host->present(flow, false);
    } else {
      appNavigation()->pushViewController(screen, false);
    }
    app().settle();
    if (leave.presented) {
      ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
      EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title,
                vantaline::localized("def_cancel"));
    }
    screen->skipButtonAction();
    runUntil([] { return false; }, 2);
    if (leave.presented) {
      EXPECT_FALSE(host->presentedViewController());
    }
    auto root = vantaline::AppDelegate::current()->window()->rootViewController();
    EXPECT_EQ(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root) != nullptr,
              leave.dashboard);
    // A new dashboard's load takes the flag.
    EXPECT_EQ(defaults->boolForKey("isPairFlowToDashboard"), leave.flag && !leave.dashboard);
  }
}

std::shared_ptr<vantaline::ScanData> found(const std::string& localName,
                                           const std::string& peripheral) {
  auto data = std::make_shared<vantaline::ScanData>();
  data->localName = localName;
  data->bdAdress = peripheral;
  return data;
}

// The scan list: two supported monitors and an unknown one give two cells; only an unknown one
// gives one unsupported alert 10.0 s later, after which failures are muted; the pulse-wave
// monitor asks for the consent (Back there leaves the scan screen too); a device whose parameters
// cannot be set ends as a failed pairing.
TEST_F(PairingRoadTest, TheScanListsSupportedDevicesAndAsksForTheConsent) {
  useCatalogue(
      [](platform::Array&) {},
      [](Dictionary& configuration) { configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true)); });
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  using Scan = vantaline::PairingScanViewController;
  auto pushScan = [&] {
    return push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                      [&](Scan& screen) { screen.selectedDeviceModel = monitorModel; });
  };
  const auto sample = found("nodarvix_00000200a1", "P-512");
  const auto pulseWave = found("nodarvix_00000090a1", "P-144");
  const auto unknown = found("nodarvix_0000ffffa1", "P-X");

  auto scan = pushScan();
  ASSERT_TRUE(scan);
  EXPECT_TRUE(log_->contains("Internet Connectivity Present - true"));
  scan->onScanResult(std::vector<std::shared_ptr<vantaline::ScanData>>{sample, pulseWave, unknown});
  app().settle();
  EXPECT_EQ(scan->viewModel.scannedDeviceList.size(), 2u);
  EXPECT_EQ(scan->scannedDevicesCollectionView->numberOfItemsInSection(0), 2);
  EXPECT_EQ(scan->scanHeadingLabel->text(),
            vantaline::localized("multiple_device_available_to_pair"));
  EXPECT_FALSE(scan->deviceListView->isHidden());
  EXPECT_TRUE(platform::ui::snapshot(gallery("ScanList")));

  // The pulse-wave monitor: the consent screen; Back leaves the scan screen as well.
  scan->didSelectItemAt(*scan->scannedDevicesCollectionView, {0, 1});
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PPWConsentViewController>() != nullptr; }, 10));
  runUntil([] { return false; }, 1);
  EXPECT_TRUE(platform::ui::snapshot(gallery("Consent")));
  auto consent = topAs<vantaline::PPWConsentViewController>();
  consent->backAction();
  app().settle();
  EXPECT_NE(top(), consent);
  EXPECT_NE(top(), scan);

  // Only an unknown device: one alert (tag 104) after 10.0 s, later failures muted.
  scan = pushScan();
  scan->onScanResult(std::vector<std::shared_ptr<vantaline::ScanData>>{unknown});
  runUntil([] { return false; }, 9);
  EXPECT_FALSE(shownAlert());
  runUntil([] { return shownTag() == 104; }, 2);
  EXPECT_EQ(shownTag(), 104);
  EXPECT_EQ(alertMessage(), vantaline::localized("unsupported_device_alert_message"));
  platform::ui::MessagePresenter::shared().hideAll();
  scan->onPairingFailure(velmo::ErrorInfo::make(0x0000000200000011));
  app().settle();
  EXPECT_FALSE(shownAlert());
  appNavigation()->popViewController(false);
  app().settle();

  // A device whose parameters cannot be set: a failed pairing, not a stuck screen.
  scan = pushScan();
  scan->onScanResult(std::vector<std::shared_ptr<vantaline::ScanData>>{sample});
  app().settle();
  EXPECT_EQ(scan->scanHeadingLabel->text(), vantaline::localized("legacy_multiple_devices"));
  scan->didSelectItemAt(*scan->scannedDevicesCollectionView, {0, 0});
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 10));
  EXPECT_FALSE(topAs<vantaline::PairingCompleteViewController>()->isSuccessfulPairing);
}

// On a tablet in landscape, five devices in a 1024-point list: four columns, two rows, side
// insets of 101.
TEST(PairingScanLayoutTest, TabletInsetsCentreTheColumns) {
  platform::ui::AppHarness harness("tablet");
  harness.rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  vantaline::registerApplicationClassesAndRecords();
  vantaline::PairingScanViewController screen;
  screen.viewModel.scannedDeviceList.resize(5);
  const auto insets = screen.sectionInsets(1024, 700);
  EXPECT_DOUBLE_EQ(insets.left, 101);
  EXPECT_DOUBLE_EQ(insets.right, 101);
  EXPECT_DOUBLE_EQ(insets.top, (700 - 520) / 2.0);
  EXPECT_DOUBLE_EQ(insets.bottom, 0);
  harness.rotate(platform::ui::InterfaceOrientation::portrait);
  EXPECT_DOUBLE_EQ(screen.sectionInsets(700, 400).top, 0) << "three rows do not fit";
}

// The consent screen: proceed follows the box; where the consent platform is in use and cannot
// save, the user is told and stays; otherwise proceeding hands the device back to the scan
// screen, which pairs it.
TEST_F(PairingRoadTest, TheConsentProceedsOnlyWithTheBoxTickedAndASavedConsent) {
  useCatalogue(
      [](platform::Array&) {},
      [](Dictionary& configuration) { configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true)); });
  launchSignedIn();
  using Scan = vantaline::PairingScanViewController;
  auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                         [&](Scan& screen) { screen.selectedDeviceModel = model("VBP-200"); });
  scan->onScanResult(
      std::vector<std::shared_ptr<vantaline::ScanData>>{found("nodarvix_00000090a1", "P-144")});
  app().settle();
  scan->didSelectItemAt(*scan->scannedDevicesCollectionView, {0, 0});
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PPWConsentViewController>() != nullptr; }, 10));
  auto consent = topAs<vantaline::PPWConsentViewController>();
  runUntil([] { return false; }, 1);
  // The box's text links to the directions it asks the user to have read: a tap on the link
  // opens them over the screen.
  auto& label = consent->consentTitleLebel;
  EXPECT_EQ(label->text(), "I have read the directions before use.");
  std::string linked;
  const auto shownText = label->attributedText();
  for (const auto& run : shownText.runs())
    if (run.attributes.underline &&
        run.attributes.foregroundColor == platform::graphics::Color::fromHex("#0168B5"))
      linked += run.text;
  EXPECT_EQ(linked, "directions before use");
  const size_t linkStart = label->text().find("directions");
  std::optional<platform::ui::Point> onLink;
  for (double x = 1; x < label->bounds().size.width && !onLink; x += 2)
    for (double y = 1; y < label->bounds().size.height && !onLink; y += 2)
      if (auto at = label->characterIndexAt({x, y});
          at && *at >= linkStart + 2 && *at < linkStart + 10)
        onLink = platform::ui::Point{x, y};
  ASSERT_TRUE(onLink) << "the link is drawn in the label";
  ASSERT_TRUE(app().tapAt(label, *onLink));
  runUntil([] { return false; }, 1);
  auto directions = topAs<vantaline::ReadBeforeUseViewController>();
  ASSERT_TRUE(directions) << (top() ? top()->className() : std::string("no screen"));
  EXPECT_FALSE(directions->titleLabel->text().empty());
  // The cross closes them; a finger finds it.
  EXPECT_GE(directions->crossButton->frame().size.width, 44);
  EXPECT_GE(directions->crossButton->frame().size.height, 44);
  ASSERT_TRUE(app().tap(directions->crossButton));
  runUntil([] { return false; }, 1);
  EXPECT_EQ(top(), consent);
  ASSERT_FALSE(consent->proceedButton->isHidden());
  EXPECT_FALSE(consent->proceedButton->isEnabled());
  EXPECT_DOUBLE_EQ(consent->proceedButton->backgroundColor()->alpha, 0.4);
  consent->consentCheckBox->setChecked(true);
  EXPECT_TRUE(consent->proceedButton->isEnabled());
  EXPECT_DOUBLE_EQ(consent->proceedButton->backgroundColor()->alpha, 1.0);

  auto feature = vantaline::FeatureManager::shared().feature<vantaline::PPWConsentAccepted>();
  ASSERT_TRUE(feature);
  auto ppw = std::dynamic_pointer_cast<vantaline::PPWConsentAccepted>(feature);
  ppw->ppwConsentRequired = true;
  ppw->isOneTrustRegionEnabled = true;
  ppw->isOneTrustEnabledFromCloud = true;
  consent->proceedButtonEvent();
  runUntil([] { return false; }, 1);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_EQ(top(), consent);
  platform::ui::MessagePresenter::shared().hideAll();

  ppw->isOneTrustRegionEnabled = false;
  consent->proceedButtonEvent();
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 10));
  EXPECT_EQ(scan->connectionMode, vantaline::PairMode::connect) << "the scan screen paired it";
}

// The two-user monitor with both numbers taken: choosing one asks whether to use it all the same,
// and Yes resumes the connection with it.
TEST_F(PairingRoadTest, WithEveryNumberTakenTheSceneAsksBeforeUsingTheChosenOne) {
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  ASSERT_EQ(users->registeredUsersForDevice, (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(users->userSelectionView->buttons.size(), 2u);
  users->userSelectionView->buttons[0]->tapped();
  app().settle();
  users->nextButton->tapped();
  app().settle();
  EXPECT_EQ(shownTag(), 103);
  const std::string message = alertMessage().value_or("");
  EXPECT_EQ(message, vantaline::localized(monitorModel->allUsersAssignedMessage));
  EXPECT_TRUE(message.ends_with("?")) << "the alert's Yes and No answer a question: " << message;
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes")));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  EXPECT_TRUE(log_->contains("Start Resume Connection with User - 1"));
}

// The two-user monitor with user 1 already taken: button 1 looks unavailable, choosing it is
// refused (tag 103), choosing 2 resumes the connection with user 2, and the cloud and the local
// record get user 2 as the number in the device.
TEST_F(PairingRoadTest, TheUserNumberSceneResumesWithTheChosenFreeNumber) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_EQ(users->registeredUsersForDevice, std::vector<int32_t>{1});
  EXPECT_EQ(users->title(), vantaline::localized("multi_user_device_title"));
  EXPECT_NE(users->title(), users->titleLabel->text())
      << "the bar names the step; the page's heading asks the question, not the same words again";
  EXPECT_TRUE(users->navigationItem().hidesBackButton);
  // The monitor with its button to press, and the user-number picture under it.
  EXPECT_TRUE(users->deviceImageView->image()) << monitorModel->deviceHighlightPairingImage;
  EXPECT_TRUE(users->userSelectionImage->image() && !users->userSelectionImage->isHidden())
      << monitorModel->userSelectionImage;
  auto& control = *users->userSelectionView;
  ASSERT_EQ(control.buttons.size(), 2u);
  EXPECT_EQ(control.buttons[0]->backgroundColor(), platform::graphics::Color::white(2.0 / 3.0));
  EXPECT_EQ(users->widthConstraint, 100);
  // "Registered" keys the grey of the taken numbers: under the numbers, after a swatch of it.
  {
    const auto key = users->userRegisteredLabel->frame();
    const auto swatch = users->registeredSwatch->frame();
    EXPECT_EQ(users->userRegisteredLabel->text(), vantaline::localized("multi_user_registered"));
    EXPECT_GE(key.minY(), control.frame().maxY()) << "the key stands under the numbers";
    EXPECT_EQ(users->registeredSwatch->backgroundColor(), control.buttons[0]->backgroundColor());
    EXPECT_LT(swatch.maxX(), key.minX());
    EXPECT_GT(swatch.maxY(), key.minY());
    EXPECT_LT(swatch.minY(), key.maxY());
    EXPECT_FALSE(users->userRegisteredLabel->textIsCut());
  }
  EXPECT_EQ(control.buttons[1]->accessibilityLabel,
            vantaline::localized("connected_devices_user_number") + " 2" +
                vantaline::localized("def_button_deselected"));

  control.buttons[0]->tapped();
  app().settle();
  users->nextButton->tapped();
  app().settle();
  EXPECT_EQ(shownTag(), 103);
  EXPECT_EQ(alertMessage(), vantaline::localized("multi_user_selected_user_spot_unavailability"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_no")));
  EXPECT_EQ(top(), users);

  control.buttons[1]->tapped();
  app().settle();
  EXPECT_TRUE(log_->contains("User selected [2] for device " + monitorModel->name));
  EXPECT_EQ(users->userSelected, std::vector<int32_t>{2});
  EXPECT_TRUE(platform::ui::snapshot(gallery("UserSelection")));
  users->nextButton->tapped();
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  EXPECT_TRUE(log_->contains("Start Resume Connection with User - 2"));
  ASSERT_TRUE(complete->isSuccessfulPairing);
  ASSERT_TRUE(complete->connectedDevice);
  EXPECT_EQ(complete->connectedDevice->userNumbers(), std::vector<int64_t>{2});
  EXPECT_EQ(complete->connectedDevice->userNumberInDevice(), 2);
  EXPECT_TRUE(complete->connectedDevice->devicePairedWithMultiUsers());
  auto saves = sent("/user-device");
  ASSERT_EQ(saves.size(), 1u);
  auto body = platform::Json::parse(saves[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("userNumberList"), Value(platform::Array{Value(int64_t{2})}));
  EXPECT_EQ(body->asDictionary()->get("userNumberInDevice"), Value(int64_t{2}));
}

// An empty choice counts as all taken: the refusal first, then after "def_yes" and 1.0 s the
// request to choose; a Bluetooth-off report during the resume offers a retry (tag 100) that
// resumes again 1.0 s later; another code ends on the failed complete scene; the cloud's refusal
// shows the registration error and its button leaves the scene.
TEST_F(PairingRoadTest, TheUserNumberSceneRetriesAfterOneSecondAndEndsOnFailures) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = "BLEsmart_00000200A1";
  auto manager = vantaline::ConnectivityManager::create();
  auto users = push<vantaline::PairingUserSelectionViewController>(
      "Pairing", "PairingUserSelectionViewController",
      [&](vantaline::PairingUserSelectionViewController& screen) {
        screen.selectedDeviceModel = monitorModel;
        screen.scanData = scan;
        screen.registeredUsersForDevice = {1};
        screen.connectivityManager = manager;
      });
  ASSERT_TRUE(users);
  EXPECT_EQ(manager->pairDelegateZKM.lock(), users);

  users->nextButton->tapped();
  app().settle();
  EXPECT_EQ(shownTag(), 103);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes")));
  EXPECT_FALSE(alertMessage() == vantaline::localized("multi_user_no_user_select_message"))
      << "the retry waits 1.0 s";
  runUntil([] { return false; }, 2);
  EXPECT_EQ(alertMessage(), vantaline::localized("multi_user_no_user_select_message"));
  platform::ui::MessagePresenter::shared().hideAll();

  users->userSelectionView->buttons[1]->tapped();
  users->onPairingFailure(velmo::ErrorInfo::make(0x0000000200000002));
  app().settle();
  EXPECT_EQ(shownTag(), 100);
  auto resumes = [&] {
    const auto lines = log_->lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Start Resume Connection with User - 2") != std::string::npos;
    });
  };
  const auto resumesBefore = resumes();
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_try_again")));
  EXPECT_EQ(resumes(), resumesBefore);
  runUntil([] { return false; }, 2);
  EXPECT_EQ(resumes(), resumesBefore + 1);

  users->onPairingFailure(velmo::ErrorInfo::make(0x0000000200000099));
  app().settle();
  auto failed = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->isSuccessfulPairing);
  appNavigation()->popViewController(false);
  app().settle();

  // The cloud refuses the device: the registration error (tag 101), and its button leaves.
  standIn_->addFault("/user-device", sim::WebServiceStandIn::Fault::withBody(
                                         R"({"success": false, "errorCode": "PROCESSING_ERROR"})"));
  scan->bdAdress = "PERIPHERAL-U";
  users->onPairingSuccess(
      Dictionary{{"scanData", Value(std::static_pointer_cast<platform::Object>(scan))},
                 {"deviceSerialID", Value("SER-U")}});
  ASSERT_TRUE(runUntil([] { return shownTag() == 101; }, 30));
  EXPECT_TRUE(log_->contains("Device Registration Error"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_NE(top(), users) << "OK leaves the screen";
  standIn_->clearFaults();
}

// The thermometer of the catalogue (the primary category-19 entry), added to the models the
// app offers: it sends its readings by sound, so the radio's supported list does not name it.
std::shared_ptr<vantaline::PairDeviceModel> thermometerModel() {
  auto& devices = vantaline::ConnectedDeviceManager::shared();
  for (const auto& entry : devices.deviceConfigList())
    if (entry && entry->isPrimary && entry->category == 19)
      return entry;
  for (const Value& entry : devices.completeDeviceConfigList()) {
    const Dictionary* fields = entry.asDictionary();
    if (!fields || fields->get("category") != Value(int64_t{19}))
      continue;
    auto models = devices.deviceConfigList();
    auto thermometer = std::make_shared<vantaline::PairDeviceModel>(
        *fields, vantaline::PairDeviceModel::deviceName(*fields, false));
    models.push_back(thermometer);
    devices.setDeviceConfigList(models);
    return thermometer;
  }
  return nullptr;
}

// The names of the app-wide notifications a pairing posts, in order. The dashboard asks for the
// automatic-transfer scan too, once each time it stops its refresh animation (which it logs
// first): as many scan requests as it logged stops are its own and are left out.
struct PairedPosts {
  PairedPosts() {
    platform::Log::addSink(log);
    for (const std::string& name : {vantaline::notificationname::devicePaired(),
                                    vantaline::notificationname::scanDeviceForDataTransferFailed()})
      tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification& note) {
            if (note.name == vantaline::notificationname::scanDeviceForDataTransferFailed() &&
                dashboardScans < dashboardStops()) {
              ++dashboardScans;
              return;
            }
            names.push_back(note.name);
            if (auto object = note.object.objectAs<vantaline::PairedDeviceModelObject>())
              model = object->model;
          }));
  }
  ~PairedPosts() {
    for (const auto& token : tokens)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    platform::Log::removeSink(log);
  }
  size_t dashboardStops() const {
    const auto lines = log->lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.find("DashboardViewcontroller : stopTransferAnimation") != std::string::npos;
    }));
  }
  std::shared_ptr<platform::RecordingLogSink> log = std::make_shared<platform::RecordingLogSink>();
  size_t dashboardScans = 0;
  std::vector<platform::NotificationCenter::Token> tokens;
  std::vector<std::string> names;
  std::shared_ptr<vantaline::PairDeviceModel> model;
};

// Success in an add flow: the overview order is dropped, both dashboard flags are set, the new
// tab bar becomes the root after the flip and only then "devicePaired" (with the model) and
// "scanDeviceForDataTransferFailed" follow; a thermometer also asks for its tile. In an edit flow
// the presentation is dismissed first; a full-offline user hears nothing.
TEST_F(PairingRoadTest, TheCompleteSceneContinuesByFlow) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value(platform::Array{Value("bp")}), "overViewDataOrderList");
  PairedPosts posts;
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.isSuccessfulPairing = true;
        s.firstTimePair = true;
      });
  ASSERT_TRUE(complete);
  EXPECT_EQ(complete->nextButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("def_got_it_label"));
  EXPECT_EQ(defaults->integerForKey("errorPairingDeviceCount"), 0);
  auto oldRoot = vantaline::AppDelegate::current()->window()->rootViewController();
  complete->nextButton->tapped();
  EXPECT_FALSE(defaults->objectForKey("overViewDataOrderList").isPresent());
  // The new dashboard's load has taken the pairing flag already.
  EXPECT_FALSE(defaults->boolForKey("isPairFlowToDashboard"));
  EXPECT_TRUE(defaults->boolForKey("isNewDevicePairFlowToDashboard"));
  EXPECT_TRUE(posts.names.empty()) << "the posts wait for the flip";
  runUntil([] { return false; }, 1);
  auto root = vantaline::AppDelegate::current()->window()->rootViewController();
  EXPECT_NE(root, oldRoot);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root));
  // The new dashboard as Dashboard-FirstUseTutorial-Done shows it.
  EXPECT_TRUE(platform::ui::snapshotImage());
  EXPECT_EQ(posts.names, (std::vector<std::string>{
                             vantaline::notificationname::devicePaired(),
                             vantaline::notificationname::scanDeviceForDataTransferFailed()}));
  EXPECT_EQ(posts.model, monitorModel);

  // Edit: dismissed, then only the transfer post (not a first pairing).
  posts.names.clear();
  auto edit =
      platform::ui::Storyboard::named("Pairing")
          ->instantiate<vantaline::PairingCompleteViewController>("PairingCompleteViewController");
  edit->selectedDeviceModel = monitorModel;
  edit->isSuccessfulPairing = true;
  edit->viewType = PairingViewType::edit;
  auto presenter = top();
  auto flow = vantaline::BaseNavigationController::make(edit);
  presenter->present(flow, false);
  app().settle();
  edit->nextButton->tapped();
  runUntil([] { return false; }, 1);
  EXPECT_FALSE(presenter->presentedViewController());
  EXPECT_EQ(posts.names, std::vector<std::string>{
                             vantaline::notificationname::scanDeviceForDataTransferFailed()});

  // A thermometer in an add flow asks for its tile.
  auto thermometer = thermometerModel();
  ASSERT_TRUE(thermometer);
  auto warm = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = thermometer;
        s.isSuccessfulPairing = true;
      });
  EXPECT_EQ(warm->title(), vantaline::localized("thermometer_successfully_connected_title"));
  int temperatureTiles = 0;
  auto tileToken = platform::NotificationCenter::defaultCenter().addObserver(
      "dashboardTileSelected", [&](const platform::Notification& n) {
        temperatureTiles += n.object == Value(int64_t{109}) ? 1 : 0;
      });
  warm->nextButton->tapped();
  // The dashboard coming back on screen takes the request and opens the temperature tile.
  EXPECT_FALSE(defaults->boolForKey("showTemperatureTileAfterPairingSuccess"));
  EXPECT_EQ(temperatureTiles, 1);
  platform::NotificationCenter::defaultCenter().removeObserver(tileToken);
  runUntil([] { return false; }, 1);
}

// A paired beacon device asks for location access only while the answer can still change: not
// when it is granted already or was refused; the screen opened keeps the flow's button.
TEST_F(PairingRoadTest, TheCompleteSceneAsksForLocationOnlyWhileItIsOpen) {
  using Status = platform::location::AuthorizationStatus;
  struct Case {
    Status status;
    bool beacon;
    bool asks;
  };
  const Case cases[] = {
      {Status::notDetermined, true, true},     {Status::restricted, true, true},
      {Status::authorizedAlways, true, false}, {Status::authorizedWhenInUse, true, false},
      {Status::denied, true, false},           {Status::notDetermined, false, false},
  };
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::location::toString(c.status) + (c.beacon ? " beacon" : " no beacon"));
    vantaline::LocationManager::shared().locationManager()->deliverAuthorizationStatus(c.status);
    app().settle();
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName("nodarvix_00000200a1");
    if (c.beacon)
      device.setProximityUUID("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");
    auto complete = push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) {
          s.selectedDeviceModel = monitorModel;
          s.isSuccessfulPairing = true;
          s.viewType = PairingViewType::edit;
          s.connectedDevice = device;
        });
    ASSERT_TRUE(complete);
    runUntil([] { return false; }, 1);
    auto permission = topAs<vantaline::LocationPermissionViewController>();
    EXPECT_EQ(permission != nullptr, c.asks);
    if (permission) {
      auto item = permission->navigationItem().rightBarButtonItem();
      ASSERT_TRUE(item);
      EXPECT_EQ(item->title, vantaline::localized("def_cancel"));
      permission->skipButtonAction();
      runUntil([] { return false; }, 1);
    }
    EXPECT_EQ(top(), complete);
    appNavigation()->popViewController(false);
    app().settle();
  }
}

TEST_F(PairingRoadTest, AFullOfflineUserHearsNoPairedPosts) {
  launchSignedIn("DE", true);
  PairedPosts posts;
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = model("VBP-200");
        s.isSuccessfulPairing = true;
        s.firstTimePair = true;
      });
  complete->nextButton->tapped();
  runUntil([] { return false; }, 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      vantaline::AppDelegate::current()->window()->rootViewController()));
  EXPECT_TRUE(posts.names.empty());
}

// Failure: restart goes back to the instructions the attempt started from (the wait text while a
// transfer runs); a thermometer connects again one screen back; leaving counts up.
// With a watch paired the watch reminds of the switched-on medication times: a pairing's result
// screen leaves the phone only the other times, without waiting for the next start.
TEST_F(PairingRoadTest, TheCompleteSceneLeavesTheWatchsMedicationTimesToTheWatch) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  vantaline::UserAppSettings settings;
  settings.setEmailAddress(kEmail);
  settings.setNotification(true);
  storeRecord(settings);
  vantaline::UserMedication medication;
  medication.setMedicineID("pairwatch");
  medication.setMedicineName("pairwatch name");
  medication.setStartDate(1'699'833'600'000);
  medication.setId("pairwatch_1");
  medication.setReminderDays(
      {vantaline::ReminderDay(std::nullopt, "monday", true, vantaline::ReminderSkipState::none)});
  vantaline::ReminderTime morning(8, 0);
  morning.setIsEnabled(true);
  medication.setReminderTime({morning, vantaline::ReminderTime(20, 0)});
  medication.setFrequencyDay(2);
  storeRecord(medication);
  auto filed = [] {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      if (request.identifier.starts_with("reminder_pairwatch_1"))
        ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  vantaline::MedicationManager::shared().checkPendingReminders();
  app().settle();
  ASSERT_EQ(filed(), (std::vector<std::string>{"reminder_pairwatch_1_2_20_0",
                                               "reminder_pairwatch_1_2_8_0"}));

  ConnectedDevice watch;
  watch.setDeviceLocalName("watch_00000050_c");
  watch.setUuid("uuid-watch");
  watch.setIsActive(1);
  watch.setApp("TDM");
  storeRecord(watch);
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.isSuccessfulPairing = true;
      });
  ASSERT_TRUE(complete);
  app().settle();
  EXPECT_EQ(filed(), std::vector<std::string>{"reminder_pairwatch_1_2_20_0"});
}

TEST_F(PairingRoadTest, TheFailedCompleteSceneRestartsOrConnectsAgain) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(0, "errorPairingDeviceCount");
  auto start = push<vantaline::OtherDevicesPairingInstructionViewController>(
      "OtherDevicesPairing", "OtherDevicesPairingInstructionViewController",
      [](vantaline::OtherDevicesPairingInstructionViewController&) {});
  ASSERT_TRUE(start);
  push<vantaline::PPWConsentViewController>("Pairing", "PPWConsentViewController",
                                            [](vantaline::PPWConsentViewController&) {});
  auto failed = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController",
      [&](vantaline::PairingCompleteViewController& s) { s.selectedDeviceModel = monitorModel; });
  EXPECT_EQ(failed->titleLabel->text(), vantaline::localized("def_pairing_unsuccessful"));
  EXPECT_EQ(failed->nextButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("pairing_restart_pairing"));
  ASSERT_TRUE(failed->navigationItem().rightBarButtonItem());
  EXPECT_EQ(failed->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_skip"));
  EXPECT_EQ(stretchedImages(*failed->view()), std::vector<std::string>{});
  EXPECT_TRUE(platform::ui::snapshot(gallery("CompleteFailure")));
  failed->nextButton->tapped();
  app().settle();
  EXPECT_EQ(top(), start);
  EXPECT_TRUE(log_->contains("Restart pairing for - " + monitorModel->displayName));
  EXPECT_EQ(defaults->integerForKey("errorPairingDeviceCount"), 1);

  auto thermometer = thermometerModel();
  ASSERT_TRUE(thermometer);
  auto warm = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController",
      [&](vantaline::PairingCompleteViewController& s) { s.selectedDeviceModel = thermometer; });
  EXPECT_EQ(warm->title(), vantaline::localized("thermometer_unsuccessful_title"));
  EXPECT_EQ(warm->titleLabel->text(), "");
  EXPECT_EQ(warm->nextButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("def_connect_again"));
  warm->nextButton->tapped();
  app().settle();
  EXPECT_EQ(top(), start);
  EXPECT_TRUE(log_->contains("Connect again for - " + thermometer->displayName));
  EXPECT_EQ(defaults->integerForKey("errorPairingDeviceCount"), 2);
}

// The signed-in user keeps data on the phone only.
void phoneOnlyUser() {
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->cloudUserFromProfile = false;
  cloud->cloudUserFromOneTrust = false;
  ASSERT_FALSE(cloud->isEnabled());
}

// A catalogue-like model of the groups given.
std::shared_ptr<vantaline::PairDeviceModel> groupModel(const std::string& group,
                                                       const std::string& included) {
  auto made = std::make_shared<vantaline::PairDeviceModel>();
  made->identifier = "model-" + group + "-" + included;
  made->name = made->displayName = made->identifier;
  made->deviceGroupIDKey = group;
  made->deviceGroupIncludedGroupIDKey = included;
  return made;
}

// A user who keeps data on the phone and paired a watch in an add flow: the offer replaces the
// next button; without network the no-internet text; with network the profile goes to the cloud
// with "cloudOpt" and the tab bar's Profile tab is selected; "no" goes to a new dashboard.
TEST_F(PairingRoadTest, AWatchOffersTheCloudToAPhoneOnlyUser) {
  launchSignedIn();
  phoneOnlyUser();
  auto watch = groupModel("0", "336");
  ASSERT_TRUE(watch->isKorvaneWatch());
  auto offer = [&] {
    auto screen = push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) {
          s.selectedDeviceModel = watch;
          s.isSuccessfulPairing = true;
        });
    screen->nextButton->tapped();
    app().settle();
    return screen;
  };
  auto complete = offer();
  EXPECT_FALSE(complete->nonCloudUserButtonStackView->isHidden());
  EXPECT_TRUE(complete->nextButton->isHidden());
  EXPECT_EQ(complete->descriptionLabel->text(),
            vantaline::localized("kv_pairing_cloud_benefits_screen_description"));

  setOnline(false);
  complete->agreeCloudOptInButton->tapped();
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  platform::ui::MessagePresenter::shared().hideAll();
  const auto userRequests = sent("/user");
  EXPECT_TRUE(std::all_of(userRequests.begin(), userRequests.end(), [](const auto& entry) {
    return entry.method == "GET";
  })) << "nothing is sent without network";

  setOnline(true);
  // The dashboard tab bar as the root, as after a sign-in that went to the dashboard first.
  vantaline::BaseViewController::showDashboardAsRoot();
  runUntil([] { return false; }, 1);
  complete->agreeCloudOptInButton->tapped();
  ASSERT_TRUE(runUntil(
      [&] {
        for (const auto& entry : sent("/user"))
          if (entry.method != "GET" && entry.body.find("\"cloudOpt\":true") != std::string::npos)
            return true;
        return false;
      },
      30));
  runUntil([] { return false; }, 2);
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
      vantaline::AppDelegate::current()->window()->rootViewController());
  ASSERT_TRUE(tabs);
  auto profileIndex = vantaline::BaseViewController::tabIndex("Profile");
  ASSERT_TRUE(profileIndex);
  EXPECT_EQ(tabs->selectedIndex(), *profileIndex);
}

TEST_F(PairingRoadTest, AWatchOfferDeclinedGoesToANewDashboard) {
  launchSignedIn();
  phoneOnlyUser();
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = groupModel("0", "592");
        s.isSuccessfulPairing = true;
      });
  auto oldRoot = vantaline::AppDelegate::current()->window()->rootViewController();
  complete->nextButton->tapped();
  complete->disagreeCloudOptInButton->tapped();
  runUntil([] { return false; }, 1);
  auto root = vantaline::AppDelegate::current()->window()->rootViewController();
  EXPECT_NE(root, oldRoot);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root));
}

// The other continuations: the weight-filtering scale goes to its set-up with the stored record,
// the night-measurement monitor to its instructions, an oximeter paired from the dashboard is
// dismissed and then its recording opens.
TEST_F(PairingRoadTest, TheCompleteSceneLeadsToTheNextSetUpStep) {
  launchSignedIn();
  ConnectedDevice record;
  record.setDeviceLocalName("scale-530");
  auto success = [&](std::shared_ptr<vantaline::PairDeviceModel> paired, PairingViewType type) {
    return [paired, type, &record](vantaline::PairingCompleteViewController& s) {
      s.selectedDeviceModel = paired;
      s.isSuccessfulPairing = true;
      s.viewType = type;
      s.connectedDevice = record;
    };
  };
  auto scale = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController",
      success(groupModel("1", "530"), PairingViewType::add));
  EXPECT_EQ(scale->nextButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("weight_filtering_setup_button_text"));
  scale->nextButton->tapped();
  app().settle();
  auto filtering = topAs<vantaline::WeightFilteringViewController>();
  ASSERT_TRUE(filtering);
  ASSERT_TRUE(filtering->viewModel->connectedDevice);
  EXPECT_EQ(ConnectedDevice(*filtering->viewModel->connectedDevice).deviceLocalName(), "scale-530");
  EXPECT_EQ(filtering->filteringFlow, vantaline::FilteringFlow::onboardingFlow);

  auto night = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController",
      success(groupModel("0", "632"), PairingViewType::add));
  night->nextButton->tapped();
  app().settle();
  auto instructions = topAs<vantaline::DuskletUsageInstructionsViewController>();
  ASSERT_TRUE(instructions);
  EXPECT_EQ(instructions->delegate.lock().get(),
            static_cast<vantaline::DuskletUsageInstructionsViewControllerDelegate*>(night.get()));
  // After pairing the instructions are left with Done only: five numbered steps, no back.
  EXPECT_TRUE(instructions->navigationItem().hidesBackButton);
  EXPECT_FALSE(instructions->doneButton->isHidden());
  ASSERT_EQ(instructions->instructionsTableView->numberOfRowsInSection(0), 5);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("def_done")));

  auto oximeter =
      platform::ui::Storyboard::named("Pairing")
          ->instantiate<vantaline::PairingCompleteViewController>("PairingCompleteViewController");
  success(groupModel("6", "2"), PairingViewType::dashboard)(*oximeter);
  auto presenter = top();
  presenter->present(vantaline::BaseNavigationController::make(oximeter), false);
  app().settle();
  EXPECT_EQ(oximeter->nextButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("oximeter_start_recording_label"));
  oximeter->nextButton->tapped();
  runUntil([] { return false; }, 1);
  auto shown = presenter->presentedViewController();
  ASSERT_TRUE(shown) << "the recording follows the dismissal";
  EXPECT_NE(shown, oximeter->navigationController()
                       ? oximeter->navigationController()->shared_from_this()
                       : nullptr);
}

TEST(PairingCompleteLayoutTest, TabletMarginsKeepTwoThirdsOfTheWidth) {
  platform::ui::AppHarness harness("tablet");
  harness.rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  vantaline::registerApplicationClassesAndRecords();
  auto screen = std::make_shared<vantaline::PairingCompleteViewController>();
  screen->view();
  screen->viewWillLayoutSubviews();
  EXPECT_NEAR(screen->spaceConstraint, 168.96, 1e-9);
}

// The zip entries (name, text) of the archive bytes.
std::vector<std::pair<std::string, std::string>> zipEntries(const platform::Data& bytes) {
  const fs::path file = platform::testing::fixturesFolder().parent_path() / "pairing-logs.zip";
  EXPECT_TRUE(platform::files::writeFileAtomically(file, bytes));
  std::vector<std::pair<std::string, std::string>> entries;
  unzFile zip = unzOpen64(file.c_str());
  if (!zip)
    return entries;
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    char entryName[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0);
    std::string content(info.uncompressed_size, '\0');
    unzOpenCurrentFile(zip);
    unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(zip);
    entries.emplace_back(entryName, content);
  }
  unzClose(zip);
  return entries;
}

// A scale (category 1, no pairing video): the second button sends the app's log files to
// support as one Base64 line; nothing of the user's identity or secrets goes with it, not even
// from another file in the logs folder. A full-offline user has no share part at all.
TEST_F(PairingRoadTest, TheErrorScreenSharesOnlyTheAppsLogFiles) {
  launchSignedIn();
  vantaline::LogManager::setUpLogging();
  vantaline::LogManager::addLog("", "Pairing Started for - a scale");
  ASSERT_TRUE(platform::files::writeFileAtomically(
      vantaline::LogManager::logsFolder() / "account.txt", platform::Data::fromString(kEmail)));
  // A scale of the shipped catalogue, named as the user knows it.
  std::shared_ptr<vantaline::PairDeviceModel> scale;
  for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
    if (entry && entry->category == 1 && !scale)
      scale = entry;
  ASSERT_TRUE(scale);
  auto error = push<vantaline::PairingErrorViewController>(
      "OtherDevicesPairing", "PairingErrorViewController",
      [&](vantaline::PairingErrorViewController& s) { s.selectedDeviceModel = scale; });
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->shareReportButtonView->isHidden());
  EXPECT_EQ(error->appTroubleErrorLabel->text(), vantaline::localized("pairing_error_app"));
  EXPECT_EQ(error->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_skip"));
  const auto shown = app().textsShown();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& text) {
    return text.find(scale->name) != std::string::npos;
  })) << "the title names the scale";
  EXPECT_TRUE(platform::ui::snapshot(gallery("Error")));
  // The options are the flow's main buttons: rounded, their titles bold (the FAQ button is
  // looked at below, once the page shows it).
  for (const auto& option :
       {error->restartPairingButton, error->shareReportButton, error->visitWebsiteButton})
    EXPECT_EQ(apptest::mainButtonLookFault(*option), std::nullopt) << option->currentTitle();
  // Each "or" stands centred between its options; scrolled to its end, the page shows its last
  // option, the FAQ button, whole on the screen.
  for (const auto& separator :
       {error->restartPairingOrLabel, error->shareReportOrLabel, error->visitWebsiteOrLabel})
    EXPECT_EQ(separator->textAlignment(), platform::graphics::TextAlignment::center);
  auto& page = *error->contentScrollView;
  const auto screen = error->view()->bounds();
  page.setContentOffset({0, page.contentSize().height - page.bounds().size.height});
  app().settle();
  const auto faq =
      error->goToFAQsButton->convertRectTo(error->goToFAQsButton->bounds(), error->view().get());
  EXPECT_GE(faq.minY(), screen.minY());
  EXPECT_LE(faq.maxY(), screen.maxY()) << "the FAQ button reaches down to " << faq.maxY();
  EXPECT_TRUE(platform::ui::snapshot(gallery("Error-end")));
  EXPECT_EQ(apptest::mainButtonLookFault(*error->goToFAQsButton), std::nullopt);
  page.setContentOffset({0, 0});
  app().settle();
  error->shareReportButton->tapped();
  ASSERT_TRUE(runUntil([&] { return !sent("/logs").empty(); }, 30));
  runUntil([] { return false; }, 2);
  EXPECT_EQ(alertMessage(), vantaline::localized("share_report_success_message"));
  auto body = platform::Json::parse(sent("/logs").front().body);
  ASSERT_TRUE(body && body->asDictionary());
  const std::string file = body->asDictionary()->get("file").stringOr("");
  EXPECT_EQ(file.find('\n'), std::string::npos);
  auto bytes = platform::Base64::decode(file);
  ASSERT_TRUE(bytes);
  auto entries = zipEntries(*bytes);
  ASSERT_FALSE(entries.empty());
  bool sawLine = false;
  for (const auto& [name, text] : entries) {
    EXPECT_NE(name, "account.txt");
    sawLine = sawLine || text.find("Pairing Started for - a scale") != std::string::npos;
    for (const std::string& secret : {std::string(kEmail), std::string("Road#Pass-11"),
                                      std::string("accessToken"), std::string("refreshToken")})
      if (!secret.empty()) {
        EXPECT_EQ(text.find(secret), std::string::npos) << name << " holds " << secret;
      }
  }
  EXPECT_TRUE(sawLine);
}

TEST_F(PairingRoadTest, AFullOfflineUserIsNotOfferedToShareLogs) {
  launchSignedIn("DE", true);
  auto scale = groupModel("1", "530");
  scale->category = 1;
  auto error = push<vantaline::PairingErrorViewController>(
      "OtherDevicesPairing", "PairingErrorViewController",
      [&](vantaline::PairingErrorViewController& s) {
        s.selectedDeviceModel = scale;
        s.viewType = PairingViewType::edit;
      });
  EXPECT_TRUE(error->shareReportStackView->isHidden());
  EXPECT_TRUE(error->shareReportButtonView->isHidden());
  EXPECT_TRUE(error->shareReportOrLabel->isHidden());
  EXPECT_EQ(error->navigationItem().rightBarButtonItem()->title,
            vantaline::localized("def_cancel"));
}

// A watch not found twice: the second time the pop-up replaces the error screen: both action
// buttons 40 high, a tap on the dimmed background does not hide it, try again restarts, cancel
// leaves the screen.
TEST_F(PairingRoadTest, AWatchNotFoundTwiceGetsTheErrorAlert) {
  launchSignedIn();
  auto watch = groupModel("0", "336");
  auto before = top();
  auto pairing = push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = watch; });
  auto notFound = [&] {
    platform::ui::MessagePresenter::shared().hideAll();
    pairing->onPairingFailure(velmo::ErrorInfo::make(0x0000000200000011));
    app().settle();
  };
  notFound();
  EXPECT_EQ(shownTag(), 100);
  notFound();
  auto alert = std::dynamic_pointer_cast<vantaline::PairingErrorAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(top(), pairing) << "no error screen for a watch";
  EXPECT_EQ(alert->titleMessageLabel->text(), vantaline::localized("pairing_device_not_found"));
  EXPECT_EQ(alert->positiveButtonHeight, 40);
  EXPECT_EQ(alert->destructiveButtonHeight, 40);
  EXPECT_FALSE(alert->popupConfig.dimTapHides);
  EXPECT_FALSE(alert->popupConfig.swipeToHide);
  EXPECT_FALSE(alert->popupConfig.duration);
  EXPECT_TRUE(platform::ui::snapshot(gallery("ErrorAlert")));
  // A card with rounded corners, as the app's other alerts: the dimmed page shows at its corners,
  // the white card just inside them.
  {
    auto shot = platform::ui::snapshotImage();
    ASSERT_TRUE(shot);
    const double scale = shot->scale();
    const auto card = alert->convertRectTo(alert->bounds(), nullptr);
    const auto at = [&](double x, double y) { return shot->pixel(int(x * scale), int(y * scale)); };
    const auto corner = at(card.minX() + 1, card.minY() + 1);
    const auto inside = at(card.minX() + 12, card.minY() + 12);
    ASSERT_TRUE(corner && inside);
    EXPECT_LT(corner->red + 0, 200) << "the corner is rounded off";
    EXPECT_GT(inside->red + 0, 250) << "the card is white";
  }
  alert->destructiveButton->tapped();
  app().settle();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_EQ(top(), before);
}

TEST(PairingErrorAlertViewTest, ButtonsDecideTheHeightsAndEveryTapHidesFirst) {
  platform::ui::AppHarness harness;
  struct Case {
    vantaline::PairingErrorAlertButtons buttons;
    double positive, destructive;
  };
  for (const Case& c : {Case{vantaline::PairingErrorAlertButtons::none, 0, 0},
                        Case{vantaline::PairingErrorAlertButtons::positiveOnly, 40, 0},
                        Case{vantaline::PairingErrorAlertButtons::both, 40, 40}}) {
    auto alert = vantaline::PairingErrorAlertView::create();
    alert->configure("message", "yes", "no", c.buttons);
    EXPECT_EQ(alert->positiveButtonHeight, c.positive);
    EXPECT_EQ(alert->destructiveButtonHeight, c.destructive);
    EXPECT_EQ(alert->messageLabel->text(), "message");
  }
  struct OnlyPositive : vantaline::PairingErrorAlertViewDelegate {
    int positives = 0;
    void positiveButtonAction() override { ++positives; }
  };
  auto delegate = std::make_shared<OnlyPositive>();
  auto alert = vantaline::PairingErrorAlertView::create();
  alert->configure("message", "yes", "no", vantaline::PairingErrorAlertButtons::both);
  alert->delegate = delegate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  harness.settle();
  alert->closeButton->tapped();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_EQ(delegate->positives, 0);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  harness.settle();
  alert->positiveButton->tapped();
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  EXPECT_EQ(delegate->positives, 1);
}

// --- Unlink steps and the result of a migrated device's test transfer ---

// An active device, by default of the older app ("ZQ") as the migration leaves it.
ConnectedDevice storeMigratedDevice(const std::string& localName,
                                    const std::string& uuid,
                                    const std::string& app = "ZQ") {
  ConnectedDevice device;
  device.setDeviceLocalName(localName);
  device.setUuid(uuid);
  device.setApp(app);
  device.setIsActive(1);
  storeRecord(device);
  return device;
}

std::shared_ptr<vantaline::SelectedTDMigratedDeviceViewModel> migratedViewModel(
    const ConnectedDevice& device,
    const std::shared_ptr<vantaline::PairDeviceModel>& model) {
  auto made = std::make_shared<vantaline::SelectedTDMigratedDeviceViewModel>();
  made->selectedDevice = device;
  made->selectedPairDeviceModel = model;
  made->dataSyncResultScreenTitle = "Test result";
  made->dataSyncResultScreenSuccessMessage = "Readings arrived";
  made->dataSyncResultScreenFailureMessage = "No readings arrived";
  made->dataSyncResultScreenFailureDetailedMessage = "Unlink the device and pair it again.";
  made->dataSyncResultScreenTestAgain = "Test again";
  made->dataSyncResultScreenBeginPairing = "Begin pairing";
  made->dataSyncResultScreenGoToDashboard = "Go to dashboard";
  made->dataSyncResultScreenTestNextDevice = "Test the next device";
  made->dataTransferScreenDeviceImage = "VBP200";
  return made;
}

// Pages the unlink steps to `page` as a finger would and lets the screen follow.
void showUnlinkPage(vantaline::PairingAuthorizationErrorViewController& screen, int page) {
  auto& list = *screen.intructionsCollectionView;
  list.setContentOffset({list.bounds().size.width * page, 0});
  list.layoutSubviews();
  screen.scrollViewDidEndDecelerating(list);
}

// One instruction step: numbered from 1, the third step with the device's Bluetooth name in its
// text and on its picture, the fifth with the app's icon picture, and a step without a loadable
// picture leaving the view empty when the cell is reused.
TEST_F(PairingRoadTest, AnInstructionStepShowsItsNumberTextAndPicture) {
  using vantaline::InstructionsCollectionViewCell;
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = monitorModel;
      });
  ASSERT_TRUE(screen);
  const auto bytes = [](const std::optional<platform::graphics::Image>& image) {
    auto png = image ? image->pngData() : platform::Result<platform::Data>(platform::Data());
    return png ? png->toString() : std::string();
  };
  const std::string name = monitorModel->bluetoothSettingsName;
  ASSERT_FALSE(name.empty());
  showUnlinkPage(*screen, 2);
  app().settle();
  auto third = std::dynamic_pointer_cast<InstructionsCollectionViewCell>(
      screen->intructionsCollectionView->cellForItem(platform::ui::IndexPath{0, 2}));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->instructionNumberLabel->text(), "3");
  const auto step = platform::ui::imageNamed("UnlinkStep3");
  ASSERT_TRUE(step);
  EXPECT_EQ(bytes(third->instructionImage->image()),
            bytes(vantaline::drawingText(*step, name, {14, 84})));
  // The name is written where the picture leaves its row free: no line of the drawing runs
  // through the place of a name of a dozen letters.
  {
    const double scale = step->scale();
    int crossed = 0;
    for (int y = int(84 * scale); y < int(100 * scale); ++y)
      for (int x = int(14 * scale); x < int(110 * scale); ++x)
        if (auto p = step->pixel(x, y); p && p->alpha > 128 && p->red < 80 && p->green < 80)
          ++crossed;
    EXPECT_EQ(crossed, 0);
  }
  // The name is written black on white: the row around it is white too, so no box stands out
  // behind the name on a tinted row.
  {
    const auto drawn = third->instructionImage->image();
    ASSERT_TRUE(drawn);
    const double scale = drawn->scale();
    int tinted = 0;
    for (int y = int(80 * scale); y < int(104 * scale); ++y)
      for (int x = int(8 * scale); x < int(150 * scale); ++x)
        if (auto p = drawn->pixel(x, y); p && p->red > 150 && p->blue > p->red + 15)
          ++tinted;
    EXPECT_EQ(tinted, 0);
  }
  // The number reads as a step: a disc centred under the picture.
  {
    const auto disc = third->instructionNumberLabel->frame();
    EXPECT_EQ(disc.size.width, InstructionsCollectionViewCell::kNumberSide);
    EXPECT_EQ(disc.size.height, InstructionsCollectionViewCell::kNumberSide);
    EXPECT_DOUBLE_EQ(disc.midX(), third->bounds().midX());
    EXPECT_GE(disc.minY(), third->instructionImage->frame().maxY());
    EXPECT_TRUE(third->instructionNumberLabel->backgroundColor().has_value());
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("InstructionStep")));

  // One cell reused through the cases in order.
  const std::string text = "Choose 'VELMO device' in the list";
  struct Case {
    std::optional<int64_t> number;
    const char* image;
    std::optional<std::string> device;
    std::string shownNumber;
    std::string shownText;
    std::optional<std::string> picture;  // the image name, or the text drawn on UnlinkStep3
    bool drawn;
  };
  const std::vector<Case> cases = {
      {0, "UnlinkStep1", "Cuff", "1", text, "UnlinkStep1", false},
      {2, "UnlinkStep3", "Cuff", "3", "Choose Cuff in the list", "Cuff", true},
      {2, "UnlinkStep3", std::nullopt, "3", text, "VELMO", true},
      {4, "UnlinkStep1", "Cuff", "5", text, InstructionsCollectionViewCell::appIconPicture, false},
      {4, "NoSuchPicture", "Cuff", "5", text, std::nullopt, false},
      {std::nullopt, "UnlinkStep2", "Cuff", "5", text, "UnlinkStep2", false},
      {1, "NoSuchPicture", "Cuff", "2", text, std::nullopt, false},
  };
  auto cell = std::make_shared<InstructionsCollectionViewCell>();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    platform::Dictionary entry{{"title", platform::Value(text)},
                               {"image", platform::Value(c.image)}};
    if (c.number)
      entry.set("id", platform::Value(*c.number));
    cell->viewModel.emplace(entry);
    cell->deviceModelName = c.device;
    cell->configure();
    EXPECT_EQ(cell->instructionNumberLabel->text(), c.shownNumber) << "case " << i;
    EXPECT_EQ(cell->instructionLabel->text(), c.shownText) << "case " << i;
    const auto expected = !c.picture ? std::nullopt
                          : c.drawn
                              ? std::optional(vantaline::drawingText(*step, *c.picture, {14, 84}))
                              : platform::ui::imageNamed(*c.picture);
    EXPECT_EQ(bytes(cell->instructionImage->image()), bytes(expected)) << "case " << i;
  }
}

// Going on to pair a tested device: the begin-pairing button waits for the last of the three
// steps and stays enabled when the user pages back; the lead-in shows on the first page only; it
// opens the pairing intro in the migrated-user flow.
TEST_F(PairingRoadTest, TheUnlinkStepsEnableBeginPairingOnTheLastPage) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.viewType = PairingViewType::migrateTDUser;
        s.testingFlowType = vantaline::TestingViewType::pairingAfterTesting;
      });
  ASSERT_TRUE(screen && screen->instructions);
  ASSERT_EQ(screen->instructions->size(), 3u);
  EXPECT_EQ(screen->analyticsScreenName, "PAIRING_AUTHORIZATION_ERROR_MIGRATION_SCREEN");
  EXPECT_TRUE(screen->restartPairingButton->isHidden());
  EXPECT_EQ(screen->shareReportButton->currentTitle(),
            vantaline::localized("def_next_begin_pairing"));
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_skip"));
  EXPECT_EQ(screen->pageControl->numberOfPages, 3);
  EXPECT_EQ(screen->intructionsCollectionView->visibleCells().size(), 1u);
  struct Step {
    int page;
    bool enabled;
    bool leadIn;
  };
  for (const Step& step : {Step{0, false, true}, Step{1, false, false}, Step{2, true, false},
                           Step{1, true, false}, Step{0, true, true}}) {
    showUnlinkPage(*screen, step.page);
    EXPECT_EQ(screen->pageControl->currentPage, step.page);
    EXPECT_EQ(screen->shareReportButton->isEnabled(), step.enabled) << step.page;
    EXPECT_EQ(screen->shareReportButton->alpha(), step.enabled ? 1.0 : 0.5) << step.page;
    EXPECT_EQ(!screen->instructionDescriptionLabel->isHidden(), step.leadIn) << step.page;
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("Unlink")));
  EXPECT_EQ(apptest::mainButtonLookFault(*screen->shareReportButton), std::nullopt)
      << "Begin pairing is the flow's main button";
  screen->shareReportButton->tapped();
  app().settle();
  auto intro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->viewType, PairingViewType::migrateTDUser);
  EXPECT_EQ(intro->selectedDeviceModel, monitorModel);
}

// The steps moved without a flick coming to rest (an offset set at once, a step scrolled into
// sight): the indicator lights the step shown, and the lead-in texts stand over the first step
// only.
TEST_F(PairingRoadTest, TheUnlinkIndicatorFollowsTheStepHoweverThePageChanges) {
  launchSignedIn();
  auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = model("VBP-200");
        s.testingFlowType = vantaline::TestingViewType::pairingUnmatched;
      });
  ASSERT_TRUE(screen && screen->instructions);
  ASSERT_EQ(screen->instructions->size(), 3u);
  auto& list = *screen->intructionsCollectionView;
  const double width = list.bounds().size.width;
  ASSERT_GT(width, 0);
  struct Move {
    const char* how;
    int page;
    std::function<void()> move;
  };
  const std::vector<Move> moves = {
      {"offset", 2,
       [&] {
         list.setContentOffset({width * 2, 0});
       }},
      {"into sight", 1,
       [&] {
         list.scrollRectToVisible({width, 0, width, 10}, false);
       }},
      {"offset", 0,
       [&] {
         list.setContentOffset({0, 0});
       }},
      {"into sight", 2,
       [&] {
         list.scrollRectToVisible({width * 2, 0, width, 10}, true);
       }},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(::testing::Message() << m.how << " to step " << m.page + 1);
    m.move();
    app().settle();
    auto shown = std::dynamic_pointer_cast<vantaline::InstructionsCollectionViewCell>(
        list.cellForItem(platform::ui::IndexPath{0, m.page}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->instructionNumberLabel->text(), std::to_string(m.page + 1));
    EXPECT_NEAR(shown->frame().minX(), list.contentOffset().x, 0.5) << "the step is in sight";
    EXPECT_EQ(screen->pageControl->currentPage, m.page);
    const auto& dots = screen->pageControl->views;
    ASSERT_EQ(dots.size(), 3u);
    for (size_t i = 0; i < dots.size(); ++i)
      EXPECT_EQ(dots[i]->backgroundColor(), int(i) == m.page
                                                ? screen->pageControl->currentPageIndicatorTintColor
                                                : screen->pageControl->pageIndicatorTintColor)
          << "segment " << i;
    EXPECT_EQ(screen->instructionDescriptionLabel->isHidden(), m.page > 0);
    EXPECT_EQ(screen->deviceRemovedMessageLabel->isHidden(), m.page > 0);
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("Unlink-step-3-in-sight")));
}

// The unlink lead-in ends in a colon: the steps follow right under it, with the reason a device
// was removed (when it was) read before it, never between. The step indicator stands clear of
// the button below it. Each case is set up as its opener sets it; the headline holds for a
// refused pairing and for a device removed from its record alike, and only the refused pairing,
// which the user reached by pushing, has a way back.
TEST_F(PairingRoadTest, TheUnlinkLeadInStandsRightAboveTheSteps) {
  launchSignedIn();
  struct Case {
    vantaline::TestingViewType flow;
    vantaline::PairingViewType viewType;
    bool removed;
    const char* rightButton;
    const char* picture;
  };
  for (const Case& c :
       {Case{vantaline::TestingViewType::pairing, vantaline::PairingViewType::add, false, "Skip",
             "Unlink-refused"},
        Case{vantaline::TestingViewType::pairingUnmatched,
             vantaline::PairingViewType::pairingUnmatched, true, "Cancel", "Unlink-unmatched"}}) {
    SCOPED_TRACE(c.picture);
    auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
        "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
        [&](vantaline::PairingAuthorizationErrorViewController& s) {
          s.selectedDeviceModel = model("VBP-200");
          s.testingFlowType = c.flow;
          s.viewType = c.viewType;
        });
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel->text(), "The device is not paired with the app.");
    EXPECT_EQ(screen->navigationItem().hidesBackButton, c.removed);
    ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title, c.rightButton);
    const auto leadIn = screen->instructionDescriptionLabel->frame();
    const auto removed = screen->deviceRemovedMessageLabel->frame();
    const auto steps = screen->intructionsCollectionView->frame();
    ASSERT_FALSE(screen->instructionDescriptionLabel->text().empty());
    EXPECT_EQ(screen->instructionDescriptionLabel->text().back(), ':');
    EXPECT_GT(leadIn.height(), 0);
    EXPECT_GE(steps.minY(), leadIn.maxY());
    EXPECT_LE(steps.minY() - leadIn.maxY(), 8) << "no room left between the lead-in and the steps";
    EXPECT_EQ(!screen->deviceRemovedMessageLabel->text().empty(), c.removed);
    if (c.removed) {
      EXPECT_GT(removed.height(), 0);
      EXPECT_LE(removed.maxY(), leadIn.minY()) << "the reason reads before the lead-in";
      EXPECT_GE(removed.minY(), screen->titleLabel->frame().maxY());
    } else {
      EXPECT_EQ(removed.height(), 0) << "an empty message takes no room";
    }
    EXPECT_GE(screen->shareReportButton->frame().minY() - screen->pageControl->frame().maxY(), 20)
        << "the step indicator stands clear of the share button";
    EXPECT_LE(screen->restartPairingButton->frame().maxY(), screen->view()->bounds().maxY());
    EXPECT_TRUE(platform::ui::snapshot(gallery(c.picture)));
    appNavigation()->popViewController(false);
    app().settle();
  }
}

// A refused pairing: the steps' texts by flow, logs shared from the second button; a
// full-offline user has no share button.
TEST_F(PairingRoadTest, TheAuthorisationScreenSharesLogsOutsideTheTestedFlow) {
  launchSignedIn();
  vantaline::LogManager::setUpLogging();
  auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = model("VBP-200");
      });
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->analyticsScreenName, "PAIRING_AUTHORIZATION_ERROR_SCREEN");
  EXPECT_EQ(screen->titleLabel->text(),
            vantaline::localized("telehealth_device_model_pairing_error_message"));
  EXPECT_EQ(screen->instructionDescriptionLabel->text(),
            vantaline::localized("pairing_authorization_unlink_instruction"));
  EXPECT_EQ(screen->restartPairingButton->currentTitle(),
            vantaline::localized("pairing_restart_pairing"));
  EXPECT_EQ(screen->shareReportButton->currentTitle(), vantaline::localized("def_share_logs"));
  EXPECT_FALSE(screen->shareReportButton->isHidden());
  EXPECT_TRUE(screen->shareReportButton->isEnabled());
  screen->shareReportButton->tapped();
  ASSERT_TRUE(runUntil([&] { return !sent("/logs").empty(); }, 30));
  runUntil([] { return false; }, 2);
  EXPECT_EQ(alertMessage(), vantaline::localized("share_report_success_message"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("Authorisation-LogsShared")));
  const std::string file =
      platform::Json::parse(sent("/logs").front().body)->asDictionary()->get("file").stringOr("");
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(file.find('\n'), std::string::npos);
}

// A full-offline user: no share-logs button, and going on to pair a tested device no
// begin-pairing button; skip stays.
TEST_F(PairingRoadTest, AFullOfflineUserCannotShareLogsFromTheUnlinkSteps) {
  launchSignedIn("DE", true);
  for (auto flow : {vantaline::TestingViewType::pairing, vantaline::TestingViewType::testing,
                    vantaline::TestingViewType::pairingAfterTesting}) {
    auto screen = push<vantaline::PairingAuthorizationErrorViewController>(
        "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
        [&](vantaline::PairingAuthorizationErrorViewController& s) {
          s.selectedDeviceModel = model("VBP-200");
          s.testingFlowType = flow;
        });
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->shareReportButton->isHidden());
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItem());
  }
}

// Skipping in the migrated-user flow adds the device to the skipped ones and, with no other
// device waiting, makes the dashboard the root without the pairing flag; a model flow of the
// remote-monitoring kit goes back to the lowest intro with the model.
TEST_F(PairingRoadTest, TheUnlinkStepsLeaveByViewType) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  auto device = storeMigratedDevice("vbp-200a1", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
  auto intro = push<vantaline::PairingIntroViewController>(
      "Pairing", "PairingIntroViewController", [&](vantaline::PairingIntroViewController&) {});
  push<vantaline::PairingIntroViewController>("Pairing", "PairingIntroViewController",
                                              [&](vantaline::PairingIntroViewController&) {});
  auto back = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.viewType = PairingViewType::halvernEdit;
      });
  EXPECT_EQ(back->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_cancel"));
  back->backAction();
  app().settle();
  EXPECT_EQ(top(), intro);
  EXPECT_EQ(intro->selectedDeviceModel, monitorModel);

  auto skip = push<vantaline::PairingAuthorizationErrorViewController>(
      "OtherDevicesPairing", "PairingAuthorizationErrorViewController",
      [&](vantaline::PairingAuthorizationErrorViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.viewType = PairingViewType::migrateTDUser;
        s.testingFlowType = vantaline::TestingViewType::testing;
        s.migratedTDDevice = device;
      });
  EXPECT_TRUE(skip->navigationItem().hidesBackButton);
  EXPECT_EQ(skip->restartPairingButton->currentTitle(),
            vantaline::localized("td_device_test_again"));
  platform::UserDefaults::standard()->removeObjectForKey("isPairFlowToDashboard");
  skip->skipButtonAction();
  runUntil([] { return false; }, 2);
  auto& skipped = vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices;
  EXPECT_NE(std::find(skipped.begin(), skipped.end(), "vbp-200a1"), skipped.end());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      vantaline::AppDelegate::current()->window()->rootViewController()));
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isPairFlowToDashboard"));
}

// The last tested device: no skip, the pair button reads the dashboard text and makes the
// dashboard the root with the pairing flag; with another device waiting it reads the next-device
// text.
TEST_F(PairingRoadTest, ASuccessfulTestGoesOnToTheNextDeviceOrTheDashboard) {
  launchSignedIn();
  auto device = storeMigratedDevice("vbp-200a1", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
  auto viewModel = migratedViewModel(device, model("VBP-200"));
  auto open = [&] {
    return push<vantaline::DataSyncResultViewController>(
        "Pairing", "DataSyncResultViewController", [&](vantaline::DataSyncResultViewController& s) {
          s.isTestSuccessful = true;
          s.selectedDeviceViewModel = viewModel;
        });
  };
  auto waiting = open();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->pairButton->currentTitle(), "Test the next device");
  vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices.push_back("vbp-200a1");
  auto last = open();
  EXPECT_FALSE(last->navigationItem().rightBarButtonItem());
  EXPECT_TRUE(last->navigationItem().hidesBackButton);
  EXPECT_FALSE(appNavigation()->interactivePopGestureRecognizer()->isEnabled());
  EXPECT_TRUE(last->testButton->isHidden());
  EXPECT_EQ(last->subTitleLabel->text(), "Readings arrived");
  EXPECT_EQ(last->pairButton->currentTitle(), "Go to dashboard");
  platform::UserDefaults::standard()->removeObjectForKey("isPairFlowToDashboard");
  last->pairButton->tapped();
  runUntil([] { return false; }, 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      vantaline::AppDelegate::current()->window()->rootViewController()));
  // Set for the new dashboard, whose load takes it.
  EXPECT_TRUE(
      platform::UserDefaults::standard()->objectForKey("isPairFlowToDashboard").isPresent());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isPairFlowToDashboard"));
}

// A failed test of a watch: while the phone still knows it the unlink steps open in the
// tested flow; once forgotten the pairing intro opens directly. Skip adds the device to the
// skipped ones.
TEST_F(PairingRoadTest, AFailedWatchTestUnlinksWhileThePhoneKnowsIt) {
  addMonitor();
  launchSignedIn();
  const std::string uuid = monitor_->identifier().uuidString();
  auto device = storeMigratedDevice("korvane-w1", uuid);
  auto watch = groupModel("0", "336");
  ASSERT_TRUE(watch->isKorvaneWatch());
  auto viewModel = migratedViewModel(device, watch);
  auto open = [&] {
    return push<vantaline::DataSyncResultViewController>(
        "Pairing", "DataSyncResultViewController",
        [&](vantaline::DataSyncResultViewController& s) { s.selectedDeviceViewModel = viewModel; });
  };
  auto result = open();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->testButton->isHidden());
  EXPECT_EQ(result->testButton->currentTitle(), "Test again");
  EXPECT_EQ(result->pairButton->currentTitle(), "Begin pairing");
  EXPECT_EQ(result->descriptionLabel->text(), "Unlink the device and pair it again.");
  EXPECT_EQ(result->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_skip"));
  result->pairButton->tapped();
  app().settle();
  auto intro = topAs<vantaline::PairingIntroViewController>();
  ASSERT_TRUE(intro) << "a forgotten watch is paired directly";
  EXPECT_EQ(intro->viewType, PairingViewType::migrateTDUser);

  radio_->markKnown(monitor_->identifier());
  result = open();
  result->pairButton->tapped();
  app().settle();
  auto unlink = topAs<vantaline::PairingAuthorizationErrorViewController>();
  ASSERT_TRUE(unlink);
  EXPECT_EQ(unlink->testingFlowType, vantaline::TestingViewType::pairingAfterTesting);
  EXPECT_EQ(unlink->viewType, PairingViewType::migrateTDUser);
  EXPECT_EQ(unlink->selectedDeviceViewModel, viewModel);
  EXPECT_FALSE(unlink->shareReportButton->isEnabled());

  result = open();
  result->skipButtonAction();
  runUntil([] { return false; }, 2);
  auto& skipped = vantaline::ConnectedDeviceManager::shared().skippedMigratedDevices;
  EXPECT_NE(std::find(skipped.begin(), skipped.end(), "korvane-w1"), skipped.end());
}

// A telehealth device of the older app whose model this app has paired already: the telehealth
// model's own message, as a catalogue model's.
TEST_F(PairingRoadTest, AMigratedTelehealthDevicePairedAlreadyShowsItsModelsMessage) {
  launchSignedIn();
  ConnectedDevice migrated;
  migrated.setDeviceLocalName("thbp_00000300a1");
  migrated.setUuid("6E400003-B5A3-F393-E0A9-E50E24DCCA9E");
  migrated.setApp("ZQ");
  migrated.setIsActive(1);
  migrated.setIsTeleHealth(true);
  storeRecord(migrated);
  storeMigratedDevice("thbp_00000300b2", "6E400004-B5A3-F393-E0A9-E50E24DCCA9E", "TDM");
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedDevice("768", "0", false));
  auto screen = push<vantaline::PairingMigratedDevicesViewController>(
      "Pairing", "PairingMigratedDevicesViewController",
      [](vantaline::PairingMigratedDevicesViewController&) {});
  ASSERT_TRUE(screen);
  int row = -1;
  for (size_t i = 0; i < screen->viewModel.migratedDevices.size(); ++i)
    if (screen->viewModel.migratedDevices[i].deviceLocalName() == "thbp_00000300a1")
      row = static_cast<int>(i);
  ASSERT_GE(row, 0);
  screen->scannedDevicesCollectionView->userSelectItem(platform::ui::IndexPath{0, row});
  app().settle();
  EXPECT_EQ(apptest::mainButtonLookFault(*screen->beginPairingButton), std::nullopt);
  screen->beginPairingButton->tapped();
  app().settle();
  std::string repair;
  for (const auto& model : vantaline::ConnectedDeviceManager::shared().teleHealthDeviceConfigList())
    if (model && model->deviceGroupIncludedGroupIDKey == "768")
      repair = model->repairMessage;
  ASSERT_FALSE(repair.empty());
  EXPECT_EQ(alertMessage(), repair);
}

// At any count of devices the older app linked, the list holds every one, two a row, under the
// heading for one or for more; scrolled to its end it shows the last whole, and the last can be
// chosen.
TEST_F(PairingRoadTest, EveryCountOfLinkedDevicesIsListedAndTheEndShowsTheLast) {
  launchSignedIn();
  std::set<std::string> stored;
  for (const int count : {0, 1, 2, 3, 9, 21, 50}) {
    SCOPED_TRACE(count);
    while (static_cast<int>(stored.size()) < count) {
      char localName[32], uuid[40];
      const int n = static_cast<int>(stored.size());
      std::snprintf(localName, sizeof localName, "vbp_00000200%04x", 0x1000 + n);
      std::snprintf(uuid, sizeof uuid, "6E400001-B5A3-F393-E0A9-%012d", n);
      storeMigratedDevice(localName, uuid);
      stored.insert(localName);
    }
    auto screen = push<vantaline::PairingMigratedDevicesViewController>(
        "Pairing", "PairingMigratedDevicesViewController",
        [](vantaline::PairingMigratedDevicesViewController&) {});
    ASSERT_TRUE(screen);
    std::set<std::string> listed;
    for (const auto& device : screen->viewModel.migratedDevices)
      listed.insert(device.deviceLocalName());
    EXPECT_EQ(listed, stored);
    EXPECT_EQ(screen->scanHeadingLabel->text(),
              vantaline::localized(count < 2 ? "pairing_single_device_linked"
                                             : "pairing_multiple_device_linked"));
    auto& list = *screen->scannedDevicesCollectionView;
    ASSERT_EQ(list.numberOfItemsInSection(0), count);
    if (count > 0) {
      list.layoutIfNeeded();
      list.setContentOffset(
          {0, std::max(0.0, list.contentSize().height - list.bounds().size.height)});
      app().settle();
      const auto visible = list.indexPathsForVisibleItems();
      ASSERT_FALSE(visible.empty());
      EXPECT_EQ(std::max_element(visible.begin(), visible.end())->row, count - 1);
      auto last = list.cellForItem({0, count - 1});
      ASSERT_TRUE(last);
      EXPECT_GE(last->frame().minY(), list.contentOffset().y - 0.5) << "the last shows whole";
      EXPECT_LE(last->frame().maxY(), list.contentOffset().y + list.bounds().size.height + 0.5)
          << "the last shows whole";
      list.userSelectItem(platform::ui::IndexPath{0, count - 1});
      app().settle();
      EXPECT_EQ(screen->selectedIndex, count - 1);
      EXPECT_FALSE(screen->beginPairingButton->isHidden());
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
}

// Two devices of the older app: the plural heading, two columns of 170 x 180 in a 390-point
// list, a skip to a new dashboard; picking the watch of a user without personal details asks for
// them first and leads to the personal-details screen.
TEST_F(PairingRoadTest, TheMigratedDevicesLeadToTheDetailsAWatchNeeds) {
  launchSignedIn();
  storeMigratedDevice("vbp_00000200a1", "6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
  storeMigratedDevice("kv_00000150a1", "6E400002-B5A3-F393-E0A9-E50E24DCCA9E");
  ASSERT_TRUE(vantaline::ConnectedDeviceManager::shared().pairDeviceModel("kv_00000150a1"));
  auto screen = push<vantaline::PairingMigratedDevicesViewController>(
      "Pairing", "PairingMigratedDevicesViewController",
      [](vantaline::PairingMigratedDevicesViewController&) {});
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel.migratedDevices.size(), 2u);
  EXPECT_EQ(screen->scanHeadingLabel->text(),
            vantaline::localized("pairing_multiple_device_linked"));
  EXPECT_TRUE(screen->navigationItem().hidesBackButton);
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title, vantaline::localized("def_skip"));
  EXPECT_TRUE(screen->beginPairingButton->isHidden());
  auto& list = *screen->scannedDevicesCollectionView;
  const auto frame = list.frame();
  list.setFrame({frame.origin.x, frame.origin.y, 390, frame.size.height});
  EXPECT_EQ(screen->sizeForItemAt(list, platform::ui::IndexPath{0, 0}),
            (platform::ui::Size{170, 180}));
  list.setFrame(frame);
  app().settle();
  EXPECT_EQ(list.visibleCells().size(), 2u);
  int watchRow = -1;
  for (size_t i = 0; i < screen->viewModel.migratedDevices.size(); ++i)
    if (screen->viewModel.migratedDevices[i].deviceLocalName() == "kv_00000150a1")
      watchRow = static_cast<int>(i);
  ASSERT_GE(watchRow, 0);
  list.userSelectItem(platform::ui::IndexPath{0, watchRow});
  app().settle();
  EXPECT_FALSE(screen->beginPairingButton->isHidden());
  EXPECT_EQ(screen->beginPairingButton->currentTitle(),
            vantaline::localized("device_selection_next_your_details"));
  {
    // The picked watch's tile stands out from the other one.
    auto tileColour = [&](int row) {
      auto cell = list.cellForItem(platform::ui::IndexPath{0, row});
      EXPECT_TRUE(cell);
      auto picture = cell ? platform::ui::snapshotImage(*cell, 1)
                          : platform::ui::snapshotImage(*screen->view(), 1);
      EXPECT_TRUE(picture);
      return picture ? picture->pixel(8, 8) : std::nullopt;
    };
    const auto chosen = tileColour(watchRow);
    const auto other = tileColour(1 - watchRow);
    ASSERT_TRUE(chosen && other);
    EXPECT_NE(*chosen, *other) << "the chosen tile looks like the other one";
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("MigratedDevices")));
  screen->beginPairingButton->tapped();
  app().settle();
  auto details = top();
  ASSERT_TRUE(details);
  EXPECT_NE(details, screen);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::PersonalDetailsTarget>(details));
  appNavigation()->popToViewController(screen.get(), false);
  app().settle();
  EXPECT_TRUE(screen->beginPairingButton->isHidden()) << "every appearance starts unchosen";
  screen->skipButtonAction();
  runUntil([] { return false; }, 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      vantaline::AppDelegate::current()->window()->rootViewController()));
}

// An ECG add flow: a cancel button and the next step opens the combined monitor's recording intro
// with its ECG model; a success message with the AFib placeholder shows the icon in its place.
TEST_F(PairingRoadTest, TheCompleteSceneOfAnECGFlowOpensTheCombinedMonitorsIntro) {
  launchSignedIn();
  auto monitorModel = std::make_shared<vantaline::PairDeviceModel>(*model("VBP-200"));
  monitorModel->pairingSuccessMessage = "Paired. PLACEHOLDER_AFIB detection is on.";
  auto complete = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = monitorModel;
        s.isSuccessfulPairing = true;
        s.viewType = PairingViewType::ekgAdd;
      });
  ASSERT_TRUE(complete);
  ASSERT_TRUE(complete->navigationItem().rightBarButtonItem());
  EXPECT_EQ(complete->navigationItem().rightBarButtonItem()->title,
            vantaline::localized("def_cancel"));
  EXPECT_EQ(complete->nextButton->currentTitle(), vantaline::localized("record_new_ekg"));
  const std::string title = complete->titleLabel->attributedText().string();
  EXPECT_EQ(title.find("PLACEHOLDER_AFIB"), std::string::npos);
  EXPECT_NE(title.find(platform::graphics::AttributedString::attachmentCharacter),
            std::string::npos);
  // The badge keeps its picture's size (inline pictures stop at 30 points), so its letters read
  // in the title.
  const auto badge = platform::ui::imageNamed("AfibTextIcon");
  ASSERT_TRUE(badge);
  int badges = 0;
  const auto drawn = complete->titleLabel->attributedText();
  for (const auto& run : drawn.runs())
    if (run.attributes.attachment) {
      ++badges;
      EXPECT_EQ(run.attributes.attachment->bounds.size.width,
                std::min(30.0, std::trunc(badge->size().width)));
      EXPECT_EQ(run.attributes.attachment->bounds.size.height,
                std::min(30.0, std::trunc(badge->size().height)));
    }
  EXPECT_EQ(badges, 1);
  // On screen the red badge is centred on the title's letters, not hung below their baseline.
  {
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const double scale = image->scale();
    const auto title = complete->titleLabel->convertRectTo(complete->titleLabel->bounds(), nullptr);
    std::optional<int> redTop, redBottom, inkTop, inkBottom;
    for (int y = int(title.minY() * scale); y < int(title.maxY() * scale); ++y)
      for (int x = int(title.minX() * scale); x < int(title.maxX() * scale); ++x) {
        const auto p = image->pixel(x, y);
        if (!p)
          continue;
        const bool red = p->red > 180 && p->green < 80 && p->blue < 80;
        if (!red && p->red + p->green + p->blue >= 150)
          continue;
        auto& top = red ? redTop : inkTop;
        auto& bottom = red ? redBottom : inkBottom;
        top = std::min(top.value_or(y), y);
        bottom = std::max(bottom.value_or(y), y);
      }
    ASSERT_TRUE(redTop && inkTop) << "the badge and the letters are drawn";
    const double badgeMiddle = (*redTop + *redBottom) / 2.0 / scale;
    const double lettersMiddle = (*inkTop + *inkBottom) / 2.0 / scale;
    EXPECT_NEAR(badgeMiddle, lettersMiddle, 2)
        << "badge " << *redTop / scale << "-" << *redBottom / scale << ", letters "
        << *inkTop / scale << "-" << *inkBottom / scale;
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("CompleteAfib")));
  complete->nextButton->tapped();
  app().settle();
  auto intro = topAs<vantaline::EKGVelmoDuetraIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->selectDeviceElement.identifier, "RQ-4410T-Z");
}

// A transfer in progress keeps a monitor's failed screen where it is with the wait text; a
// thermometer connects again (one screen back) all the same.
TEST_F(PairingRoadTest, ARunningTransferBlocksTheRestartButNotAThermometersConnectAgain) {
  launchSignedIn();
  auto start = push<vantaline::OtherDevicesPairingInstructionViewController>(
      "OtherDevicesPairing", "OtherDevicesPairingInstructionViewController",
      [](vantaline::OtherDevicesPairingInstructionViewController&) {});
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(true);
  auto failed = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController", [&](vantaline::PairingCompleteViewController& s) {
        s.selectedDeviceModel = model("VBP-200");
      });
  failed->nextButton->tapped();
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("def_readings_transfer_wait"));
  EXPECT_EQ(top(), failed);
  EXPECT_TRUE(failed->nextButton->isUserInteractionEnabled());
  platform::ui::MessagePresenter::shared().hideAll();
  auto thermometer = thermometerModel();
  ASSERT_TRUE(thermometer);
  auto warm = push<vantaline::PairingCompleteViewController>(
      "Pairing", "PairingCompleteViewController",
      [&](vantaline::PairingCompleteViewController& s) { s.selectedDeviceModel = thermometer; });
  warm->nextButton->tapped();
  app().settle();
  EXPECT_EQ(top(), failed);
  EXPECT_TRUE(log_->contains("Connect again for - " + thermometer->displayName));
  vantaline::ConnectivityManager::shared().setIsSyncingStatus(false);
  ASSERT_TRUE(start);
}

// The failed screen's help link: with a pairing video (category 0 in this region) always shown;
// without one only before the first result screen was left.
TEST_F(PairingRoadTest, TheHelpLinkFollowsTheVideoAndTheCount) {
  launchSignedIn();
  struct Case {
    int64_t category;
    int count;
    bool shown;
  };
  for (const Case& c : {Case{0, 0, true}, Case{0, 2, true}, Case{1, 0, true}, Case{1, 2, false}}) {
    auto failedModel = std::make_shared<vantaline::PairDeviceModel>(*model("VBP-200"));
    failedModel->category = c.category;
    platform::UserDefaults::standard()->setInteger(c.count, "errorPairingDeviceCount");
    auto failed = push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) { s.selectedDeviceModel = failedModel; });
    EXPECT_EQ(!failed->bottomLinkButton->isHidden(), c.shown)
        << "category " << c.category << ", count " << c.count;
    EXPECT_EQ(failed->bottomLinkButton->editTitle(), "watch_video_trouble_title");
  }
}

// Restart goes back to the topmost start of the pairing: for a named model the catalogue counts,
// for a nameless one it does not.
TEST_F(PairingRoadTest, TheErrorScreenRestartsAtTheTopmostStartOfThePairing) {
  launchSignedIn();
  auto named = model("VBP-200");
  auto nameless = std::make_shared<vantaline::PairDeviceModel>(*named);
  nameless->name.clear();
  for (const bool withName : {true, false}) {
    SCOPED_TRACE(withName ? "named model" : "nameless model");
    auto instructions = push<vantaline::OtherDevicesPairingInstructionViewController>(
        "OtherDevicesPairing", "OtherDevicesPairingInstructionViewController",
        [](vantaline::OtherDevicesPairingInstructionViewController&) {});
    auto catalogue = push<vantaline::CompatibleDevicesViewController>(
        "OtherDevicesPairing", "CompatibleDevicesViewController",
        [](vantaline::CompatibleDevicesViewController&) {});
    auto error = push<vantaline::PairingErrorViewController>(
        "OtherDevicesPairing", "PairingErrorViewController",
        [&](vantaline::PairingErrorViewController& s) {
          s.selectedDeviceModel = withName ? named : nameless;
        });
    ASSERT_TRUE(error);
    error->restartPairingButton->tapped();
    app().settle();
    const auto expected =
        withName ? std::static_pointer_cast<platform::ui::ViewController>(catalogue)
                 : std::static_pointer_cast<platform::ui::ViewController>(instructions);
    EXPECT_EQ(top(), expected);
  }
}

// A category-0 model where the region has a pairing video: the error screen's second button is
// the video, and it sends nothing to support.
TEST_F(PairingRoadTest, TheErrorScreenOffersTheVideoInPlaceOfTheLogs) {
  launchSignedIn();
  auto error = push<vantaline::PairingErrorViewController>(
      "OtherDevicesPairing", "PairingErrorViewController",
      [&](vantaline::PairingErrorViewController& s) { s.selectedDeviceModel = model("VBP-200"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->shareReportButton->currentTitle(),
            vantaline::localized("watch_video_button_title"));
  EXPECT_EQ(error->appTroubleErrorLabel->text(), vantaline::localized("watch_video_error_message"));
  EXPECT_TRUE(error->visitWebsiteButtonView->isHidden());
  error->shareReportButton->tapped();
  runUntil([] { return false; }, 5);
  EXPECT_TRUE(sent("/logs").empty());
}

// A two-user model of included group 279 letters its users on the user-number screen.
TEST_F(PairingRoadTest, TheUsersOfA279ModelAreLettered) {
  launchSignedIn();
  auto lettered = std::make_shared<vantaline::PairDeviceModel>(*model("VBP-200"));
  lettered->deviceGroupIncludedGroupIDKey = "279";
  lettered->noOfUsers = 2;
  auto users = push<vantaline::PairingUserSelectionViewController>(
      "Pairing", "PairingUserSelectionViewController",
      [&](vantaline::PairingUserSelectionViewController& s) {
        s.selectedDeviceModel = lettered;
        s.scanData = std::make_shared<vantaline::ScanData>();
      });
  ASSERT_TRUE(users);
  auto& control = *users->userSelectionView;
  ASSERT_EQ(control.buttons.size(), 2u);
  EXPECT_EQ(control.buttons[0]->currentTitle(), "A");
  EXPECT_EQ(control.buttons[1]->currentTitle(), "B");
}

// With a paired watch the complete screen removes the phone's pending reminder notifications and
// plans the stored reminders again; without one they stay.
TEST_F(PairingRoadTest, APairedWatchReplansTheReminders) {
  launchSignedIn();
  auto& center = platform::UserNotificationCenter::current();
  auto pending = [&] {
    platform::NotificationRequest request;
    request.identifier = "bpNotificationKey-7";
    request.title = "Measure";
    center.add(request);
    app().settle();
  };
  auto open = [&] {
    push<vantaline::PairingCompleteViewController>(
        "Pairing", "PairingCompleteViewController",
        [&](vantaline::PairingCompleteViewController& s) {
          s.selectedDeviceModel = model("VBP-200");
          s.isSuccessfulPairing = true;
        });
    runUntil([] { return false; }, 2);
  };
  pending();
  open();
  EXPECT_EQ(center.pendingRequests().size(), 1u) << "no watch: the reminders stay";
  storeMigratedDevice("kv_00000150a1", "6E400002-B5A3-F393-E0A9-E50E24DCCA9E", "TDM");
  ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
  open();
  for (const auto& request : center.pendingRequests())
    EXPECT_NE(request.identifier, "bpNotificationKey-7");
}

// Two monitors in pairing mode on the radio: the scan lists both, a finger on the second pairs
// that one (its user 2 is free), the user-number scene resumes with 2, and the cloud and the
// phone get the tapped monitor with user 2. The scan's time limit passing while the user reads
// the complete scene changes nothing.
TEST_F(PairingRoadTest, TheScanPairsTheTappedOneOfTwoMonitorsOverTheRadio) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  sim::BloodPressureMonitorImage second = image_;
  auto other = addLinkDevice(*radio_, "Monitor B", 0, kMonitorModel, "B2",
                             sim::ProprietaryCommands::bloodPressureMonitorLayout(), kSerialPrefix,
                             [second](const platform::Data& productIndex) mutable {
                               second.productIndex = productIndex;
                               return sim::buildBloodPressureMonitor(second);
                             });
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  using Scan = vantaline::PairingScanViewController;
  auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                         [&](Scan& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(scan);
  ASSERT_TRUE(runUntil([&] { return scan->viewModel.scannedDeviceList.size() == 2; }, 60));
  EXPECT_EQ(scan->scanHeadingLabel->text(),
            vantaline::localized("multiple_device_available_to_pair"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("ScanTwoOnTheRadio")));
  const std::string wanted = ConnectedDevice::lowercasedLocalName(other.advertiser.localName());
  int row = -1;
  for (size_t i = 0; i < scan->viewModel.scannedDeviceList.size(); ++i)
    if (scan->viewModel.scannedDeviceList[i]->localName == wanted)
      row = static_cast<int>(i);
  ASSERT_GE(row, 0) << wanted;
  const std::string peripheral = scan->viewModel.scannedDeviceList[row]->bdAdress;
  scan->scannedDevicesCollectionView->layoutIfNeeded();
  auto cell = scan->scannedDevicesCollectionView->cellForItem({0, row});
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell));
  app().settle();
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_EQ(users->registeredUsersForDevice, std::vector<int32_t>{1});
  ASSERT_EQ(users->userSelectionView->buttons.size(), 2u);
  ASSERT_TRUE(app().tap(users->userSelectionView->buttons[1]));
  app().settle();
  ASSERT_TRUE(app().tap(users->nextButton));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete->isSuccessfulPairing);
  ASSERT_TRUE(complete->connectedDevice);
  EXPECT_EQ(complete->connectedDevice->deviceLocalName(), wanted);

  auto saves = sent("/user-device");
  ASSERT_EQ(saves.size(), 1u);
  auto body = platform::Json::parse(saves[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("deviceLocalName"), Value(wanted));
  EXPECT_EQ(body->asDictionary()->get("uuid"), Value(peripheral));
  EXPECT_EQ(body->asDictionary()->get("userNumberInDevice"), Value(int64_t{2}));
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto stored = ConnectedDevice::activeDevice(wanted, true, *database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->userNumbers(), std::vector<int64_t>{2});
  EXPECT_EQ(stored->userNumberInDevice(), 2);
  EXPECT_EQ(stored->uuid(), peripheral);
  EXPECT_FALSE(ConnectedDevice::activeDevice(
      ConnectedDevice::lowercasedLocalName(advertiser_.localName()), true, *database))
      << "the monitor not tapped is not stored";

  runUntil([] { return false; }, 120);
  EXPECT_FALSE(shownAlert()) << alertMessage().value_or("");
  EXPECT_EQ(top(), complete);
}

// A monitor this phone has already paired and a new one on the radio: a finger on the paired one
// is refused with "device_already_paired_message" and the list stays; a finger on the new one
// then pairs it.
TEST_F(PairingRoadTest, AfterTheAlreadyPairedRefusalTheScanPairsTheOtherMonitor) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  sim::BloodPressureMonitorImage second = image_;
  auto other = addLinkDevice(*radio_, "Monitor B", 0, kMonitorModel, "B2",
                             sim::ProprietaryCommands::bloodPressureMonitorLayout(), kSerialPrefix,
                             [second](const platform::Data& productIndex) mutable {
                               second.productIndex = productIndex;
                               return sim::buildBloodPressureMonitor(second);
                             });
  launchSignedIn();
  const std::string pairedName = ConnectedDevice::lowercasedLocalName(advertiser_.localName());
  ConnectedDevice paired;
  paired.update(
      Dictionary{{"deviceLocalName", Value(pairedName)}, {"uuid", Value("PHONE-A-PERIPHERAL")}});
  paired.setIsActive(1);
  paired.setApp("TDM");
  paired.setUserNumberInDevice(1);
  paired.setUserNumberList({1});
  storeRecord(paired);
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  using Scan = vantaline::PairingScanViewController;
  auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                         [&](Scan& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(scan);
  ASSERT_TRUE(runUntil([&] { return scan->viewModel.scannedDeviceList.size() == 2; }, 60));
  auto rowOf = [&](const std::string& name) {
    for (size_t i = 0; i < scan->viewModel.scannedDeviceList.size(); ++i)
      if (scan->viewModel.scannedDeviceList[i]->localName == name)
        return static_cast<int>(i);
    return -1;
  };
  auto tapRow = [&](int row) {
    scan->scannedDevicesCollectionView->layoutIfNeeded();
    auto cell = scan->scannedDevicesCollectionView->cellForItem({0, row});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell));
    app().settle();
  };
  const int pairedRow = rowOf(pairedName);
  ASSERT_GE(pairedRow, 0);
  tapRow(pairedRow);
  ASSERT_TRUE(runUntil([] { return shownAlert() != nullptr; }, 10));
  EXPECT_EQ(alertMessage(), vantaline::localized("device_already_paired_message"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("ScanAlreadyPaired")));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_EQ(top(), scan);
  EXPECT_FALSE(scan->deviceListView->isHidden()) << "the list stays";
  EXPECT_TRUE(scan->cancelPairButton->isEnabled());

  const std::string wanted = ConnectedDevice::lowercasedLocalName(other.advertiser.localName());
  const int otherRow = rowOf(wanted);
  ASSERT_GE(otherRow, 0);
  tapRow(otherRow);
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_EQ(users->scanData ? users->scanData->localName : std::string(), wanted);
}

// The user cancels the search while the one-user monitor is connecting and confirms: the screen
// is left, and the monitor's pairing does not go on behind it to the cloud or the phone.
TEST_F(PairingRoadTest, ACancelWhileConnectingSavesNothing) {
  useCatalogue([](platform::Array& catalogue) {
    platform::Array changed;
    for (const Value& entry : catalogue) {
      Dictionary model = entry.asDictionary() ? *entry.asDictionary() : Dictionary();
      if (model.get("identifier") == Value("VBP-200"))
        model.set("noOfUsers", Value(int64_t{1}));
      changed.push_back(Value(model));
    }
    catalogue = changed;
  });
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  auto below = top();
  auto pairing = push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(pairing);
  ASSERT_TRUE(runUntil([&] { return log_->contains("Connection State Connecting"); }, 300));
  ASSERT_TRUE(pairing->cancelPairButton->isEnabled());
  ASSERT_TRUE(app().tap(pairing->cancelPairButton));
  app().settle();
  ASSERT_EQ(shownTag(), 101);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_yes")));
  EXPECT_EQ(top(), below);
  pairing.reset();
  runUntil([] { return false; }, 120);
  EXPECT_EQ(top(), below);
  EXPECT_TRUE(sent("/user-device").empty());
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  EXPECT_FALSE(ConnectedDevice::activeDevice(
      ConnectedDevice::lowercasedLocalName(advertiser_.localName()), true, *database));
}

// The four-user scale: four buttons of 50 points each, the device drawn with the user picture;
// its last number is chosen, and the scale is resumed, sent and stored with user 4.
TEST_F(PairingRoadTest, TheLastUserOfTheFourUserScaleIsPairedAndStored) {
  const platform::Data scalePrefix{0x56, 0x53, 0x43, 0x34, 0x30, 0x30, 0x00,
                                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
  auto scale =
      addLinkDevice(*radio_, "Scale", 1, 0x0110, "B2", sim::ProprietaryCommands::scaleLayout(),
                    scalePrefix, [](const platform::Data& productIndex) {
                      sim::Scale image;
                      image.productIndex = productIndex;
                      image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
                      return sim::buildScale(image);
                    });
  launchSignedIn();
  auto scaleModel = model("VSC-400");
  ASSERT_TRUE(scaleModel);
  ASSERT_EQ(scaleModel->noOfUsers, 4);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = scaleModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  auto& control = *users->userSelectionView;
  ASSERT_EQ(control.buttons.size(), 4u);
  EXPECT_EQ(users->widthConstraint, 200);
  ASSERT_TRUE(app().tap(control.buttons[3]));
  app().settle();
  EXPECT_EQ(users->userSelected, std::vector<int32_t>{4});
  EXPECT_TRUE(platform::ui::snapshot(gallery("UserSelectionScale")));
  ASSERT_TRUE(app().tap(users->nextButton));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete->isSuccessfulPairing);
  EXPECT_TRUE(log_->contains("Start Resume Connection with User - 4"));
  auto saves = sent("/user-device");
  ASSERT_EQ(saves.size(), 1u);
  auto body = platform::Json::parse(saves[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("userNumberInDevice"), Value(int64_t{4}));
  EXPECT_EQ(body->asDictionary()->get("userNumberList"), Value(platform::Array{Value(int64_t{4})}));
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto stored = ConnectedDevice::activeDevice(
      ConnectedDevice::lowercasedLocalName(scale.advertiser.localName()), true, *database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->userNumbers(), std::vector<int64_t>{4});
  EXPECT_EQ(stored->userNumberInDevice(), 4);
}

// The monitor goes out of reach while the user-number scene waits for the choice: the confirmed
// choice ends on the failed complete scene, and nothing is sent or stored.
TEST_F(PairingRoadTest, AMonitorLostDuringTheChoiceEndsAsAFailedPairing) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  radio_->removeDevice(monitor_->identifier());
  runUntil([] { return false; }, 30);
  EXPECT_EQ(top(), users) << "the scene waits for the choice";
  ASSERT_EQ(users->userSelectionView->buttons.size(), 2u);
  ASSERT_TRUE(app().tap(users->userSelectionView->buttons[1]));
  app().settle();
  ASSERT_TRUE(app().tap(users->nextButton));
  app().settle();
  ASSERT_TRUE(runUntil(
      [&] {
        return topAs<vantaline::PairingCompleteViewController>() != nullptr ||
               shownAlert() != nullptr;
      },
      300))
      << "the confirmed choice is answered";
  auto failed = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(failed) << alertMessage().value_or("");
  EXPECT_FALSE(failed->isSuccessfulPairing);
  EXPECT_TRUE(sent("/user-device").empty());
}

// Back from the user-number scene (Bluetooth went off and the user cancelled), the search screen
// and the scan screen search again with their search look: the cancel button and the steps, and
// no connection animation, which belongs to a connected device.
TEST_F(PairingRoadTest, BackFromTheUserNumberSceneTheSearchLooksLikeASearch) {
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  struct Shown {
    std::shared_ptr<platform::ui::ViewController> screen;
    std::shared_ptr<platform::ui::AnimatedImageView> animation;
    std::shared_ptr<platform::ui::Button> cancel;
    std::shared_ptr<platform::ui::Label> title;
  };
  struct Case {
    std::string name;
    std::function<Shown()> open;
    std::string searchTitle;
  };
  std::vector<SimulatedLinkDevice> devices;
  const std::vector<Case> cases = {
      {"Search",
       [&] {
         auto pairing = push<vantaline::PairingViewController>(
             "Pairing", "PairingViewController", [&](vantaline::PairingViewController& screen) {
               screen.selectedDeviceModel = monitorModel;
             });
         return Shown{pairing, pairing->bluetoothAnimationImage, pairing->cancelPairButton,
                      pairing->titleLabel};
       },
       monitorModel->searchingMessage},
      {"Scan",
       [&] {
         using Scan = vantaline::PairingScanViewController;
         auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                                [&](Scan& screen) { screen.selectedDeviceModel = monitorModel; });
         // A monitor of its own: the first case's one may still be held by its session.
         sim::BloodPressureMonitorImage second = image_;
         devices.push_back(addLinkDevice(*radio_, "Monitor B", 0, kMonitorModel, "B2",
                                         sim::ProprietaryCommands::bloodPressureMonitorLayout(),
                                         kSerialPrefix,
                                         [second](const platform::Data& productIndex) mutable {
                                           second.productIndex = productIndex;
                                           return sim::buildBloodPressureMonitor(second);
                                         }));
         const std::string wanted =
             ConnectedDevice::lowercasedLocalName(devices.back().advertiser.localName());
         int row = -1;
         EXPECT_TRUE(runUntil(
             [&] {
               const auto& list = scan->viewModel.scannedDeviceList;
               for (size_t i = 0; i < list.size(); ++i)
                 if (list[i]->localName == wanted)
                   row = static_cast<int>(i);
               return row >= 0;
             },
             60));
         scan->scannedDevicesCollectionView->layoutIfNeeded();
         auto cell = scan->scannedDevicesCollectionView->cellForItem({0, std::max(row, 0)});
         EXPECT_TRUE(cell && app().tap(cell));
         app().settle();
         return Shown{scan, scan->bluetoothAnimationImage, scan->cancelPairButton,
                      scan->titleLabel};
       },
       vantaline::localized("legacy_search_device")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shown shown = c.open();
    ASSERT_TRUE(shown.screen);
    ASSERT_TRUE(runUntil(
        [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
    auto users = topAs<vantaline::PairingUserSelectionViewController>();
    users->onPairingFailure(velmo::ErrorInfo::make(0x0000000200000002));
    app().settle();
    ASSERT_EQ(shownTag(), 100);
    ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_cancel")));
    ASSERT_EQ(top(), shown.screen);
    EXPECT_TRUE(shown.animation->isHidden() || !shown.animation->isAnimating())
        << "the connection animation stays after the connection is gone";
    EXPECT_TRUE(shown.cancel->isEnabled());
    EXPECT_EQ(shown.cancel->alpha(), 1);
    EXPECT_EQ(shown.title->text(), c.searchTitle);
    EXPECT_TRUE(platform::ui::snapshot(gallery(c.name + "AgainAfterUserNumber")));
    platform::ui::MessagePresenter::shared().hideAll();
    appNavigation()->popViewController(false);
    app().settle();
  }
}

// The user-number scene holds the monitor's connection paused and shows no way back: a swipe
// from the edge does not leave it for the search screen (which would search for the monitor it
// still holds), and the choice then pairs as ever.
TEST_F(PairingRoadTest, TheUserNumberSceneCannotBeSwipedAway) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_TRUE(users->navigationItem().hidesBackButton);
  const size_t starts = logLinesWith(*log_, "Pairing Started for - ");
  (void)app().swipeBack();
  runUntil([] { return false; }, 2);
  EXPECT_EQ(top(), users) << "a swipe left the scene";
  EXPECT_EQ(logLinesWith(*log_, "Pairing Started for - "), starts) << "no new search";
  ASSERT_TRUE(app().tap(users->userSelectionView->buttons[1]));
  app().settle();
  ASSERT_TRUE(app().tap(users->nextButton));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete->isSuccessfulPairing);
  ASSERT_TRUE(complete->connectedDevice);
  EXPECT_EQ(complete->connectedDevice->userNumberInDevice(), 2);
}

// The search finds a monitor this phone has paired already: the model's repair message (tag 105),
// its OK logs "device is already pair - " and leaves; the stored record keeps its user and
// nothing is sent.
TEST_F(PairingRoadTest, TheSearchFindingAPairedMonitorLeavesItsRecordAlone) {
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  const std::string name = ConnectedDevice::lowercasedLocalName(advertiser_.localName());
  ConnectedDevice paired;
  paired.update(Dictionary{{"deviceLocalName", Value(name)}, {"uuid", Value("PERIPHERAL-OLD")}});
  paired.setIsActive(1);
  paired.setApp("TDM");
  paired.setUserNumberInDevice(2);
  paired.setUserNumberList({2});
  storeRecord(paired);
  auto below = top();
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil([] { return shownTag() == 105; }, 120));
  EXPECT_EQ(alertMessage(), monitorModel->repairMessage);
  EXPECT_TRUE(platform::ui::snapshot(gallery("SearchAlreadyPaired")));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_TRUE(log_->contains("device is already pair - " + monitorModel->displayName));
  EXPECT_EQ(top(), below);
  runUntil([] { return false; }, 60);
  EXPECT_FALSE(shownAlert());
  EXPECT_TRUE(sent("/user-device").empty());
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto stored = ConnectedDevice::activeDevice(name, true, *database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->userNumberInDevice(), 2);
  EXPECT_EQ(stored->uuid(), "PERIPHERAL-OLD");
}

// No monitor nearby: when the scan screen's scan runs out, its device-not-found offer stands over
// the screen dimmed with black at 70 %.
TEST_F(PairingRoadTest, TheScansNotFoundOfferDimsTheScreenBlack) {
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  using Scan = vantaline::PairingScanViewController;
  auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                         [&](Scan& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(scan);
  ASSERT_TRUE(runUntil([] { return shownTag() == 100; }, 120));
  EXPECT_EQ(alertMessage(), vantaline::localized("pairing_device_not_found"));
  runUntil([] { return false; }, 1);
  auto picture = platform::ui::snapshotImage();
  ASSERT_TRUE(picture);
  EXPECT_TRUE(platform::ui::snapshot(gallery("ScanNotFound")));
  // The screen's white at its left margin, halfway down, under the dim.
  const double scale = picture->scale();
  auto dimmed = picture->pixel(static_cast<int>(4 * scale), picture->pixelHeight() / 2);
  ASSERT_TRUE(dimmed);
  const int expected = static_cast<int>(std::lround(255 * 0.3));
  EXPECT_NEAR(dimmed->red, expected, 3);
  EXPECT_NEAR(dimmed->green, expected, 3);
  EXPECT_NEAR(dimmed->blue, expected, 3);
}

// The older app had this monitor paired with both its users: the user-number scene says both may
// be chosen and takes 1 and 2; the monitor is resumed with the first, and the cloud and the phone
// get both numbers, the last as the number in the device, in place of the older app's record.
TEST_F(PairingRoadTest, BothUsersOfAnOlderAppsMonitorAreChosenTogether) {
  image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
  addMonitor();
  launchSignedIn();
  auto monitorModel = model("VBP-200");
  ASSERT_TRUE(monitorModel);
  const std::string name = ConnectedDevice::lowercasedLocalName(advertiser_.localName());
  ConnectedDevice older;
  older.update(Dictionary{{"deviceLocalName", Value(name)}, {"uuid", Value("PERIPHERAL-ZQ")}});
  older.setIsActive(1);
  older.setApp(ConnectedDevice::zqMarker);
  older.setUserNumberInDevice(1);
  older.setUserNumberList({1, 2});
  older.setDevicePairedWithMultiUsers(true);
  storeRecord(older);
  push<vantaline::PairingViewController>(
      "Pairing", "PairingViewController",
      [&](vantaline::PairingViewController& screen) { screen.selectedDeviceModel = monitorModel; });
  ASSERT_TRUE(runUntil(
      [&] { return topAs<vantaline::PairingUserSelectionViewController>() != nullptr; }, 300));
  auto users = topAs<vantaline::PairingUserSelectionViewController>();
  EXPECT_FALSE(users->bothUserSelectableLabel->isHidden());
  EXPECT_EQ(users->bothUserSelectableLabel->text(),
            vantaline::localized("multi_user_both_selectable"));
  auto& control = *users->userSelectionView;
  ASSERT_EQ(control.buttons.size(), 2u);
  ASSERT_TRUE(app().tap(control.buttons[0]));
  ASSERT_TRUE(app().tap(control.buttons[1]));
  app().settle();
  EXPECT_EQ(users->userSelected, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(log_->contains("User selected [1, 2] for device " + monitorModel->name));
  EXPECT_TRUE(platform::ui::snapshot(gallery("UserSelectionBoth")));
  ASSERT_TRUE(app().tap(users->nextButton));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 300));
  auto complete = topAs<vantaline::PairingCompleteViewController>();
  ASSERT_TRUE(complete->isSuccessfulPairing);
  EXPECT_TRUE(log_->contains("Start Resume Connection with User - 1"));
  EXPECT_FALSE(log_->contains("Start Resume Connection with User - 2"));
  auto saves = sent("/user-device");
  ASSERT_EQ(saves.size(), 1u);
  auto body = platform::Json::parse(saves[0].body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("userNumberList"),
            Value(platform::Array{Value(int64_t{1}), Value(int64_t{2})}));
  EXPECT_EQ(body->asDictionary()->get("userNumberInDevice"), Value(int64_t{2}));
  auto database = refreshedDatabase();
  ASSERT_TRUE(database);
  auto stored = ConnectedDevice::activeDevice(name, true, *database);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->app(), "TDM");
  EXPECT_EQ(stored->userNumbers(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(stored->userNumberInDevice(), 2);
  EXPECT_TRUE(stored->devicePairedWithMultiUsers());
}

// What a user needs of the consent screen's text: the whole of it in its label, beside its box,
// the box on the side the language reads from, above the proceed button.
std::optional<std::string> consentLayoutFault(vantaline::PPWConsentViewController& consent,
                                              bool rightToLeft) {
  const auto& box = *consent.consentCheckBox;
  const auto& label = *consent.consentTitleLebel;
  const double width = consent.view()->bounds().size.width;
  const auto boxFrame = box.frame();
  const auto labelFrame = label.frame();
  if (box.isHidden() || label.text().empty())
    return "no box or no text";
  const double needed = std::ceil(label.sizeThatFits({labelFrame.width(), 10000}).height);
  if (labelFrame.height() + 0.5 < needed)
    return "the text needs " + std::to_string(needed) + " points, its label has " +
           std::to_string(labelFrame.height());
  if (rightToLeft ? boxFrame.maxX() < width - 20 : boxFrame.minX() > 20)
    return "the box is not at the side the text starts from";
  if (rightToLeft ? labelFrame.maxX() > boxFrame.minX() : labelFrame.minX() < boxFrame.maxX())
    return "the text runs under the box";
  if (std::abs(rightToLeft ? boxFrame.minX() - labelFrame.maxX()
                           : labelFrame.minX() - boxFrame.maxX()) > 16)
    return "the text stands apart from its box";
  if (boxFrame.minY() < labelFrame.minY() - 8 || boxFrame.minY() > labelFrame.minY() + 8)
    return "the box is not beside the text's first line";
  if (labelFrame.maxY() > consent.proceedButton->frame().minY())
    return "the text runs under the proceed button";
  return std::nullopt;
}

// The consent screen opened as the scan screen opens it for a pulse-wave monitor, its text in.
std::shared_ptr<vantaline::PPWConsentViewController> openConsentFromTheScan(
    platform::ui::AppHarness& app,
    vantaline::PairingScanViewController& scan) {
  scan.onScanResult(
      std::vector<std::shared_ptr<vantaline::ScanData>>{found("nodarvix_00000090a1", "P-144")});
  app.settle();
  scan.didSelectItemAt(*scan.scannedDevicesCollectionView, {0, 0});
  platform::RunLoop::main().runUntil(
      [] {
        auto consent =
            std::dynamic_pointer_cast<vantaline::PPWConsentViewController>(innermostAppScreen());
        return consent && !consent->consentCheckBox->isHidden();
      },
      std::chrono::seconds(10));
  app.settle();
  return std::dynamic_pointer_cast<vantaline::PPWConsentViewController>(innermostAppScreen());
}

// In each language the consent box leads the line its text starts, and the text stands beside it
// whole: at the right in Arabic.
TEST_F(PairingRoadTest, TheConsentBoxLeadsItsTextOnTheLanguagesSide) {
  useCatalogue(
      [](platform::Array&) {},
      [](Dictionary& configuration) { configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true)); });
  launchSignedIn();
  struct Case {
    const char* language;
    bool rightToLeft;
  };
  for (const Case& c : {Case{"en-US", false}, Case{"de-DE", false}, Case{"ar", true}}) {
    SCOPED_TRACE(c.language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(c.language);
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::forceLeftToRight);
    using Scan = vantaline::PairingScanViewController;
    auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                           [&](Scan& screen) { screen.selectedDeviceModel = model("VBP-200"); });
    ASSERT_TRUE(scan);
    auto consent = openConsentFromTheScan(app(), *scan);
    ASSERT_TRUE(consent) << (top() ? top()->className() : std::string("no screen"));
    EXPECT_EQ(consent->consentTitleLebel->text().find('['), std::string::npos);
    EXPECT_EQ(consentLayoutFault(*consent, c.rightToLeft), std::nullopt);
    EXPECT_TRUE(platform::ui::snapshot(gallery(std::string("Consent-") + c.language)));
    // A finger in the middle of the link, where the label draws it, opens the directions.
    const std::string asked = vantaline::localized("i_read_the_before_use_directions");
    const size_t open = asked.find('['), close = asked.find(']');
    ASSERT_NE(close, std::string::npos);
    auto& label = consent->consentTitleLebel;
    std::optional<platform::ui::Point> onLink;
    for (double x = 1; x < label->bounds().size.width && !onLink; x += 2)
      for (double y = 1; y < label->bounds().size.height && !onLink; y += 2)
        if (auto at = label->characterIndexAt({x, y}); at && *at >= open + 4 && *at < close - 4)
          onLink = platform::ui::Point{x, y};
    ASSERT_TRUE(onLink) << "the link is drawn in the label";
    ASSERT_TRUE(app().tapAt(label, *onLink));
    runUntil([] { return false; }, 1);
    auto directions = topAs<vantaline::ReadBeforeUseViewController>();
    ASSERT_TRUE(directions) << (top() ? top()->className() : std::string("no screen"));
    ASSERT_TRUE(app().tap(directions->crossButton));
    runUntil([] { return false; }, 1);
    ASSERT_EQ(top(), consent);
    consent->backAction();
    app().settle();
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// Where the region asks for the consent through the consent service, the service's own text,
// three lines long, reads whole beside the box; ticking it and proceeding saves the pulse-wave
// purpose as given with the service, and the scan screen pairs the monitor.
TEST_F(PairingRoadTest, TheConsentServicesLongTextReadsWholeAndItsTickIsSaved) {
  useCatalogue(
      [](platform::Array&) {},
      [](Dictionary& configuration) { configuration.set("IS_PPW_CONSENT_REQUIRED", Value(true)); });
  launchSignedIn();
  auto& regions = vantaline::RegionSettingsManager::shared();
  auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
  settings->oneTrustEnabled = true;
  settings->ppwConsentRequired = true;
  settings->oneTrustCredential = std::make_shared<vantaline::OneTrustCredential>(
      Dictionary{{"PROD", Value(Dictionary{{"CDN_LOCATION", Value("cdn.example")},
                                           {"DOMAIN_IDENTIFIER", Value("domain-1")}})}});
  regions.setSelectedRegionSettings(settings);
  auto& features = vantaline::FeatureManager::shared();
  features.notifyRegionSettingsChanged(settings);
  for (const auto& feature : features.features())
    if (auto* receiver = dynamic_cast<vantaline::ForceUpdateFeatureInterface*>(feature.get()))
      receiver->forceUpdate(true);
  const std::string text =
      "I agree that the pulse-wave data of my monitor is stored and analysed, so that the app "
      "can show each reading together with what its pulse wave shows.";
  auto client = vantaline::ConsentClientStandIn::shared();
  ASSERT_TRUE(client);
  client->queueAnswer({true,
                       R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [{"id":
       "road-ppw", "status": "NO_CONSENT", "label": "Pulse wave", "languages": [{"name":
       "Pulse wave", "description": ")" +
                           text + R"(", "language": "en-US", "default": true}],
       "attributes": {"tdFeature": ["ppw"]}}]}}}})",
                       std::nullopt});

  using Scan = vantaline::PairingScanViewController;
  auto scan = push<Scan>("OtherDevicesPairing", "PairingScanViewController",
                         [&](Scan& screen) { screen.selectedDeviceModel = model("VBP-200"); });
  ASSERT_TRUE(scan);
  auto consent = openConsentFromTheScan(app(), *scan);
  ASSERT_TRUE(consent) << (top() ? top()->className() : std::string("no screen"));
  EXPECT_EQ(consent->consentTitleLebel->text(), text);
  EXPECT_EQ(consentLayoutFault(*consent, false), std::nullopt);
  EXPECT_FALSE(consent->consentCheckBox->checked()) << "not given yet";
  EXPECT_FALSE(consent->proceedButton->isEnabled());
  EXPECT_TRUE(platform::ui::snapshot(gallery("Consent-service")));

  ASSERT_TRUE(app().tap(consent->consentCheckBox));
  app().settle();
  EXPECT_TRUE(consent->proceedButton->isEnabled());
  ASSERT_TRUE(app().tap(consent->proceedButton));
  ASSERT_TRUE(
      runUntil([&] { return topAs<vantaline::PairingCompleteViewController>() != nullptr; }, 10));
  const auto saved = client->savedValues();
  ASSERT_TRUE(saved.count("road-ppw"));
  EXPECT_EQ(saved.at("road-ppw"), 1) << "saved as given";
}

}  // namespace
}  // namespace apptest
