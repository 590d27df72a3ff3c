/*
 * Queues the date step, then the sync step, on an emptied list, so repeated calls do not pile up.
 */
#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>>
DailyOverviewDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  clearOverlayItems();
  addOverlayItem(dateStep, onlyUnseen);
  appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
