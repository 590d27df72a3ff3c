#include "vitals/sleep/history/SleepHistoryTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

SleepHistoryTutorialManager::SleepHistoryTutorialManager() {
  tutorialScreenName = TutorialScreenName::sleepHistory;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

SleepHistoryTutorialManager& SleepHistoryTutorialManager::shared() {
  static SleepHistoryTutorialManager* instance = [] {
    auto* made = new SleepHistoryTutorialManager();
    platform::testing::registerReset("vantaline.SleepHistoryTutorialManager",
                                     [made] { *made = SleepHistoryTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>> SleepHistoryTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  clearOverlayItems();
  if (extendedViewType == HistoryExtendedViewType::chart && isReadingExists)
    addOverlayItem(tapBarStep, onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
