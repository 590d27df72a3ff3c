// WQNotifications: what opening a notification, or its arrival in the foreground, leads to.
#include <algorithm>
#include <array>
#include <cctype>

#include "analytics/NotificationRequests.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "medication/ReminderViewModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/URLSchemeManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace notificationrouting {

struct ReminderKey {
  const char* key;
  ReminderType type;
};

constexpr std::array<ReminderKey, 7> kReminderKeys = {{
    {"bpNotificationKey", ReminderType::measure},
    {"weightNotificationKey", ReminderType::weight},
    {"restingHeartRateNotificationKey", ReminderType::restingHeartRate},
    {"temperatureNotificationKey", ReminderType::temperature},
    {"oxygenNotificationKey", ReminderType::oxygen},
    {"generalNotificationKey", ReminderType::normal},
    {"medicalAppointmentNotificationKey", ReminderType::medicalAppointment},
}};

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool containsIgnoringCase(const std::string& text, const std::string& part) {
  return lowered(text).find(lowered(part)) != std::string::npos;
}

// The dictionary under the key, or nullptr (a value of another form counts as absent).
const platform::Dictionary* dictionary(const platform::Dictionary* table, const char* key) {
  if (!table)
    return nullptr;
  const platform::Value* value = table->find(key);
  return value ? value->asDictionary() : nullptr;
}

std::optional<std::string> text(const platform::Dictionary* table, const char* key) {
  if (!table)
    return std::nullopt;
  const platform::Value* value = table->find(key);
  if (!value || !value->isString())
    return std::nullopt;
  return value->stringValue();
}

std::optional<int64_t> integer(const platform::Dictionary* table, const char* key) {
  if (!table)
    return std::nullopt;
  const platform::Value* value = table->find(key);
  if (!value || !value->isInteger())
    return std::nullopt;
  return value->integerValue();
}

// Title and body of "aps"/"alert", the empty text for each when absent.
std::pair<std::string, std::string> alertTexts(const platform::Dictionary* info) {
  const platform::Dictionary* alert = dictionary(dictionary(info, "aps"), "alert");
  return {text(alert, "title").value_or(""), text(alert, "body").value_or("")};
}

}  // namespace notificationrouting

namespace notificationscreens {

std::shared_ptr<platform::ui::ViewController> topScreen() {
  return topViewController(keyWindowRootViewController());
}

// The top screen when it is a base screen and no tutorial overlay is shown.
std::shared_ptr<BaseViewController> navigableTopScreen() {
  auto top = std::dynamic_pointer_cast<BaseViewController>(topScreen());
  if (!top || isTutorialOverlayShown())
    return nullptr;
  return top;
}

void setDefault(const char* key, platform::Value value) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(value, key);
  defaults->synchronize();
}

}  // namespace notificationscreens

WQNotifications& WQNotifications::shared() {
  static WQNotifications* instance = [] {
    auto* made = new WQNotifications();
    platform::testing::registerReset("vantaline.WQNotifications", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void WQNotifications::reset() {
  analytics = nullptr;
  didNotificationTap = false;
  insightsNotificationStatus = false;
  showPremiumReportHistoryScreen.reset();
  openDevicePairingVideo = nullptr;
}

void WQNotifications::onMainQueue(bool tapped, std::function<void(bool)> handler) {
  didNotificationTap = false;
  platform::DispatchQueue::main()->async([tapped, handler = std::move(handler)] {
    if (handler)
      handler(tapped);
  });
}

void WQNotifications::runOnMainQueue(std::function<void()> work) {
  platform::DispatchQueue::main()->async(std::move(work));
}

void WQNotifications::setFlag(bool value, const std::string& clearing, const std::string& setting) {
  auto defaults = platform::UserDefaults::standard();
  if (value) {
    defaults->setBool(false, clearing);
    defaults->synchronize();
  }
  defaults->setBool(value, setting);
  defaults->synchronize();
}

bool WQNotifications::isVitalReminderIdentifier(const std::string& identifier) {
  return reminderKey(identifier).has_value();
}

std::optional<std::string> WQNotifications::reminderKey(const std::string& identifier) {
  for (const auto& entry : notificationrouting::kReminderKeys)
    if (notificationrouting::containsIgnoringCase(identifier, entry.key))
      return std::string(entry.key);
  return std::nullopt;
}

bool WQNotifications::isPushClientMessage(const platform::Value& userInfo) {
  return notificationrouting::dictionary(userInfo.asDictionary(), "custom") != nullptr;
}

void WQNotifications::handleNotificationPayload(const platform::Value& userInfo) {
  using notificationrouting::dictionary;
  using notificationrouting::text;
  const platform::Dictionary* info = userInfo.asDictionary();
  if (!info)
    return;
  const bool tapped = didNotificationTap;
  const platform::Dictionary* data = dictionary(info, "Data");
  const platform::Dictionary* jsonBody = dictionary(dictionary(info, "data"), "jsonBody");
  const std::optional<std::string> type = text(info, "TYPE");
  const std::optional<std::string> bodyType = text(jsonBody, "TYPE");
  const auto newInsight = [&](const platform::Dictionary* from) {
    if (auto frequency = text(from, "FREQUENCY"))
      storeNewInsightFrequency(frequency);
    onMainQueue(tapped, [](bool t) { WQNotifications::shared().handleNewInsight(t); });
  };

  if (data && text(data, "TYPE") == "100") {
    newInsight(data);
  } else if (bodyType == "100") {
    newInsight(jsonBody);
  } else if (type == "devicePairingNotification") {
    if (auto url = text(info, "Data")) {
      notificationscreens::setDefault("gotoPairingInstructionURL", platform::Value(true));
      openDevicePairingInstructions(*url);
    }
  } else if (bodyType == "200") {
    handleZLTNotification(tapped);
  } else if (bodyType == "300") {
    if (auto uuid = text(jsonBody, "UUID")) {
      auto defaults = platform::UserDefaults::standard();
      defaults->setObject(platform::Value(*uuid), "uuid");
      defaults->synchronize();
      notificationscreens::setDefault("showInAppMessage", platform::Value(true));
    }
    onMainQueue(tapped,
                [](bool t) { WQNotifications::shared().handleInAppMessageNotification(t); });
  } else if (bodyType == "400" || bodyType == "600") {
    const auto [title, body] = notificationrouting::alertTexts(info);
    ReportNotificationInfo report;
    report.reportEventType = text(jsonBody, "EVENT") == "PREMIUM_REPORT"
                                 ? ReportNotificationInfo::ReportType::premium
                                 : ReportNotificationInfo::ReportType::standard;
    report.frequency = text(jsonBody, "FREQUENCY").value_or("");
    report.type = *bodyType;
    report.reportType = text(jsonBody, "reportType").value_or("");
    report.fromDate = notificationrouting::integer(jsonBody, "fromDate").value_or(0);
    report.toDate = notificationrouting::integer(jsonBody, "toDate").value_or(0);
    report.reportURL = text(jsonBody, "reportURL");
    handleReportNotification(tapped, title, body, report);
  } else if (bodyType == "500") {
    const auto [title, body] = notificationrouting::alertTexts(info);
    NotificationRequests::shared().syncPartnerCardiograms();
    handleCardiogramNotification(tapped, title, body);
  } else if (type == "pairingUnmatchedNotification") {
    onMainQueue(tapped, [](bool t) {
      if (t)
        runOnMainQueue([] {
          platform::NotificationCenter::defaultCenter().post(
              "PairingUnmatchedNotificationReceived");
        });
    });
  } else if (type == "transferSuccessInBackground") {
    openTransferSuccess(notificationrouting::integer(info, "deviceCategory").value_or(0));
  }
}

void WQNotifications::openLocalNotification(const std::string& identifier) {
  if (notificationrouting::containsIgnoringCase(identifier, "reminder") ||
      notificationrouting::containsIgnoringCase(identifier, "medicalAppointmentNotificationKey")) {
    openMedicationReminder(identifier);
    return;
  }
  if (auto key = reminderKey(identifier)) {
    for (const auto& entry : notificationrouting::kReminderKeys)
      if (*key == entry.key)
        openReminder(entry.type);
    return;
  }
  notificationCenter.getDeliveredNotifications(
      [](std::vector<platform::DeliveredNotification> all) {
        auto& self = WQNotifications::shared();
        self.deliveredNotificationIdentifiers(
            all, true, [](const std::vector<std::string>& insights) {
              runOnMainQueue([insights] {
                WQNotifications::shared().notificationCenter.removeDeliveredNotifications(insights);
                WQNotifications::shared().didNotificationTap = false;
              });
            });
      });
  onMainQueue(true, [](bool t) { WQNotifications::shared().handleNewInsight(t); });
}

void WQNotifications::openMedicationReminder(const std::string& identifier) {
  const bool appointment =
      notificationrouting::containsIgnoringCase(identifier, "medicalAppointmentNotificationKey");
  const auto open = [appointment] {
    auto top = notificationscreens::navigableTopScreen();
    if (!top)
      return;
    if (appointment)
      top->openRemindersTab();
    else
      top->openMedicationTab(true);
  };
  const bool tabBarRoot = dashboardTabBarRoot() != nullptr;
  const bool active = platform::ui::Application::shared().applicationState() ==
                      platform::ui::ApplicationState::active;
  if (active && platform::UserDefaults::standard()->boolForKey("isUserLoggedIn") && tabBarRoot) {
    open();
    return;
  }
  if (tabBarRoot) {
    open();
    notificationscreens::setDefault("showMedicationNotificationBadge", platform::Value(true));
    return;
  }
  notificationscreens::setDefault("navigateToMedicationAfterLogin", platform::Value(true));
}

void WQNotifications::openReminder(ReminderType type) {
  if (dashboardTabBarRoot()) {
    if (auto top = notificationscreens::navigableTopScreen())
      top->openDashboardTab(type, std::nullopt);
    return;
  }
  notificationscreens::setDefault("tabToLoadAfterNotification",
                                  platform::Value(reminderTypeName(type)));
}

void WQNotifications::willPresent(const platform::DeliveredNotification& notification,
                                  std::function<void(unsigned)> completion) {
  const std::string& identifier = notification.request.identifier;
  if (identifier == "activity") {
    presentActivityGoalAchieved();
    completion(platform::NotificationPresentationOptions::none);
    return;
  }
  if (notificationrouting::containsIgnoringCase(identifier, "reminder")) {
    if (auto tabs = dashboardTabBarRoot()) {
      std::weak_ptr<DashboardTabBarViewController> weak = tabs;
      platform::DispatchQueue::main()->asyncAfter(0.5, [weak] {
        if (auto bar = weak.lock())
          bar->refreshMedicationBadge(true);
      });
    }
    completion(options);
    return;
  }
  if (isVitalReminderIdentifier(identifier) || identifier == "devicePairingNotification") {
    completion(options);
    return;
  }
  completion(platform::NotificationPresentationOptions::none);
}

void WQNotifications::presentActivityGoalAchieved() {
  auto root = keyWindowRootViewController();
  if (!root)
    return;
  auto screen = platform::ui::Storyboard::named("Notifications")
                    ->instantiateViewController("ActivityGoalAchievedViewController");
  auto navigation = BaseNavigationController::make(screen);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  root->present(navigation, true);
}

bool WQNotifications::openPushMessageLink(const platform::Value& userInfo) {
  auto link = notificationrouting::text(
      notificationrouting::dictionary(userInfo.asDictionary(), "custom"), "u");
  if (!link)
    return false;
  const size_t scheme = link->find("://");
  if (scheme == std::string::npos)
    return false;
  std::string host = link->substr(scheme + 3);
  host = host.substr(0, host.find('/'));
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  host.erase(host.begin(), std::find_if(host.begin(), host.end(), notSpace));
  host.erase(std::find_if(host.rbegin(), host.rend(), notSpace).base(), host.end());
  if (host != "messaging") {
    if (std::dynamic_pointer_cast<BaseViewController>(notificationscreens::topScreen()))
      openExternalURL(*link);
    return false;
  }
  notificationscreens::setDefault("isOpenFromPushMessage", platform::Value(true));
  const bool parses =
      std::none_of(link->begin(), link->end(), [](unsigned char c) { return std::isspace(c); });
  if (!parses)
    return false;
  if (!Authentication::isUserLoggedIn() || !UserProfileManager::hasAcceptedLatestPolicy())
    return false;
  auto& manager = URLSchemeManager::shared();
  bool handled = false;
  manager.viewModel().handleDeepLink(*link, manager, handled);
  return handled;
}

}  // namespace vantaline
