// AppDelegate: the application's delegate. At launch it brings up the process-wide services that
// must exist before any screen (crash reporter, keyboard avoidance, the notification centre's
// delegate, the log facility, the cloud manager's life cycle, remote-notification registration),
// clears the history screens' custom ranges, observes "inMaintainance" until termination, creates
// the window and shows the splash screen in it; no database, device library or web call is made.
//
// It answers the orientations of every window from its orientation lock (portrait at first;
// screens write it). Entering the background sets the user default "appInBackground"; becoming
// active while a user is signed in asks for "reminderSyncActionCancel" 0.6 s later; termination
// applies a signed-in user's analytics opt-in, clears "appInBackground" and stops observing.
//
// URLs and universal links are taken only once the database opens; they reach the deep-link chain
// only for a signed-in user with no policy acceptance outstanding (a URL is logged without its
// query, which may carry partner codes). As the notification centre's delegate it routes every
// notification the user opens and every one that arrives in the foreground to WQNotifications
// ("ekg" identifiers are left to nobody), calling each completion exactly once on every path. The
// device token, once the database is open, goes to the campaign client and WQNotifications.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "ui/AppHost.h"

namespace platform::ui {
class Window;
}

namespace vantaline {

class CampaignClient;
class CustomAlertView;

class AppDelegate : public platform::ui::ApplicationDelegate,
                    public platform::UserNotificationCenterDelegate,
                    public AppHost,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  ~AppDelegate() override;

  // The application's delegate when it is an AppDelegate.
  static std::shared_ptr<AppDelegate> current();

  platform::ui::InterfaceOrientationMask orientationLock() const { return orientationLock_; }
  void setOrientationLock(platform::ui::InterfaceOrientationMask mask) override {
    orientationLock_ = mask;
  }

  std::shared_ptr<platform::ui::Window> window() const override { return window_; }
  void setWindow(std::shared_ptr<platform::ui::Window> window) { window_ = std::move(window); }

  // The campaign-analytics client, or nothing.
  std::shared_ptr<CampaignClient> campaignClient;

  // Server application settings, forced update and migration, maintenance
  // (ServerApplicationSettings.cpp).
  // Stores the switches and versions of the "/force-update" answer's data, rebuilds the region
  // settings, adopts the running version's "appSettings" entry and the consent-platform switch.
  void applyApplicationSettings(const platform::Dictionary& settings) override;
  // Shows the blocking store-link pop-up when the settings ask for it; true when it shows.
  bool showForceMigrateIfNeeded(const platform::Dictionary& settings) override;
  bool showForceUpdateIfNeeded(const platform::Dictionary& settings) override;
  void showStoreLinkPopup(const std::string& message, const std::string& link);
  // Opens the pop-up's link (its data, when that is text that forms a URL); the pop-up stays.
  void openStoreLink(const CustomAlertView& popup);
  // The observer of "inMaintainance": lays the maintenance page over the window (one at most).
  void openMaintenancePageWithNotification(const platform::Notification& notification);
  void showMaintenanceView();
  void resetMedicationCursorAfterUpgrade();
  void recordBuildVersion();
  void applyAppVersionSettings(const platform::Dictionary& entry);
  void applyConsentPlatformSetting(const platform::Dictionary& settings) override;

  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations(
      platform::ui::Window* window) override;
  bool didFinishLaunching(const platform::Dictionary& options) override;
  void didBecomeActive() override;
  void willEnterForeground() override;
  void didEnterBackground() override;
  void willTerminate() override;
  // True once the database opened (false when it cannot be opened); a signed-in user with no
  // policy acceptance outstanding has the URL followed.
  bool openURL(const std::string& url, const platform::Dictionary& options) override;
  // A web page's universal link: false for another activity or an address that does not parse;
  // otherwise true, and followed as openURL follows a URL (without opening the database).
  bool continueUserActivity(const platform::UserActivity& activity) override;

  void willPresent(const platform::DeliveredNotification& notification,
                   std::function<void(unsigned)> completion) override;
  void didReceive(const platform::NotificationResponse& response,
                  std::function<void()> completion) override;

  void didRegisterForRemoteNotifications(const platform::Data& token);
  void didFailToRegisterForRemoteNotifications(const platform::Error& error);

  // The text logged for an opened URL: the address without its query and fragment.
  static std::string loggedURL(const std::string& url);

 private:
  platform::ui::InterfaceOrientationMask orientationLock_ =
      platform::ui::InterfaceOrientationMask::portrait;
  std::shared_ptr<platform::ui::Window> window_;
  platform::NotificationCenter::Token maintenanceObserver_;
  // The medication reminders are filed afresh as the local day changes.
  platform::NotificationCenter::Token dayChangeObserver_;
};

}  // namespace vantaline
