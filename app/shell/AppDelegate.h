// AppDelegate: the application's delegate. It answers the orientations of every window from its
// orientation lock (portrait at first; screens write it through Utilities::lockOrientation) and
// holds the window with the root screen. At launch it makes itself the delegate of the
// notification centre, sets up the log facility and installs itself as the handler of
// remote-notification registration. As the centre's delegate it routes every notification the
// user opens and every one that arrives in the foreground to WQNotifications, calling each
// completion exactly once; on return to the foreground it takes away delivered new-insight notices
// and checks for an unread insight. The device token, once the database is open, goes to the
// campaign client and WQNotifications. Main thread only.
#pragma once

#include <memory>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"

namespace platform::ui {
class Window;
}

namespace vantaline {

class CampaignClient;
class CustomAlertView;

class AppDelegate : public platform::ui::ApplicationDelegate,
                    public platform::UserNotificationCenterDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // The application's delegate when it is an AppDelegate.
  static std::shared_ptr<AppDelegate> current();

  platform::ui::InterfaceOrientationMask orientationLock() const { return orientationLock_; }
  void setOrientationLock(platform::ui::InterfaceOrientationMask mask) { orientationLock_ = mask; }

  std::shared_ptr<platform::ui::Window> window() const { return window_; }
  void setWindow(std::shared_ptr<platform::ui::Window> window) { window_ = std::move(window); }

  // The campaign-analytics client, or nothing.
  std::shared_ptr<CampaignClient> campaignClient;

  // Server application settings, forced update and migration, maintenance
  // (ServerApplicationSettings.cpp).
  // Stores the switches and versions of the "/force-update" answer's data, rebuilds the region
  // settings, adopts the running version's "appSettings" entry and the consent-platform switch.
  void applyApplicationSettings(const platform::Dictionary& settings);
  // Shows the blocking store-link pop-up when the settings ask for it; true when it shows.
  bool showForceMigrateIfNeeded(const platform::Dictionary& settings);
  bool showForceUpdateIfNeeded(const platform::Dictionary& settings);
  void showStoreLinkPopup(const std::string& message, const std::string& link);
  // Opens the pop-up's link (its data, when that is text that forms a URL); the pop-up stays.
  void openStoreLink(const CustomAlertView& popup);
  // The observer of "inMaintainance": lays the maintenance page over the window (one at most).
  void openMaintenancePageWithNotification(const platform::Notification& notification);
  void showMaintenanceView();
  void resetMedicationCursorAfterUpgrade();
  void recordBuildVersion();
  void applyAppVersionSettings(const platform::Dictionary& entry);
  void applyConsentPlatformSetting(const platform::Dictionary& settings);

  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations(
      platform::ui::Window* window) override;
  bool didFinishLaunching(const platform::Dictionary& options) override;
  void willEnterForeground() override;
  void didEnterBackground() override;
  void willTerminate() override;

  void willPresent(const platform::DeliveredNotification& notification,
                   std::function<void(unsigned)> completion) override;
  void didReceive(const platform::NotificationResponse& response,
                  std::function<void()> completion) override;

  void didRegisterForRemoteNotifications(const platform::Data& token);
  void didFailToRegisterForRemoteNotifications(const platform::Error& error);

 private:
  platform::ui::InterfaceOrientationMask orientationLock_ =
      platform::ui::InterfaceOrientationMask::portrait;
  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace vantaline
