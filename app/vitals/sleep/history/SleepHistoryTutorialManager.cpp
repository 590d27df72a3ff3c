/*
 * Rebuilds the list on each pass from what the screen has set, so items from an earlier pass never
 * linger.
 */
#include "vitals/sleep/history/SleepHistoryTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>> SleepHistoryTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  clearOverlayItems();
  if (extendedViewType == HistoryExtendedViewType::chart && isReadingExists)
    addOverlayItem(tapBarStep, onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
