/*
 * Runs the app's start behind a splash screen as a chain of callbacks. Appearing opens the
 * database; its result then sets up the language and the device managers and leads either to the
 * welcome screen or to the signed-in checks. A reachable network adds a server settings request,
 * whose pop-up can end the chain, and a launch can add a biometric prompt. What remains meets in
 * continueStart, which updates the session and signs in. The database result and the account are
 * passed along from step to step, not stored in the controller.
 */
#include "shell/SplashViewController.h"

#include "VelmoCommunicationLib.h"
#include "account/SignInViewController.h"
#include "analytics/SessionState.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "base/DayChange.h"
#include "data/BluetoothCentralManager.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "ecg/EKGConnectivityManager.h"
#include "network/ApplicationRequestTypes.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/WelcomeViewController.h"
#include "shell/AppDelegate.h"
#include "shell/NavigationManager.h"
#include "shell/SessionStart.h"
#include "sync/CloudDataManager.h"
#include "ui/BiometricHandler.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

// The biometric setting is read once, at construction; a change made while this splash is on
// screen does not affect it.
SplashViewController::SplashViewController()
    : splashViewModel(std::make_shared<SplashViewModel>()),
      enabledBioMetric(platform::UserDefaults::standard()->boolForKey("enabledBiometric")) {}

void SplashViewController::setSplashAsRoot(const std::shared_ptr<platform::ui::Window>& window,
                                           bool fromLaunch) {
  if (!window)
    return;
  auto splash = platform::ui::Storyboard::named("Account")->instantiate<SplashViewController>(
      "SplashViewController");
  if (!splash)
    return;
  splash->isLoadedFromDidFinishLaunch = fromLaunch;
  window->setRootViewController(BaseNavigationController::make(splash));
  window->makeKeyAndVisible();
}

platform::ui::StatusBarStyle SplashViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

void SplashViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The blocks hold the controller weakly, so replacing the splash as root ends the chain quietly:
  // each later step finds it gone and does nothing.
  std::weak_ptr<SplashViewController> weak =
      std::static_pointer_cast<SplashViewController>(shared_from_this());
  // Deferred to the next turn of the main queue, so the indicator and the database work start
  // after this appearance callback has returned.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self)
      return;
    self->startSplashIndicator();
    DataManager::shared().openDatabase(false, [weak](bool userDatabaseOpened) {
      if (auto splash = weak.lock())
        splash->continueAfterDatabaseOpened(userDatabaseOpened);
    });
  });
}

void SplashViewController::continueAfterDatabaseOpened(bool userDatabaseOpened) {
  WQAnalytics::shared().trackAction("Application Opened", "SPLASH", {});
  platform::ui::Accessibility::setLanguage(appLocalizedLanguage());
  // The app language follows the profile and the region; its bundle and the layout direction
  // follow the language.
  RegionSettingsManager::shared().applyAppLanguage();
  velmo::MBRTManager::initialize(ConnectivityManager::sharedInstance());
  EKGConnectivityManager::shared().setUpKit();
  BluetoothCentralManager::shared();

  // Every start follows the day.
  DayChange::watch(true);
  // The first launch ends here, before any account, network or biometric step.
  if (Authentication::isFirstLaunch()) {
    stopSplashIndicator();
    auto welcome = platform::ui::Storyboard::named("Welcome")->instantiate<WelcomeViewController>(
        "WelcomeViewController");
    NavigationManager::shared().makeRoot(welcome);
    return;
  }
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A start without a signed-in user, a monitor or a network goes on from local state and sends no
  // settings request. The monitor can be null, which counts as offline.
  if (Authentication::isUserLoggedIn() && monitor && monitor->isReachable()) {
    const UserAccount account = UserAccount::currentUser(userDatabaseOpened);
    std::weak_ptr<SplashViewController> weak =
        std::static_pointer_cast<SplashViewController>(shared_from_this());
    // The indicator keeps running during the request; applicationSettingsChecked stops it once the
    // response has been handled. The account is captured by value, since the local one is gone by
    // then.
    CloudDataManager::performApplicationRequest(
        ApplicationRequestType(ApplicationRequestType::Case::forceUpdate),
        [weak, account, userDatabaseOpened](const platform::Dictionary& response) {
          auto self = weak.lock();
          if (!self)
            return;
          self->splashViewModel->handleApplicationSettings(
              response, [weak, account, userDatabaseOpened](bool popupShown) {
                if (auto splash = weak.lock())
                  splash->applicationSettingsChecked(popupShown, userDatabaseOpened, account);
              });
        },
        WebService::create());
    return;
  }
  stopSplashIndicator();
  unlockOrContinue(userDatabaseOpened, UserAccount::currentUser(userDatabaseOpened));
}

void SplashViewController::applicationSettingsChecked(bool popupShown,
                                                      bool userDatabaseOpened,
                                                      const UserAccount& account) {
  stopSplashIndicator();
  // A forced pop-up has no way out but its store link.
  if (popupShown)
    return;
  unlockOrContinue(userDatabaseOpened, account);
}

void SplashViewController::unlockOrContinue(bool userDatabaseOpened, const UserAccount& account) {
  // The prompt belongs to the launch alone. A splash put up after a sign-out has
  // isLoadedFromDidFinishLaunch false and continues directly, even with the setting on.
  if (enabledBioMetric && isLoadedFromDidFinishLaunch)
    unlockWithBiometrics(userDatabaseOpened, account);
  else
    continueStart(userDatabaseOpened, account);
}

void SplashViewController::unlockWithBiometrics(bool userDatabaseOpened,
                                                const UserAccount& account) {
  std::weak_ptr<SplashViewController> weak =
      std::static_pointer_cast<SplashViewController>(shared_from_this());
  BiometricHandler::shared().authenticate(
      localized("touch_id_using_reason"),
      [weak, account, userDatabaseOpened](const std::optional<std::string>& message) {
        // The result is moved to the main queue because it leads to screen changes and may arrive
        // on another thread. The controller is locked only there, after the wait.
        platform::DispatchQueue::main()->async([weak, account, userDatabaseOpened, message] {
          if (auto self = weak.lock())
            self->biometricCheckFinished(message, userDatabaseOpened, account);
        });
      });
}

void SplashViewController::biometricCheckFinished(const std::optional<std::string>& errorMessage,
                                                  bool userDatabaseOpened,
                                                  const UserAccount& account) {
  // No message means success; any message, a cancelled prompt's included, counts as not unlocked
  // and leads to the sign-in screen without touching the session state.
  if (!errorMessage) {
    continueStart(userDatabaseOpened, account);
    return;
  }
  // The message is not shown: the sign-in screen offers the other ways in.
  SignInViewController::setAsRoot(startWindow());
}

void SplashViewController::continueStart(bool userDatabaseOpened, const UserAccount& account) {
  // The opened user database stands for being signed in here. The next screen is null, so
  // updateSessionState changes no root and autoLogin picks the route; the session state must be
  // set before it does.
  updateSessionState(userDatabaseOpened, nullptr, *this);
  autoLogin(account);
}

void SplashViewController::autoLogin(const UserAccount& account) {
  BaseViewController::autoLogin(account);
}

// The app delegate's window, where the start's screens become the root.
std::shared_ptr<platform::ui::Window> SplashViewController::startWindow() const {
  auto appDelegate = AppDelegate::current();
  return appDelegate ? appDelegate->window() : nullptr;
}

// The overlay covers the whole screen: the navigation stack the splash is in, bar included.
std::shared_ptr<platform::ui::View> SplashViewController::indicatorHost() {
  // Showing and hiding both ask here for the view, so the overlay is removed from the same view it
  // was added to as long as the splash stays in its navigation stack.
  auto navigation = navigationController();
  return navigation ? navigation->view() : view();
}

void SplashViewController::startSplashIndicator() {
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(indicatorHost(), {50, 24});
  // The overlay may be null when it could not be shown; the start goes on without it.
  if (overlay) {
    overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
    overlay->indicator()->color = platform::graphics::Color::whiteColor();
  }
}

void SplashViewController::stopSplashIndicator() {
  platform::ui::ActivityIndicatorOverlay::hide(indicatorHost());
}

void SplashViewController::show(const std::shared_ptr<platform::ui::ViewController>& next) {
  if (!next)
    return;
  platform::ui::Window* shown = window();
  // The shared pointer is kept in a local because shown is a raw pointer: it keeps the key window
  // alive until the root has been replaced. The key window is used only when the splash is in no
  // window itself.
  std::shared_ptr<platform::ui::Window> key = platform::ui::Application::shared().keyWindow();
  if (!shown)
    shown = key.get();
  if (shown)
    shown->setRootViewController(next);
}

}  // namespace vantaline
