/*
 * Builds the overlay list of the weight history tutorial: each request empties the items, offers
 * the single step to the base class and returns what is pending.
 */
#include "settings/WeightHistoryTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

WeightHistoryTutorialManager::WeightHistoryTutorialManager() {
  tutorialScreenName = TutorialScreenName::weightHistory;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

WeightHistoryTutorialManager& WeightHistoryTutorialManager::shared() {
  static WeightHistoryTutorialManager* instance = [] {
    auto* made = new WeightHistoryTutorialManager();
    // A reset assigns a fresh state into the same object, so references handed out by shared()
    // stay valid.
    platform::testing::registerReset("vantaline.WeightHistoryTutorialManager",
                                     [made] { *made = WeightHistoryTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>> WeightHistoryTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  clearOverlayItems();
  addOverlayItem(segmentStep, onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
