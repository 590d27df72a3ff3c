/*
 * Keeps one manager for the whole process and rebuilds its overlay list on each prepareOverlays
 * call through the base class's item helpers.
 */
#include "settings/SyncDashboardTutorialManager.h"

#include "base/TDGlobalMigrationStatus.h"
#include "platform/testing/Reset.h"

namespace vantaline {

SyncDashboardTutorialManager::SyncDashboardTutorialManager() {
  tutorialScreenName = TutorialScreenName::syncDashboard;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

SyncDashboardTutorialManager& SyncDashboardTutorialManager::shared() {
  static SyncDashboardTutorialManager* instance = [] {
    auto* made = new SyncDashboardTutorialManager();
    // The reset assigns a new manager into the same object, so references from shared() stay
    // valid.
    platform::testing::registerReset("vantaline.SyncDashboardTutorialManager",
                                     [made] { *made = SyncDashboardTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>> SyncDashboardTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  // Cleared first so that repeated calls do not pile up steps.
  clearOverlayItems();
  if (globalMigrationStatus() != TDGlobalMigrationStatus::dataTransferInProgress)
    addOverlayItem("TUTORIAL_OVERLAY_SYNC", onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
