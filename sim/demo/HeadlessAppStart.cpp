#include "sim/demo/HeadlessAppStart.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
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
#include "sim/radio/SimulatedRadio.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "user/UserProfileManager.h"

namespace sim {
namespace {

constexpr const char* kHeadlessUser = "pat.jones@example.org";
constexpr double kSettleSeconds = 5;

struct HeadlessStage {
  std::string picture;
  // Before the launch: the user and the stand-in's answers.
  std::function<void(WebServiceStandIn&)> prepare;
  // Virtual seconds the start runs before the picture; none: the first laid-out frame.
  std::optional<double> settle;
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

// The signed-in user with a stored profile of this app and one paired monitor of the catalogue,
// past the profile set-up: a start that reaches the tab bar.
void signInHeadlessUserWithMonitor(WebServiceStandIn& standIn) {
  signInHeadlessUser(standIn);
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  if (!vantaline::DataManager::shared().openDatabaseSynchronously())
    return;
  auto database = platform::db::Database::open();
  if (!database)
    return;
  vantaline::UserProfile profile;
  profile.setEmailAddress(kHeadlessUser);
  profile.setCountry(std::string("US"));
  profile.setLocale("en-US");
  profile.setAppRoot("TDM");
  vantaline::ConnectedDevice monitor;
  monitor.setDeviceLocalName("blesmart_00000190a1b2");
  monitor.setUuid("headless-monitor");
  monitor.setIsActive(1);
  monitor.setApp("TDM");
  (void)(*database)->write([&] {
    (*database)->add(profile, platform::db::UpdatePolicy::all);
    (*database)->add(monitor, platform::db::UpdatePolicy::all);
  });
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
  if (stage.prepare)
    stage.prepare(standIn);

  auto delegate = vantaline::launchApplication();
  if (stage.settle) {
    // The start's requests go to the stand-in over loopback: the run loop serves them while the
    // virtual clock runs.
    platform::RunLoop::main().runUntil([] { return false; },
                                       platform::secondsToDuration(*stage.settle));
    harness.settle();
  } else if (delegate->window())
    delegate->window()->layoutIfNeeded();

  const auto path = folder / stage.picture;
  auto written = platform::ui::snapshot(path);
  if (written)
    std::fprintf(out, "  %s: %s\n", path.c_str(), shownScreens(delegate->window()).c_str());
  else
    std::fprintf(out, "  %s: not written: %s\n", path.c_str(),
                 written.error().localizedDescription().c_str());

  platform::ui::Application::shared().terminate();
  platform::ui::Application::shared().setDelegate(nullptr);
  platform::net::NetworkSettings::setWebServiceBaseURL(std::nullopt);
  platform::net::NetworkReachabilityManager::setTestingStatus(std::nullopt);
  return static_cast<bool>(written);
}

}  // namespace

int runHeadlessAppStart(std::FILE* out, const std::filesystem::path& folder) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::fprintf(out, "headless start, pictures in %s\n", folder.c_str());
  const std::vector<HeadlessStage> stages = {
      {"splash.png", nullptr, std::nullopt},
      {"welcome.png", nullptr, kSettleSeconds},
      {"forced-update.png",
       [](WebServiceStandIn& standIn) {
         signInHeadlessUser(standIn);
         standIn.setApplicationSettings(platform::Dictionary{
             {"forceUpdate", platform::Value(false)},
             {"currentStoreVersion", platform::Value("7.10.0")},
             {"minimumStoreVersion", platform::Value("7.10.0")},
             {"forceUpdateMessage", platform::Value("A new version is required.")},
             {"updateStoreLink", platform::Value("https://store.example/app/vantaline")}});
       },
       kSettleSeconds},
      {"tab-bar.png", signInHeadlessUserWithMonitor, kSettleSeconds},
  };
  bool all = true;
  for (const auto& stage : stages)
    all = runHeadlessStage(out, folder, stage) && all;
  std::fflush(out);
  return all ? 0 : 1;
}

}  // namespace sim
