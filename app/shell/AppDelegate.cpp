/*
 * Receives the application's life-cycle calls, links and notifications and hands each to the
 * shared manager that does the work. Launch registers the observers and handlers that later calls
 * rely on and ends with the splash screen; termination removes the observers. An opened URL first
 * needs the database open, and both kinds of link must pass the sign-in and policy check. Opened
 * and arriving notifications are sorted by the same identifier tests, but an opened one sets the
 * shared didNotificationTap flag around its routing, while an arriving one must also answer how it
 * is shown.
 */
#include "shell/AppDelegate.h"

#include <algorithm>
#include <cctype>

#include "analytics/CampaignClient.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "base/DayChange.h"
#include "data/DataManager.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "history/HistoryViewController.h"
#include "logging/CrashReporter.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/app/RemoteNotifications.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "platform/net/URLCache.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "shell/SplashViewController.h"
#include "shell/URLSchemeManager.h"
#include "sync/CloudDataManager.h"
#include "ui/ErrorView.h"
#include "ui/ImagePickerLayout.h"
#include "ui/ShellServices.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace appdelegate {

// Lowers copies of both texts and searches bytewise, so "My_EKG_1" contains "ekg". An empty part
// is found in any text.
bool containsIgnoringCase(const std::string& text, const std::string& part) {
  auto lower = [](std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  return lower(text).find(lower(part)) != std::string::npos;
}

// "activity" must match exactly, while "reminder" may stand anywhere in any case, so the
// medication identifiers that begin with "reminder_" are routed locally too.
bool isRoutedLocally(const std::string& identifier) {
  return identifier == "activity" || containsIgnoringCase(identifier, "reminder") ||
         WQNotifications::isVitalReminderIdentifier(identifier);
}

// Calls the completion the first time only.
template <class... Args>
std::function<void(Args...)> once(std::function<void(Args...)> completion) {
  // The slot is shared, so all copies of the returned function spend the same single call.
  auto slot = std::make_shared<std::function<void(Args...)>>(std::move(completion));
  return [slot](Args... args) {
    if (!*slot)
      return;
    // The slot is emptied before the call, so a completion that calls back into the wrapper finds
    // nothing left to run. The explicit nullptr is needed because a moved-from std::function has
    // no specified content.
    auto call = std::move(*slot);
    *slot = nullptr;
    call(args...);
  };
}

// A signed-in user with no policy acceptance outstanding has links followed.
bool followsLinks() {
  return Authentication::isUserLoggedIn() && UserProfileManager::hasAcceptedLatestPolicy();
}

// The value left in handled is not read: openURL and continueUserActivity return true whether or
// not the chain took the link.
void handleDeepLink(const std::string& url) {
  auto& manager = URLSchemeManager::shared();
  bool handled = false;
  manager.viewModel().handleDeepLink(url, manager, handled);
}

// synchronize asks for the write at once, since the process may be suspended or ended soon after
// either caller runs.
void setAppInBackground(bool inBackground) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(inBackground, "appInBackground");
  defaults->synchronize();
}

// The medication reminders filed afresh for a signed-in user: the one-off rings ahead are topped
// up and the day's withdrawn rings left out.
void fileReminders() {
  if (Authentication::isUserLoggedIn())
    MedicationManager::shared().checkPendingReminders();
}

// A medication reminder that rang: the rings ahead are topped up.
void fileRemindersAfterRing(const std::string& identifier) {
  // rfind with position 0 tests the prefix only: "reminder_5" passes, "my_reminder_5" does not.
  if (identifier.rfind("reminder_", 0) == 0)
    fileReminders();
}

constexpr unsigned kShowAll = platform::NotificationPresentationOptions::badge |
                              platform::NotificationPresentationOptions::sound |
                              platform::NotificationPresentationOptions::alert;

}  // namespace appdelegate

// The window is ignored, so one lock governs all windows. The lock is read at each call, and a
// change shows when the platform next asks.
platform::ui::InterfaceOrientationMask AppDelegate::supportedInterfaceOrientations(
    platform::ui::Window*) {
  return orientationLock_;
}

// Null when no delegate is set or the delegate is of another class, so callers must test the
// result.
std::shared_ptr<AppDelegate> AppDelegate::current() {
  return std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
}

// Covers a delegate destroyed without willTerminate, which resets both tokens and so leaves
// nothing to remove here.
AppDelegate::~AppDelegate() {
  if (maintenanceObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(maintenanceObserver_);
  if (dayChangeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(dayChangeObserver_);
}

// Needs the delegate to be owned by a shared_ptr already: weak_from_this would otherwise give an
// empty pointer, and the handlers registered here would do nothing.
bool AppDelegate::didFinishLaunching(const platform::Dictionary& /*options*/) {
  // The result is dropped because the call is made to bring the reporter up. It comes first so
  // that the remaining launch steps run with it in place.
  CrashReporter::shared();
  // Answers of the web service are never kept on disk.
  platform::net::URLCache::shared().setDiskCapacity(0);
  auto& keyboard = platform::ui::KeyboardAvoidanceManager::shared();
  keyboard.enable = true;
  keyboard.enableAutoToolbar = false;
  HistoryViewController::clearCustomDateRanges();
  platform::UserNotificationCenter::current().setDelegate(weak_from_this());
  LogManager::shared();
  LogManager::setUpLogging();
  CloudDataManager::shared();
  installAlertControllerRotation();
  installImagePickerLayout();
  // The handlers outlive this call, so they hold the delegate weakly; a strong capture would let
  // them keep it alive.
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  platform::RemoteNotifications::shared().setRegistrationHandler(
      [weak](const platform::Result<platform::Data>& answer) {
        auto self = weak.lock();
        if (!self)
          return;
        if (answer)
          self->didRegisterForRemoteNotifications(*answer);
        else
          self->didFailToRegisterForRemoteNotifications(answer.error());
      });
  auto& center = platform::NotificationCenter::defaultCenter();
  // Old tokens are removed before new ones are stored, so a second launch call cannot leave two
  // observers answering one notification.
  if (maintenanceObserver_)
    center.removeObserver(maintenanceObserver_);
  if (dayChangeObserver_)
    center.removeObserver(dayChangeObserver_);
  // A new day: the medication reminders are filed afresh, and the measurement reminders the
  // user dismissed, their time gone, are planned again as on becoming active.
  dayChangeObserver_ =
      center.addObserver(DayChange::dayChangedNotification, [](const platform::Notification&) {
        // Sign-in is tested when the day changes, not when the observer is added, because the user
        // may sign in or out in between.
        if (!Authentication::isUserLoggedIn())
          return;
        appdelegate::fileReminders();
        ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
      });
  maintenanceObserver_ = center.addObserver(NotificationNames::inMaintainance,
                                            [weak](const platform::Notification& n) {
                                              if (auto self = weak.lock())
                                                self->openMaintenancePageWithNotification(n);
                                            });
  // The window is stored before the splash is set as its root, as window() is how other code
  // reaches it.
  window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
  SplashViewController::setSplashAsRoot(window_, true);
  LogManager::addLog("", "App::didFinishLaunchingWithOptions");
  return true;
}

void AppDelegate::didEnterBackground() {
  appdelegate::setAppInBackground(true);
  LogManager::addLog("", "App::didEnterTheBackground");
}

void AppDelegate::didBecomeActive() {
  if (!Authentication::isUserLoggedIn())
    return;
  URLSchemeManager::shared().handlePendingLink();
  SivaroManager::shared().checkAndFetchLatestSivaroData();
  ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
}

// The opt-in is applied only for a signed-in user, but the flag, the observers and the day watch
// are cleared for everyone.
void AppDelegate::willTerminate() {
  if (Authentication::isUserLoggedIn())
    WQAnalytics::applyOptInState();
  appdelegate::setAppInBackground(false);
  if (maintenanceObserver_) {
    platform::NotificationCenter::defaultCenter().removeObserver(maintenanceObserver_);
    maintenanceObserver_.reset();
  }
  if (dayChangeObserver_) {
    platform::NotificationCenter::defaultCenter().removeObserver(dayChangeObserver_);
    dayChangeObserver_.reset();
  }
  DayChange::stop();
  LogManager::addLog("", "App::willTerminate");
}

std::string AppDelegate::loggedURL(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

bool AppDelegate::openURL(const std::string& url, const platform::Dictionary& /*options*/) {
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag,
                       "open url scheme: " + loggedURL(url));
  if (!DataManager::shared().openDatabaseSynchronously())
    return false;
  if (appdelegate::followsLinks())
    appdelegate::handleDeepLink(url);
  return true;
}

bool AppDelegate::continueUserActivity(const platform::UserActivity& activity) {
  if (activity.activityType != platform::UserActivity::browsingWebActivityType)
    return false;
  // The presence test must stay first, as the address is dereferenced by the parse.
  if (!activity.webpageURL || !platform::net::URL::parse(*activity.webpageURL))
    return false;
  if (appdelegate::followsLinks())
    appdelegate::handleDeepLink(*activity.webpageURL);
  return true;
}

// A ring in the background that the user does not open reaches neither didReceive nor willPresent,
// so the reminders are topped up here as well.
void AppDelegate::willEnterForeground() {
  DayChange::watch();
  appdelegate::fileReminders();
  auto& center = platform::UserNotificationCenter::current();
  center.getDeliveredNotifications([](std::vector<platform::DeliveredNotification> delivered) {
    WQNotifications::shared().deliveredNotificationIdentifiers(
        delivered, true, [](const std::vector<std::string>& identifiers) {
          // The identifiers are a reference owned by the caller, so the queued block takes its own
          // copy. The tap flag is read inside the block, when it runs on the main queue.
          platform::DispatchQueue::main()->async([identifiers] {
            auto& notifications = WQNotifications::shared();
            if (notifications.didNotificationTap || identifiers.empty())
              return;
            platform::UserNotificationCenter::current().removeDeliveredNotifications(identifiers);
            notifications.onMainQueue(
                false, [](bool tapped) { WQNotifications::shared().handleNewInsight(tapped); });
          });
        });
  });
}

void AppDelegate::didReceive(const platform::NotificationResponse& response,
                             std::function<void()> completion) {
  using appdelegate::containsIgnoringCase;
  const std::string& identifier = response.notification.request.identifier;
  const platform::Value& userInfo = response.notification.request.userInfo;
  auto& notifications = WQNotifications::shared();
  appdelegate::fileRemindersAfterRing(identifier);
  // The order matters: an "ekg" identifier stops the chain before the database is opened, and the
  // push link is tried only with the database open. A link that was opened, or an action other
  // than the default tap, ends the routing here.
  if (containsIgnoringCase(identifier, "ekg") ||
      !DataManager::shared().openDatabaseSynchronously() ||
      notifications.openPushMessageLink(userInfo) ||
      response.actionIdentifier != platform::NotificationResponse::defaultActionIdentifier) {
    completion();
    return;
  }
  // Set before any route is called, so that the handlers can tell this notification was tapped.
  notifications.didNotificationTap = true;
  if (appdelegate::isRoutedLocally(identifier)) {
    notifications.openLocalNotification(identifier);
  } else {
    // The device-pairing notice is kept from the campaign client but still goes to the payload
    // handler below.
    if (identifier != "devicePairingNotification" && campaignClient)
      campaignClient->didReceiveRemoteNotification(userInfo);
    notifications.handleNotificationPayload(userInfo);
  }
  // Every handler took the flag when it was dispatched. Routes that hand it to none (reminders,
  // the device-pairing notice, a payload of no known type) must not leave it set, or a later
  // arrival would be taken for a tap.
  notifications.didNotificationTap = false;
  completion();
}

void AppDelegate::willPresent(const platform::DeliveredNotification& notification,
                              std::function<void(unsigned)> completion) {
  const std::string& identifier = notification.request.identifier;
  const platform::Value& userInfo = notification.request.userInfo;
  auto& notifications = WQNotifications::shared();
  // The answer is passed to other objects and their callbacks, so it is wrapped to let only the
  // first call reach the platform.
  auto answer = appdelegate::once<unsigned>(std::move(completion));
  appdelegate::fileRemindersAfterRing(identifier);
  if (appdelegate::containsIgnoringCase(identifier, "ekg")) {
    answer(platform::NotificationPresentationOptions::none);
    return;
  }
  // Such a message is shown in full and goes no further: neither the campaign client nor the
  // payload handler receives it here.
  if (WQNotifications::isPushClientMessage(userInfo)) {
    answer(appdelegate::kShowAll);
    return;
  }
  if (appdelegate::isRoutedLocally(identifier) || identifier == "devicePairingNotification") {
    notifications.willPresent(notification, answer);
    return;
  }
  if (campaignClient)
    campaignClient->didReceiveRemoteNotification(userInfo,
                                                 [answer](bool) { answer(appdelegate::kShowAll); });
  else
    answer(appdelegate::kShowAll);
  // Runs without waiting for the campaign client's callback, so the payload is handled even if the
  // presentation answer comes later.
  notifications.handleNotificationPayload(userInfo);
}

void AppDelegate::didRegisterForRemoteNotifications(const platform::Data& token) {
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  DataManager::shared().openDatabase(false, [weak, token](bool opened) {
    if (!opened)
      return;
    // Only the campaign client depends on the delegate; the token is still stored and the user
    // properties updated if the delegate has gone.
    auto self = weak.lock();
    if (self && self->campaignClient)
      self->campaignClient->registerDeviceToken(token);
    WQNotifications::shared().storeDeviceToken(token);
    WQAnalytics::shared().updateUserProperties();
  });
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const platform::Error& /*error*/) {
  WQAnalytics::shared().updateUserProperties();
}

}  // namespace vantaline
