// The dashboard's start-up checks, dialogs and pop-ups: the automatic-sync and location checks of
// the load, the no-network and automatic-sync failure pop-ups, the chain of scheduled pop-ups,
// insights and medication after sign-in, the tutorial gate and the partner cardiogram entry.
#include "dashboard/DashboardViewController.h"
#include "insights/InsightsNavigation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/TopViewController.h"

namespace vantaline {

void DashboardViewController::checkAutoSyncAndLocationChanges() {}

void DashboardViewController::showNoNetworkPopup() {}

void DashboardViewController::showAutoSyncFailedPopupIfNeeded() {}

void DashboardViewController::showNextPopup() {}

void DashboardViewController::showInsightsAndMedication() {
  auto defaults = platform::UserDefaults::standard();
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
}

void DashboardViewController::showMedicationNotificationBadge() {}

void DashboardViewController::showTutorialsIfNeeded() {}

void DashboardViewController::pairingUnmatchedNotificationReceived() {
  platform::ui::MessagePresenter::shared().hide();
  didDismissNotificationBanner();
  navigateToProfileScreen("canMoveToConnectedDevices");
}

void DashboardViewController::startSivaroCardiogram() {}

void DashboardViewController::showSivaroNonCloudAlert() {}

void DashboardViewController::configErrorNotification(const platform::Notification&) {
  stopObserving("configFileStatus");
}

void DashboardViewController::showDeviceLoadingError() {}

}  // namespace vantaline
