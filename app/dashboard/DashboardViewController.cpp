#include "dashboard/DashboardViewController.h"

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/ShellRoutes.h"
#include "dashboard/CustomInAppMessageAlertView.h"
#include "insights/InsightsNavigation.h"
#include "medication/ReminderViewModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"

namespace vantaline {

namespace dashboardscreen {

// The region offers the vital's tile.
bool regionShows(bool RegionDevicesConfiguration::*flag) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration && (*settings->devicesConfiguration).*flag;
}

}  // namespace dashboardscreen

DashboardViewController::~DashboardViewController() {
  if (inAppObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(inAppObserver_);
  if (pairingUnmatchedObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(pairingUnmatchedObserver_);
}

void DashboardViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  WQNotifications::shared().becomeNotificationCenterDelegate();
  WQAnalytics::applyOptInState();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  inAppObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      "InAppMessageNotificationReceived", [weak](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->showInAppMessageLater();
      });
  observePairingUnmatched();
  setUpTilesView();
  setUpOverview();
  setUpWeightViews();
  setUpReportModels();
}

void DashboardViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  reloadTilesView();
  if (overView)
    overView->reloadView(false);
  reloadWeightViews(false);
}

void DashboardViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  takeDeferredNavigation();
  showInAppMessageLater();
  // A deep link kept pending is followed once the dashboard shows.
  shellRoutes().openPendingLink();
  showPendingPairingUnmatchedBanner();
}

void DashboardViewController::openTab(ReminderType type) {
  if (isTutorialOverlayShown())
    return;
  int tile = bloodPressureTile;
  switch (type) {
    case ReminderType::medication:
    case ReminderType::medicalAppointment:
      return;
    case ReminderType::weight:
      tile = weightTile;
      break;
    case ReminderType::temperature:
      tile = dashboardscreen::regionShows(&RegionDevicesConfiguration::isTemperatureAvailable)
                 ? temperatureTile
                 : bloodPressureTile;
      break;
    case ReminderType::oxygen:
      tile = dashboardscreen::regionShows(&RegionDevicesConfiguration::isOxygenAvailable)
                 ? oxygenTile
                 : bloodPressureTile;
      break;
    case ReminderType::cardio:
      tile = cardioTile;
      break;
    default:
      break;
  }
  selectedTile = tile;
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                     platform::Value(tile));
  platform::UserDefaults::standard()->removeObjectForKey("tabToLoadAfterNotification");
}

void DashboardViewController::takeDeferredNavigation() {
  auto defaults = platform::UserDefaults::standard();
  if (auto stored = defaults->stringForKey("tabToLoadAfterNotification")) {
    if (auto type = reminderTypeFromName(*stored))
      openTab(*type);
  }
  if (defaults->boolForKey("navigateToMedicationAfterLogin")) {
    openMedicationTab(true);
    defaults->setBool(true, "showMedicationNotificationBadge");
    defaults->setBool(false, "navigateToMedicationAfterLogin");
    defaults->synchronize();
  }
  if (defaults->boolForKey("showInsightDashboardScreen")) {
    auto top = topViewController(keyWindowRootViewController());
    if (!top || top->className() != "DailyReportViewController") {
      defaults->setBool(false, "showInsightDashboardScreen");
      showHistoricInsights();
    }
  }
  if (auto& pending = WQNotifications::shared().showPremiumReportHistoryScreen)
    handleReportReady(pending);
}

void DashboardViewController::showInAppMessageLater() {
  platform::DispatchQueue::main()->asyncAfter(
      0.6, [] { CustomInAppMessageAlertView::showPendingMessage(); });
}

}  // namespace vantaline
