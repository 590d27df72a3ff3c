/*
 * Applies the signed-in or signed-out state to the app's services and then hands the splash screen
 * its next screen. The two branches keep the "isLoggedOut" default opposite to the session, so
 * later readers can tell which one ran last. A static initialiser also fills two hooks in
 * shellRoutes(), through which sign-out code can bring back a splash screen and stop
 * synchronisation without depending on this code.
 */
#include "shell/SessionStart.h"

#include "analytics/PushAndInAppManager.h"
#include "analytics/PushClient.h"
#include "analytics/SessionState.h"
#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "base/ShellRoutes.h"
#include "history/HistoryViewController.h"
#include "platform/app/ApplicationState.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/SplashViewController.h"
#include "sync/SynchronizationManager.h"

namespace vantaline {

void updateSessionState(bool loggedIn,
                        const std::shared_ptr<platform::ui::ViewController>& next,
                        SplashViewController& splash) {
  setCrashReportIdentity(loggedIn);
  auto defaults = platform::UserDefaults::standard();
  if (loggedIn) {
    defaults->setBool(false, "isLoggedOut");
    defaults->synchronize();
    PushAndInAppManager::shared().configurePushService(std::nullopt);
    if (WQAnalytics::isCountryKnown()) {
      PushClient::shared().disablePush(true);
      PushClient::shared().pauseInAppMessages(true);
    }
    RegionSettingsManager::shared().applyAppLanguage();
    // The caller's loggedIn and the stored login state can differ. When the stored state says
    // signed out and biometric unlock is off, leftover tokens and pending local notifications are
    // dropped; with biometric unlock on they are kept.
    if (!Authentication::isUserLoggedIn() && !defaults->boolForKey("enabledBiometric")) {
      Authentication::clearTokens();
      platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
    }
    platform::ApplicationState::shared().setAccessibilityLanguage(appLocalizedLanguage());
  } else {
    HistoryViewController::clearCustomDateRanges();
    defaults->setBool(true, "isLoggedOut");
    defaults->synchronize();
    RegionSettingsManager::shared().applyAppLanguageQuietly();
  }
  WQAnalytics::shared();
  // A null next is allowed: show ignores it and the splash screen stays until something else
  // routes on.
  splash.show(next);
}

// After a sign-out the window gets a new splash screen, not started by the launch, and the
// synchronisation jobs still queued or running are cancelled.
const bool splashAfterSignOutInstalled = [] {
  // Runs during static initialisation, so shellRoutes() must already be usable then. The lambda
  // looks up the delegate and window when called, not when installed.
  shellRoutes().splashAfterSignOut = [] {
    auto delegate = AppDelegate::current();
    if (!delegate || !delegate->window())
      return;
    auto splash = platform::ui::Storyboard::named("Account")->instantiate<SplashViewController>(
        "SplashViewController");
    if (!splash)
      return;
    // Set before the splash becomes root, because its start reads this flag to decide on the
    // biometric prompt; false skips the prompt.
    splash->isLoadedFromDidFinishLaunch = false;
    delegate->window()->setRootViewController(BaseNavigationController::make(splash));
    delegate->window()->makeKeyAndVisible();
  };
  shellRoutes().stopSyncAfterSignOut = [] { SynchronizationManager::shared().cancelAllQueues(); };
  return true;
}();

}  // namespace vantaline
