// WQNotifications: the handlers of push events, their pop-ups and the flags they leave for the
// dashboard, the two notices raised after device events, and push registration.
#include <cctype>

#include "analytics/CampaignClient.h"
#include "analytics/NotificationRequests.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "base/FatalError.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "insights/InsightsNavigation.h"
#include "medication/ReminderViewModel.h"
#include "network/WebService.h"
#include "platform/app/RemoteNotifications.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace notificationhandlers {

const platform::Logger kConsole("[Notifications]");

void post(const char* name) {
  WQNotifications::runOnMainQueue(
      [name] { platform::NotificationCenter::defaultCenter().post(name); });
}

void setBool(const char* key, bool value) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(value, key);
  defaults->synchronize();
}

std::shared_ptr<platform::ui::ViewController> topScreen() {
  return topViewController(keyWindowRootViewController());
}

std::shared_ptr<AppDelegate> appDelegateWithWindow() {
  auto delegate = AppDelegate::current();
  return delegate && delegate->window() ? delegate : nullptr;
}

std::shared_ptr<BaseViewController> navigableTopScreen() {
  auto top = std::dynamic_pointer_cast<BaseViewController>(topScreen());
  return top && !isTutorialOverlayShown() ? top : nullptr;
}

// The region's display settings; a missing region configuration signs a signed-in user out and
// gives the settings of an empty configuration.
RegionAppDisplaySettingsConfiguration displaySettings() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appDisplayConfiguration)
    return *settings->appDisplayConfiguration;
  if (!settings)
    WebService::forceLogoutIfLoggedIn();
  return RegionAppDisplaySettingsConfiguration(platform::Dictionary());
}

void showInfoPopUp(const std::string& message, const std::string& title) {
  auto popUp = CustomInfoAlertView::create();
  popUp->configure(message, title);
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
}

// Dismisses what the tab bar presents, then pops the navigation stack of its top-most screen.
void unwindTabBar(const std::shared_ptr<DashboardTabBarViewController>& tabs) {
  if (tabs->presentedViewController())
    tabs->dismiss(false);
  auto top = topMostViewController(tabs);
  if (top && top->navigationController())
    top->navigationController()->popToRootViewController(false);
}

}  // namespace notificationhandlers

void WQNotifications::handleNewInsight(bool tapped) {
  if (!tapped) {
    checkForUnreadInsight();
    return;
  }
  setFlag(true, "showInsightDashboardBanner", "showInsightDashboardScreen");
  if (std::dynamic_pointer_cast<DashboardViewController>(notificationhandlers::topScreen())) {
    notificationhandlers::setBool("showInsightDashboardScreen", false);
    showHistoricInsights();
  }
}

void WQNotifications::checkForUnreadInsight() {
  platform::DispatchQueue::global()->async([] {
    InsightsViewModel::requestInsight([](const platform::Dictionary& answer) {
      const platform::Value success = answer.get("success");
      const platform::Value data = answer.get("data");
      const platform::Dictionary* insight = data.asDictionary();
      if (!success.isBool() || !success.boolValue() || !insight)
        return;
      const platform::Value readStatus = insight->get("readStatus");
      if (!readStatus.isBool() || readStatus.boolValue())
        return;
      platform::Dictionary copy = *insight;
      runOnMainQueue([copy] { WQNotifications::shared().showNewInsightPopUp(copy); });
    });
  });
}

void WQNotifications::showNewInsightPopUp(const platform::Dictionary& insight) {
  const platform::Value created = insight.get("createdDate");
  if (!created.isInteger())
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(
      platform::Value(platform::Date(static_cast<double>(created.integerValue() / 1000))),
      "createDateOfNewInsight");
  WQAnalytics::shared().trackScreen("INSIGHT_NOTIFICATION_POP_UP");
  const std::string message = localized("insights_new_message");
  const std::string title = localized("insight_label");
  const auto bannerFlags = [] {
    setFlag(true, "showInsightDashboardScreen", "showInsightDashboardBanner");
  };
  const RegionAppDisplaySettingsConfiguration display = notificationhandlers::displaySettings();
  if (display.insightFeature != FeatureType::EXTENDED) {
    bannerFlags();
    notificationhandlers::showInfoPopUp(message, title);
    notificationhandlers::post("insightsUpdated");
    return;
  }
  auto top = notificationhandlers::topScreen();
  auto dashboard = std::dynamic_pointer_cast<DashboardViewController>(top);
  if (dashboard && dashboard->currentTileIndex == DashboardViewController::bloodPressureTile) {
    bannerFlags();
    notificationhandlers::post("insightsUpdated");
  } else if (top && top->className() == "HistoricInsightViewController") {
    notificationhandlers::post("reloadInsightScreen");
  } else if (dashboardTabBarRoot()) {
    bannerFlags();
    notificationhandlers::showInfoPopUp(message, title);
  } else {
    bannerFlags();
  }
}

bool WQNotifications::shouldShowInsightBanner() {
  if (auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail()))
    insightsNotificationStatus = settings->insightsNotification();
  if (!platform::UserDefaults::standard()->boolForKey("showInsightDashboardBanner"))
    return false;
  return insightsNotificationStatus;
}

void WQNotifications::postInsightsUpdated() {
  notificationhandlers::post("insightsUpdated");
}

void WQNotifications::storeNewInsightFrequency(const std::optional<std::string>& frequency) {
  auto defaults = platform::UserDefaults::standard();
  if (frequency && (*frequency == "none" || *frequency == "daily" || *frequency == "weekly" ||
                    *frequency == "monthly"))
    defaults->setObject(platform::Value(*frequency), "frequencyTypeOfNewInsight");
  else
    defaults->removeObjectForKey("frequencyTypeOfNewInsight");
}

void WQNotifications::handleZLTNotification(bool tapped) {
  didNotificationTap = false;
  if (UserProfile::fetch(UserProfileManager::currentUserEmail()))
    NotificationRequests::shared().getUser();
  runOnMainQueue([tapped] {
    if (!tapped)
      return;
    notificationhandlers::setBool("showZLTDashboardBanner", false);
    notificationhandlers::setBool("navigateToZLTScreen", true);
    notificationhandlers::post("ZLTNotificationReceived");
  });
}

void WQNotifications::showZLTUnlinkedNotice() {
  runOnMainQueue([] {
    const std::string message = localized("your_zlt_account_unlinked_message_text");
    const std::string title = localized("your_zlt_account_unlinked_title_text");
    if (!notificationhandlers::displaySettings().isZLTEnabled)
      return;
    auto top = notificationhandlers::topScreen();
    if (top && top->className() == "ZLTShareDataViewController") {
      notificationhandlers::post("ZLTAuthError");
      return;
    }
    const auto unlinkedFlags = [] {
      notificationhandlers::setBool("showZLTDashboardBanner", true);
      notificationhandlers::setBool("isZLTSettingsScreenShown", false);
    };
    if (std::dynamic_pointer_cast<DashboardViewController>(top) && !isTutorialOverlayShown()) {
      unlinkedFlags();
      notificationhandlers::post("ZLTNotificationReceived");
      return;
    }
    unlinkedFlags();
    if (dashboardTabBarRoot())
      notificationhandlers::showInfoPopUp(message, title);
  });
}

void WQNotifications::handleInAppMessageNotification(bool tapped) {
  if (tapped || notificationhandlers::navigableTopScreen())
    notificationhandlers::post("InAppMessageNotificationReceived");
}

void WQNotifications::handleReportNotification(bool tapped,
                                               const std::string& title,
                                               const std::string& body,
                                               const ReportNotificationInfo& info) {
  didNotificationTap = false;
  runOnMainQueue([tapped, title, body, info] {
    auto& self = WQNotifications::shared();
    if (tapped) {
      if (notificationhandlers::appDelegateWithWindow())
        self.showPremiumReportHistoryScreen = info;
      auto tabs = dashboardTabBarRoot();
      if (!tabs)
        return;
      notificationhandlers::unwindTabBar(tabs);
      if (dashboardTabBarRoot() != tabs)
        return;
      auto top = notificationhandlers::topScreen();
      if (auto screen = std::dynamic_pointer_cast<BaseViewController>(top)) {
        screen->openDashboardTab(ReminderType::normal, info);
      } else if (auto* navigation = top ? top->navigationController() : nullptr) {
        for (const auto& entry : navigation->viewControllers())
          if (auto base = std::dynamic_pointer_cast<BaseViewController>(entry))
            base->openDashboardTab(ReminderType::normal, info);
      }
      return;
    }
    auto top = notificationhandlers::topScreen();
    if (top && top->className() == "ReportHistoryViewController") {
      notificationhandlers::post("PremiumReportReadyNotificationReceived");
      return;
    }
    auto alert = CustomAlertView::create();
    alert->configure(body, localized("def_ok"), "", CustomAlertButtons::positiveOnly, std::nullopt,
                     std::nullopt, title);
    alert->didPossitiveTap = [title, body, info] {
      platform::DispatchQueue::main()->asyncAfter(0.5, [title, body, info] {
        WQNotifications::shared().handleReportNotification(true, title, body, info);
      });
    };
    platform::DispatchQueue::main()->asyncAfter(1.0, [alert] { SwiftCustomMessage::show(alert); });
  });
}

void WQNotifications::handleCardiogramNotification(bool tapped,
                                                   const std::string& title,
                                                   const std::string& body) {
  didNotificationTap = false;
  runOnMainQueue([tapped, title, body] {
    if (!tapped) {
      platform::DispatchQueue::main()->asyncAfter(
          1.0, [title, body] { notificationhandlers::showInfoPopUp(body, title); });
      return;
    }
    if (auto tabs = dashboardTabBarRoot()) {
      notificationhandlers::unwindTabBar(tabs);
      if (auto top =
              std::dynamic_pointer_cast<BaseViewController>(notificationhandlers::topScreen()))
        top->openDashboardTab(ReminderType::cardio, std::nullopt);
    } else if (notificationhandlers::appDelegateWithWindow()) {
      notificationhandlers::setBool("showCardioTile", true);
    }
  });
}

void WQNotifications::scheduleDevicePairingNotification(const std::string& deviceModel) {
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  if (settings && !settings->notification()) {
    NotificationRequests::shared().sendEmailPairingInstructions(deviceModel);
    return;
  }
  std::string address;
  auto region = RegionSettingsManager::shared().selectedRegionSettings();
  if (region && region->appSupportConfiguration)
    address = region->appSupportConfiguration->pairingInstructionUrl;
  else
    address = RegionAppSupportConfiguration(platform::Dictionary()).pairingInstructionUrl;
  notificationCenter.getNotificationSettings([deviceModel, address](
                                                 platform::NotificationAuthorizationStatus status) {
    if (status == platform::NotificationAuthorizationStatus::denied) {
      NotificationRequests::shared().sendEmailPairingInstructions(deviceModel);
      return;
    }
    platform::NotificationRequest request;
    request.identifier = "devicePairingNotification";
    request.sound = true;
    request.body = platform::UserNotificationCenter::localizedUserNotificationString(
        "watch_video_trouble_title");
    request.userInfo = platform::Dictionary{{"Data", platform::Value(address)},
                                            {"TYPE", platform::Value("devicePairingNotification")}};
    request.timeInterval = 10;
    platform::UserNotificationCenter::current().add(
        std::move(request), [deviceModel](std::optional<platform::Error> error) {
          if (error) {
            NotificationRequests::shared().sendEmailPairingInstructions(deviceModel);
            return;
          }
          notificationhandlers::setBool("devicePairingNotificationSent", true);
          NotificationRequests::shared().trackDevicePairingInstructions(true, deviceModel);
        });
  });
}

void WQNotifications::openDevicePairingInstructions(const std::string& url) {
  NotificationRequests::shared().trackDevicePairingInstructions(false, std::nullopt);
  if (!platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"))
    return;
  if (!dashboardTabBarRoot() || !notificationhandlers::navigableTopScreen())
    return;
  notificationhandlers::setBool("gotoPairingInstructionURL", false);
  notificationhandlers::setBool("goneToPairingInstructions", true);
  if (UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry()))
    openExternalURL(url);
  else if (openDevicePairingVideo)
    openDevicePairingVideo();
}

void WQNotifications::scheduleTransferSuccessNotification(const ConnectedDevice& device,
                                                          int64_t deviceCategory) {
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  if (settings && !settings->syncCompleteNotification())
    return;
  platform::NotificationRequest request;
  request.identifier = "transferSuccessInBackground";
  request.sound = true;
  request.body = platform::UserNotificationCenter::localizedUserNotificationString(
      "background_transfer_success_message", {device.deviceModel()});
  bool savedAnyNewReading = false;
  const std::optional<ReminderType> kind = reminderTypeForDeviceCategory(deviceCategory);
  if (kind && ReminderViewModel().notificationModel(*kind)) {
    request.body = localized("def_notification_cancel_reminder");
    savedAnyNewReading = true;
  }
  request.userInfo =
      platform::Dictionary{{"TYPE", platform::Value("transferSuccessInBackground")},
                           {"deviceCategory", platform::Value(deviceCategory)},
                           {"savedAnyNewReading", platform::Value(savedAnyNewReading)}};
  request.timeInterval = 1;
  notificationCenter.add(std::move(request));
}

void WQNotifications::openTransferSuccess(int64_t deviceCategory) {
  didNotificationTap = false;
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(deviceCategory, "reminderSkipVitalCategory");
  defaults->synchronize();
  ReminderViewModel::handlePendingReminderSkip();
  const ReminderType type = deviceCategory == 1 ? ReminderType::weight : ReminderType::normal;
  if (dashboardTabBarRoot()) {
    if (auto top = notificationhandlers::navigableTopScreen())
      top->openDashboardTab(type, std::nullopt);
    return;
  }
  defaults->setObject(platform::Value(reminderTypeName(type)), "tabToLoadAfterNotification");
  defaults->synchronize();
}

void WQNotifications::becomeNotificationCenterDelegate() {
  auto delegate = AppDelegate::current();
  if (delegate)
    delegate->campaignClient = makeCampaignClient();
  analytics = &WQAnalytics::shared();
  platform::DispatchQueue::main()->async(
      [] { platform::RemoteNotifications::shared().registerForRemoteNotifications(); });
  if (delegate) {
    notificationCenter.setDelegate(delegate);
    notificationCenter.requestAuthorization(options);
  }
}

std::shared_ptr<CampaignClient> WQNotifications::makeCampaignClient() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  std::string file;
  if (settings && settings->awsConfiguration) {
    file = settings->awsConfiguration->file;
  } else {
    WebService::forceLogoutIfLoggedIn();
    file = RegionAWSConfiguration::defaultConfiguration().file;
  }
  if (file.empty())
    return nullptr;
  auto path = platform::Bundle::main().pathForResource(file, "json");
  if (!path)
    return nullptr;
  auto text = platform::files::readText(*path);
  auto json = text ? platform::Json::parse(*text)
                   : platform::Result<platform::Value>(platform::fail(text.error()));
  auto configuration =
      json ? CampaignClient::parseConfiguration(*json)
           : platform::Result<CampaignClient::Configuration>(platform::fail(json.error()));
  if (!configuration) {
    notificationhandlers::kConsole.error(configuration.error().description());
    fatalError("The campaign-analytics details are missing from the configuration file " + file +
               ".json");
  }
  return std::make_shared<CampaignClient>(std::move(*configuration));
}

void WQNotifications::storeDeviceToken(const platform::Data& token) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(token.hex()), "pushNotificationToken");
  defaults->synchronize();
  if (Authentication::isUserLoggedIn())
    NotificationRequests::shared().updatePushNotificationToken();
}

std::string WQNotifications::storedInAppMessageUUID() const {
  return platform::UserDefaults::standard()->stringForKey("uuid").value_or("");
}

}  // namespace vantaline
