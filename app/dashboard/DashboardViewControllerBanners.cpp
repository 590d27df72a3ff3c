// The dashboard's banners and messages, each 0.6 s after its trigger: the insight banner, the
// partner record-service banner or screen, the in-app message, the pairing instructions and the
// migrated-user banner with its follow-up; and the migration status check. A pending
// pairing-instructions visit holds back the others; a pending in-app message holds back the
// partner and insight banners; the partner banner, the migrated-user banner and a pending report
// hold back the insight banner. The first check that shows something changes the defaults the
// later ones read.
#include "analytics/NotificationRequests.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "dashboard/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "insights/InsightsViewModel.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "settings/YouTubeSettingsManager.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"

namespace vantaline {

namespace dashboardbanners {

// A flag the defaults hold as the Bool true; a value of another kind counts as absent.
bool holdsTrue(const std::string& key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isBool() && value.boolValue();
}

void setFlag(const std::string& key, bool value) {
  platform::UserDefaults::standard()->setBool(value, key);
}

}  // namespace dashboardbanners

// Runs a step on the main queue after the delay. The block holds the controller strongly, so it
// lives at least until the step has run. Each step checks its conditions at that moment, not when
// it was scheduled, and so sees flags changed during the 0.6 s.
void DashboardViewController::runAfterBannerDelay(
    std::function<void(DashboardViewController&)> step) {
  auto self = std::static_pointer_cast<DashboardViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.6, [self, step] { step(*self); });
}

void DashboardViewController::scheduleInsightNotificationBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showInsightNotificationBanner(); });
}

void DashboardViewController::scheduleZLTBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showZLTBannerIfNeeded(); });
}

void DashboardViewController::scheduleInAppMessage() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showInAppMessageIfNeeded(); });
}

void DashboardViewController::schedulePairingInstructions() {
  runAfterBannerDelay(
      [](DashboardViewController& self) { self.openPairingInstructionsIfNeeded(); });
}

void DashboardViewController::scheduleMigratedUserBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showMigratedUserBanner(); });
}

bool DashboardViewController::isPairingInstructionsVisitPending() const {
  using dashboardbanners::holdsTrue;
  // A visit is pending from the request until the return. For example, with
  // "gotoPairingInstructionURL" false and "goneToPairingInstructions" true, the result is true
  // while backFromPairingInstructionsUrl is false and turns false once that member is true.
  return holdsTrue("gotoPairingInstructionURL") ||
         (holdsTrue("goneToPairingInstructions") && !backFromPairingInstructionsUrl);
}

// Ends a finished visit by resetting both halves of its state, the stored flag and the member.
// Callers get here only after isPairingInstructionsVisitPending() returned false; calling it
// earlier would drop a visit the user has not come back from.
void DashboardViewController::consumePairingInstructionsVisit() {
  dashboardbanners::setFlag("goneToPairingInstructions", false);
  backFromPairingInstructionsUrl = false;
}

bool DashboardViewController::isOnTopAndNotFullScreen() {
  if (isGraphInFullScreen_)
    return false;
  // Compares addresses only, so a null result from the lookup simply counts as not being on top.
  return topMostViewController(keyWindowRootViewController()).get() == this;
}

bool DashboardViewController::isBloodPressureTutorialShowing() const {
  if (!bloodPressureDashboardView)
    return false;
  // Only the latest-reading view has the overlay item asked for here. If the tile shows another
  // kind of view the cast gives null and no tutorial is reported.
  auto latest =
      std::dynamic_pointer_cast<BPDashboardLatestReadingView>(bloodPressureDashboardView->bpView);
  return latest && latest->currentTutorialOverlayItem.has_value();
}

// A chain of guards, each leaving without side effects. An insight held back by one of them is not
// recorded in insightInfo, so a later trigger can still show it.
void DashboardViewController::showInsightNotificationBanner() {
  using dashboardbanners::holdsTrue;
  auto& notifications = WQNotifications::shared();
  if (!notifications.shouldShowInsightBanner())
    return;
  auto* tabs = tabBarController();
  if (!tabs || tabs->selectedIndex() != 0 || currentTileIndex != bloodPressureTile)
    return;
  auto top = topViewController(keyWindowRootViewController());
  if (top && top->className() == "DailyReportViewController")
    return;
  if (ConnectivityManager::shared().isManualSync)
    return;
  auto insight = InsightsViewModel::shared()->latestBannerInsight();
  if (!insight)
    return;
  // One match is enough to treat the insight as already shown: a new messageId with the same title
  // as the last one is still held back. This also stops a loop, since dismissing a banner
  // schedules this check again.
  if (insightInfo && (insight->messageId() == insightInfo->messageId ||
                      insight->title() == insightInfo->messageTitle ||
                      insight->message() == insightInfo->messageDesc))
    return;
  if (!isOnTopAndNotFullScreen() || isBloodPressureTutorialShowing())
    return;
  if (holdsTrue("bannerForTDMigratedUser") || isPairingInstructionsVisitPending())
    return;
  if (holdsTrue("showZLTDashboardBanner") || holdsTrue("navigateToZLTScreen") ||
      holdsTrue("showInAppMessage") || notifications.showPremiumReportHistoryScreen)
    return;
  consumePairingInstructionsVisit();
  WQAnalytics::shared().trackScreen("INSIGHT_NOTIFICATION_BANNER");
  notificationBannerViewType = BannerViewType::insightView;
  // Remembered just before the banner is shown, and only after all guards have passed; the
  // comparison above relies on it at the next trigger.
  insightInfo = InsightInfo{insight->messageId(), insight->title(), insight->message()};
  showNotificationBanner(insight->title(), insight->message());
}

void DashboardViewController::showZLTBannerIfNeeded() {
  using dashboardbanners::holdsTrue;
  if (isPairingInstructionsVisitPending() || holdsTrue("showInAppMessage"))
    return;
  // Two outcomes share this method. If neither navigation flag is true, the most that appears is
  // the unlinked banner; if either is true, the settings screen opens instead and the banner is
  // skipped, even when its own flag is set.
  if (!holdsTrue("shouldNavigateToZLTSettingsScreen") && !holdsTrue("navigateToZLTScreen")) {
    if (holdsTrue("showZLTDashboardBanner")) {
      showZLTUnlinkedBanner();
      consumePairingInstructionsVisit();
    }
    return;
  }
  // Cleared as the request is served. While true, this flag also holds back the insight banner, so
  // leaving it set would keep blocking that one.
  dashboardbanners::setFlag("navigateToZLTScreen", false);
  showZLTShareData(ZLTShareViewType::settings);
  dashboardbanners::setFlag("isZLTSettingsScreenShown", true);
  platform::NotificationCenter::defaultCenter().post("ZLTUnlinked");
}

void DashboardViewController::showZLTUnlinkedBanner() {
  notificationBannerViewType = BannerViewType::zltView;
  showNotificationBanner(localized("your_zlt_account_unlinked_title_text"),
                         localized("your_zlt_account_unlinked_message_text"));
  // The counterpart of showZLTBannerIfNeeded(), which sets the same flag to true when it opens the
  // settings screen; the flag thus tells which of the two came last.
  dashboardbanners::setFlag("isZLTSettingsScreenShown", false);
}

void DashboardViewController::showInAppMessageIfNeeded() {
  if (isPairingInstructionsVisitPending() || !dashboardbanners::holdsTrue("showInAppMessage"))
    return;
  auto alert = std::make_shared<CustomInAppMessageAlertView>();
  const std::string uuid = WQNotifications::shared().storedInAppMessageUUID();
  // Without a stored identifier there is nothing to fetch. "showInAppMessage" stays true, so a
  // later trigger tries again.
  if (uuid.empty())
    return;
  alert->viewModel.uuid = uuid;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The callback holds the alert itself, because the local pointer ends with this method while the
  // fetch may still be running. The dashboard is held weakly.
  alert->viewModel.fetch([alert, weak] {
    // A failed fetch leaves "showInAppMessage" and "uuid" in place, so the message can be tried
    // again; until then it goes on holding back the partner and insight banners.
    if (!alert->viewModel.succeeded())
      return;
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(false, "showInAppMessage");
    defaults->removeObjectForKey("uuid");
    defaults->synchronize();
    defaults->setBool(false, "goneToPairingInstructions");
    // Only the member reset needs the dashboard. The alert is configured and presented through the
    // shared presenter even if the dashboard is gone.
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      self->backFromPairingInstructionsUrl = false;
    alert->configure();
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  });
}

void DashboardViewController::openPairingInstructionsIfNeeded() {
  if (!RegionAppDisplaySettingsConfiguration::selected()->devicePairingVideoAvailable ||
      !dashboardbanners::holdsTrue("gotoPairingInstructionURL"))
    return;
  NotificationRequests::shared().trackDevicePairingInstructions(false, std::nullopt);
  // The visit moves from requested to gone. With backFromPairingInstructionsUrl false,
  // isPairingInstructionsVisitPending() is true before and after the two writes, so the other
  // banners stay held back while the user is away.
  dashboardbanners::setFlag("gotoPairingInstructionURL", false);
  dashboardbanners::setFlag("goneToPairingInstructions", true);
  auto& regions = RegionSettingsManager::shared();
  if (UserProfileManager::isNorthAmericaCountry(regions.selectedCountry())) {
    auto settings = regions.selectedRegionSettings();
    if (settings && settings->appSupportConfiguration &&
        !settings->appSupportConfiguration->pairingInstructionUrl.empty())
      openExternalURL(settings->appSupportConfiguration->pairingInstructionUrl);
    // Placed outside the URL check, so a North American country never falls through to the video
    // below, which serves the other countries.
    return;
  }
  YouTubeSettingsManager::shared().openDevicePairingVideo();
}

void DashboardViewController::showMigratedUserBanner() {
  if (!dashboardbanners::holdsTrue("bannerForTDMigratedUser") || !isOnTopAndNotFullScreen() ||
      isBloodPressureTutorialShowing())
    return;
  // The overview has tutorials of its own, which isBloodPressureTutorialShowing() does not cover.
  // An overView of another type passes this check.
  if (auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overView))
    if (snapshot->currentTutorialOverlayItem)
      return;
  notificationBannerViewType = BannerViewType::migrationView;
  showNotificationBanner("", localized("migrated_user_banner_message"));
}

void DashboardViewController::postZLTNotification() {
  // The region is checked at the trigger; the partner flags are read 0.6 s later, in
  // showZLTBannerIfNeeded().
  if (RegionAppDisplaySettingsConfiguration::selected()->isZLTEnabled)
    scheduleZLTBanner();
}

void DashboardViewController::postMessageNotification() {
  // Spares a pointless timer when no message waits. showInAppMessageIfNeeded() reads the flag
  // again, as it may have changed during the delay.
  if (dashboardbanners::holdsTrue("showInAppMessage"))
    scheduleInAppMessage();
}

void DashboardViewController::tutorialOverlayEnded() {
  // A waiting migrated-user banner goes alone. Otherwise the insight, partner and message checks
  // are queued with the same 0.6 s delay, and showInsightsAndMedication(), when requested, comes
  // ahead of them at 0.5 s.
  if (dashboardbanners::holdsTrue("bannerForTDMigratedUser")) {
    scheduleMigratedUserBanner();
  } else {
    scheduleInsightNotificationBanner();
    if (checkInsightAndMedicationNotification) {
      auto self = std::static_pointer_cast<DashboardViewController>(shared_from_this());
      platform::DispatchQueue::main()->asyncAfter(0.5,
                                                  [self] { self->showInsightsAndMedication(); });
    }
    scheduleZLTBanner();
    scheduleInAppMessage();
  }
  // One tutorial ending is handled per registration; the observer must be added again before the
  // next ending can reach this method.
  stopObserving("overlayEnded");
}

void DashboardViewController::notificationBannerDismissed() {
  scheduleInsightNotificationBanner();
  const platform::Value shown =
      platform::UserDefaults::standard()->objectForKey("isTDGlobalCloudUserMigrationBannerShown");
  // Without a stored Bool the method leaves before stopObserving(), so later dismissals still
  // arrive here. With true or false stored, observation ends at the bottom.
  if (!shown.isBool())
    return;
  if (shown.boolValue()) {
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    // The old app's status changes only if the stored profile belongs to the "TD" root and an
    // installed app answers to the URL scheme. A missing profile skips the block.
    if (profile && profile->appRoot() == "TD" &&
        platform::ui::Application::shared().canOpenURL("tandry://")) {
      auto defaults = platform::UserDefaults::standard();
      defaults->removeObjectForKey("isTDGlobalCloudUserMigrationBannerShown");
      const auto status = TDGlobalMigrationStatus::disableOldGlobalAppNotStarted;
      auto& migration = TDGlobalMigrationManager::shared();
      migration.setCurrentStatus(status);
      defaults->setObject(platform::Value(TDGlobalMigrationManager::rawValue(status)),
                          "savedMigrationStatus");
      // Sent last, so whoever reacts to the update finds the new status both in the manager and in
      // the defaults.
      migration.dispatchStatusUpdate(status);
    }
  }
  stopObserving("notificationBannerDismissed");
}

void DashboardViewController::checkTDMigrationStatus() {
  auto& migration = TDGlobalMigrationManager::shared();
  // A completed migration never prompts again from here; for any other status the manager decides
  // whether the prompt is due.
  if (migration.currentStatus() == TDGlobalMigrationStatus::completed)
    return;
  if (migration.shouldShowMigrationPrompt())
    migration.showMigrationPrompt();
}

}  // namespace vantaline
