#include "sim/demo/HeadlessAppStart.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "user/UserProfileManager.h"

namespace sim {
namespace {

constexpr const char* kHeadlessUser = "pat.jones@example.org";
constexpr double kSettleSeconds = 5;

// What a stage's steps act on: the stand-in and the radio of that start.
struct HeadlessRun {
  WebServiceStandIn& standIn;
  SimulatedRadio& radio;
  platform::ui::AppHarness& harness;
  // After the picture, before the app ends: what the stage started comes to rest, so that none
  // of it runs on once the start is over.
  std::function<void()> cleanUp;
};

struct HeadlessStage {
  std::string picture;
  // Before the launch: the user, the stand-in's answers and the devices on the radio.
  std::function<void(HeadlessRun&)> prepare;
  // Virtual seconds the start runs before the picture; none: the first laid-out frame.
  std::optional<double> settle;
  // After the settled start: what the user and the devices do next, before the picture; false
  // when it did not get there (the picture is still written).
  std::function<bool(HeadlessRun&)> then;
};

void signInHeadlessUser(WebServiceStandIn& standIn) {
  standIn.addUser(kHeadlessUser, "Headless#Start-1");
  const auto tokens = standIn.issueTokens(kHeadlessUser);
  vantaline::Authentication::saveTokens(
      platform::Dictionary{{"accessToken", platform::Value(tokens.accessToken)},
                           {"refreshToken", platform::Value(tokens.refreshToken)},
                           {"idToken", platform::Value(tokens.idToken)},
                           {"expiresIn", platform::Value(tokens.expiresIn)}});
  vantaline::Authentication::setUserLoggedIn();
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  vantaline::UserProfileManager::setCurrentUserEmail(kHeadlessUser);
}

// The signed-in user with a stored profile of this app (keeping data in the cloud), past the
// profile set-up; the database stays open.
std::shared_ptr<platform::db::Database> signInHeadlessUserWithProfile(WebServiceStandIn& standIn) {
  signInHeadlessUser(standIn);
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  if (!vantaline::DataManager::shared().openDatabaseSynchronously())
    return nullptr;
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return nullptr;
  vantaline::UserProfile profile;
  profile.setEmailAddress(kHeadlessUser);
  profile.setCountry(std::string("US"));
  profile.setLocale("en-US");
  profile.setAppRoot("TDM");
  profile.setCloudOpt(true);
  (void)(*database)->write([&] { (*database)->add(profile, platform::db::UpdatePolicy::all); });
  return *database;
}

// The signed-in user and one paired monitor of the catalogue: a start that reaches the tab bar.
void signInHeadlessUserWithMonitor(WebServiceStandIn& standIn) {
  auto database = signInHeadlessUserWithProfile(standIn);
  if (!database)
    return;
  vantaline::ConnectedDevice monitor;
  monitor.setDeviceLocalName("blesmart_00000190a1b2");
  monitor.setUuid("headless-monitor");
  monitor.setIsActive(1);
  monitor.setApp("TDM");
  (void)database->write([&] { database->add(monitor, platform::db::UpdatePolicy::all); });
}

// The sample monitor of the dashboard stage: a link device on the simulated radio (the catalogue's
// VBP-200 memory map), advertising the maker's service, with readings of user 1.
struct HeadlessMonitor {
  std::shared_ptr<JorvelLinkDevice> device = JorvelLinkDevice::create();
  std::shared_ptr<ProprietaryCommands> commands =
      std::make_shared<ProprietaryCommands>(ProprietaryCommands::bloodPressureMonitorLayout());
  BloodPressureMonitorImage image;
  MakerAdvertiser advertiser{0, 0x0200, link::kCompanyIdentifier};

  void addTo(SimulatedRadio& radio) {
    const platform::Data serial{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                0x31, 0x53, 0x75, 0x97, 0xb9, 0xdb, 0xfe};
    auto productIndex =
        ProprietaryCommands::makeProductIndex(serial, ProprietaryCommands::ProductIndexKind::Valid);
    commands->setProductIndex(productIndex);
    image.productIndex = platform::Data(productIndex.bytes(), 11);
    image.users[0].dateOfBirth = Clock{1980, 5, 6};
    measure(Clock{2023, 11, 10, 8, 15, 0}, 126, 84, 66);
    device->setProprietaryCommands(commands);
    advertiser.setServiceUUIDs({link::kService});
    advertiser.setNameSuffix("H1");
    advertiser.setFlags({.pairing = true});
    advertiser.apply(*device);
    radio.addDevice(device);
  }
  // A new reading of user 1 in the monitor's memory.
  void measure(Clock time, int systolic, int diastolic, int pulse) {
    image.users[0].measure(time, systolic, diastolic, pulse);
    auto built = buildBloodPressureMonitor(image);
    for (const auto& [offset, bytes] : commands->placements(built.settingIndex, built.records))
      device->writeMemory(offset, bytes);
  }
  // Out of pairing mode, announcing user 1's newest reading.
  void announceNewReadings() {
    advertiser.setFlags({});
    advertiser.setLatestSequenceNumber(1, static_cast<uint16_t>(image.users[0].lastSequence));
    advertiser.apply(*device);
  }
};

// Pairs as the pairing screens do: what the connectivity reports.
class HeadlessPairing : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(
      const std::optional<std::vector<std::shared_ptr<vantaline::ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const platform::Dictionary& info) override { success = info; }
  std::optional<std::string> failure;
  std::optional<platform::Dictionary> success;
};

bool runFor(double seconds, const std::function<bool()>& done) {
  return platform::RunLoop::main().runUntil(done, platform::secondsToDuration(seconds));
}

// The monitor paired for user 1 with automatic transfer on, as the pairing screens leave it.
bool pairHeadlessMonitor(HeadlessMonitor& monitor) {
  std::shared_ptr<vantaline::PairDeviceModel> model;
  for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
    if (entry && entry->identifier == "VBP-200")
      model = entry;
  if (!model)
    return false;
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  auto manager = vantaline::ConnectivityManager::create();
  auto pairing = std::make_shared<HeadlessPairing>();
  manager->pairDelegateZKM = pairing;
  manager->startScan(model);
  runFor(300, [&] { return pairing->success || pairing->failure; });
  auto scanData = pairing->success
                      ? pairing->success->get("scanData").objectAs<vantaline::ScanData>()
                      : nullptr;
  bool paired = false;
  if (scanData) {
    platform::Dictionary record = *pairing->success;
    record.set("deviceLocalName", scanData->localName);
    record.set("uuid", scanData->bdAdress);
    record.set("userNumberInDevice", platform::Value(int64_t{1}));
    vantaline::ConnectedDevice device;
    device.update(record);
    device.setDeviceLocalName(scanData->localName);
    device.setUserNumberInDevice(1);
    device.setAutoSync(1);
    device.setIsActive(1);
    device.setApp("TDM");
    device.setName(model->displayName);
    device.setModelName(model->name);
    auto database = platform::db::Database::open();
    paired = database && *database && device.markUpdated(**database);
    manager->resumeConnection(1, scanData);
    paired = runFor(300,
                    [&] {
                      return log->contains("Connectivity: Received onSetDeviceSetting Callback");
                    }) &&
             paired;
    runFor(30, [] { return false; });
  }
  platform::Log::removeSink(log);
  monitor.announceNewReadings();
  return paired;
}

// The dashboard stage after the first start: the monitor is paired, takes three new readings
// (the newest 128/82, pulse 70) and the app starts again; its automatic transfer runs until the
// end of the transfer operation has been handled and the readings uploaded.
bool transferFromHeadlessMonitor(HeadlessRun& run, HeadlessMonitor& monitor) {
  auto& devices = vantaline::ConnectedDeviceManager::shared();
  devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  if (!pairHeadlessMonitor(monitor))
    return false;
  monitor.measure(Clock{2023, 11, 12, 7, 5, 12}, 131, 86, 74);
  monitor.measure(Clock{2023, 11, 13, 7, 2, 40}, 122, 80, 68);
  monitor.measure(Clock{2023, 11, 14, 8, 30, 3}, 128, 82, 70);
  monitor.announceNewReadings();

  platform::ui::MessagePresenter::shared().hideAll();
  platform::ui::Application::shared().terminate();
  platform::ui::Application::shared().setDelegate(nullptr);
  run.harness.settle();
  int ended = 0;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto token =
      center.addObserver("dataTransferStopAction", [&](const platform::Notification&) { ++ended; });
  vantaline::launchApplication();
  run.harness.settle();
  const bool transferred = runFor(600, [&] { return ended > 0; });
  // The readings are stored, the tiles reloaded and the upload answered.
  runFor(kSettleSeconds * 2, [] { return false; });
  center.removeObserver(token);
  // Once pictured: automatic transfer stops and the monitor leaves the radio; what is under way
  // ends (a scan's time-out is 60 s).
  run.cleanUp = [&run, &monitor] {
    vantaline::ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
    run.radio.removeDevice(monitor.device->identifier());
    runFor(90, [] { return false; });
  };
  return transferred && run.standIn.records(kHeadlessUser, "/v2/sync/bp").size() >= 3;
}

// The screen a window shows (the top of a navigation controller) and what is presented over it.
std::string windowScreens(const platform::ui::Window& window) {
  auto root = window.rootViewController();
  if (!root)
    return "nothing";
  auto shown = root;
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root))
    if (auto top = navigation->topViewController())
      shown = top;
  std::string text = shown->className();
  for (auto presented = root->presentedViewController(); presented;
       presented = presented->presentedViewController())
    text += " presenting " + presented->className();
  return text;
}

// The app delegate's window, then every other visible window over it (alerts, overlays).
std::string shownScreens(const std::shared_ptr<platform::ui::Window>& main) {
  std::string text = main ? windowScreens(*main) : std::string("no window");
  for (const auto& window : platform::ui::Application::shared().windows())
    if (window != main && !window->isHidden() && window->rootViewController())
      text += ", under " + windowScreens(*window);
  if (auto popUp = platform::ui::MessagePresenter::shared().current())
    text += ", pop-up " + popUp->className();
  return text;
}

bool runHeadlessStage(std::FILE* out,
                      const std::filesystem::path& folder,
                      const HeadlessStage& stage) {
  platform::ui::AppHarness harness("phone");
  auto radio = SimulatedRadio::create();
  radio->install();
  WebServiceStandIn standIn;
  platform::net::NetworkSettings::setWebServiceBaseURL(standIn.baseURL());
  platform::net::NetworkReachabilityManager::setTestingStatus(
      platform::net::NetworkReachabilityManager::Status::reachableViaEthernetOrWiFi);
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  // The preparation writes what an earlier run of the app left, through the app's own code, which
  // asks the app's services; the launch installs them again.
  vantaline::installServices();
  HeadlessRun run{standIn, *radio, harness, nullptr};
  if (stage.prepare)
    stage.prepare(run);

  auto delegate = vantaline::launchApplication();
  if (stage.settle) {
    // The start's requests go to the stand-in over loopback: the run loop serves them while the
    // virtual clock runs.
    platform::RunLoop::main().runUntil([] { return false; },
                                       platform::secondsToDuration(*stage.settle));
    harness.settle();
  } else if (delegate->window())
    delegate->window()->layoutIfNeeded();
  bool reached = true;
  if (stage.then) {
    reached = stage.then(run);
    delegate = vantaline::AppDelegate::current();
    harness.settle();
  }

  const auto path = folder / stage.picture;
  auto written = platform::ui::snapshot(path);
  if (written && !reached)
    std::fprintf(out, "  %s: %s (the stage's steps did not finish)\n", path.c_str(),
                 shownScreens(delegate->window()).c_str());
  else if (written)
    std::fprintf(out, "  %s: %s\n", path.c_str(), shownScreens(delegate->window()).c_str());
  else
    std::fprintf(out, "  %s: not written: %s\n", path.c_str(),
                 written.error().localizedDescription().c_str());

  if (run.cleanUp)
    run.cleanUp();
  platform::ui::Application::shared().terminate();
  platform::ui::Application::shared().setDelegate(nullptr);
  platform::net::NetworkSettings::setWebServiceBaseURL(std::nullopt);
  platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
  return static_cast<bool>(written) && reached;
}

}  // namespace

int runHeadlessAppStart(std::FILE* out, const std::filesystem::path& folder) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::fprintf(out, "headless start, pictures in %s\n", folder.c_str());
  auto monitor = std::make_shared<HeadlessMonitor>();
  const std::vector<HeadlessStage> stages = {
      {"splash.png", nullptr, std::nullopt, nullptr},
      {"welcome.png", nullptr, kSettleSeconds, nullptr},
      {"forced-update.png",
       [](HeadlessRun& run) {
         signInHeadlessUser(run.standIn);
         run.standIn.setApplicationSettings(platform::Dictionary{
             {"forceUpdate", platform::Value(false)},
             {"currentStoreVersion", platform::Value("7.10.0")},
             {"minimumStoreVersion", platform::Value("7.10.0")},
             {"forceUpdateMessage", platform::Value("A new version is required.")},
             {"updateStoreLink", platform::Value("https://store.example/app/vantaline")}});
       },
       kSettleSeconds, nullptr},
      {"tab-bar.png", [](HeadlessRun& run) { signInHeadlessUserWithMonitor(run.standIn); },
       kSettleSeconds, nullptr},
      {"dashboard.png",
       [monitor](HeadlessRun& run) {
         signInHeadlessUserWithProfile(run.standIn);
         monitor->addTo(run.radio);
       },
       kSettleSeconds,
       [monitor](HeadlessRun& run) { return transferFromHeadlessMonitor(run, *monitor); }},
  };
  bool all = true;
  for (const auto& stage : stages)
    all = runHeadlessStage(out, folder, stage) && all;
  std::fflush(out);
  return all ? 0 : 1;
}

}  // namespace sim
