#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>>
SymptomsDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  clearOverlayItems();
  addOverlayItem(todayStep, onlyUnseen);
  if (!unselectedSymptoms || !unselectedSymptoms->empty())
    addOverlayItem(availableStep, onlyUnseen);
  appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
