// Steps of the screen's life cycle that arrive with it; plain forms until then.
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

bool DashboardViewController::hasPendingAfterLoginNavigation() {
  auto defaults = platform::UserDefaults::standard();
  return defaults->boolForKey("showPremiumReportAfterLogin") ||
         defaults->boolForKey("showTrackMedicationAfterLogin") ||
         defaults->boolForKey("showRewardsAfterLogin");
}

void DashboardViewController::handleOrientationChange() {
  showTutorialsIfNeeded();
}

void DashboardViewController::reloadAllTiles() {}

}  // namespace vantaline
