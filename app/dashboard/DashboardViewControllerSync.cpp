// The dashboard's sync control: the bar buttons, the refresh of the paired devices and the
// reload after a manual upload.
#include "dashboard/DashboardViewController.h"

namespace vantaline {

void DashboardViewController::performManualSync() {}

void DashboardViewController::syncSingleDevice(bool, const std::vector<ConnectedDevice>&) {}

void DashboardViewController::vitalRefreshCompleted() {
  stopObserving("vitalSyncCompleted");
  reloadAllTiles();
}

void DashboardViewController::updateRightBarButtons(bool) {}

}  // namespace vantaline
