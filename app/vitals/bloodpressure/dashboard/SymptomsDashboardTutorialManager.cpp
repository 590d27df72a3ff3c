#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

SymptomsDashboardTutorialManager::SymptomsDashboardTutorialManager() {
  tutorialScreenName = TutorialScreenName::symptomsDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

SymptomsDashboardTutorialManager& SymptomsDashboardTutorialManager::shared() {
  static SymptomsDashboardTutorialManager* instance = [] {
    auto* made = new SymptomsDashboardTutorialManager();
    platform::testing::registerReset("vantaline.SymptomsDashboardTutorialManager",
                                     [made] { *made = SymptomsDashboardTutorialManager(); });
    return made;
  }();
  return *instance;
}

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
