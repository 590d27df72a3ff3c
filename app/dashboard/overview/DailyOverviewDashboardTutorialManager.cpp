#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

DailyOverviewDashboardTutorialManager::DailyOverviewDashboardTutorialManager() {
  tutorialScreenName = TutorialScreenName::dailyOverviewDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

DailyOverviewDashboardTutorialManager& DailyOverviewDashboardTutorialManager::shared() {
  static DailyOverviewDashboardTutorialManager* instance = [] {
    auto* made = new DailyOverviewDashboardTutorialManager();
    platform::testing::registerReset("vantaline.DailyOverviewDashboardTutorialManager",
                                     [made] { *made = DailyOverviewDashboardTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>>
DailyOverviewDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  clearOverlayItems();
  addOverlayItem(dateStep, onlyUnseen);
  appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
