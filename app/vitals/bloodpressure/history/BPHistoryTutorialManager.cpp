/*
 * Rebuilds the step list from the screen's flags on each call; without readings no step is added.
 */
#include "vitals/bloodpressure/history/BPHistoryTutorialManager.h"

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>> BPHistoryTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  clearOverlayItems();
  if (!isReadingExists)
    return pendingOverlayItems();
  if (extendedViewType == HistoryExtendedViewType::chart) {
    if (isGoalExist)
      addOverlayItem(showGoalStep, onlyUnseen);
    addOverlayItem(sysDiaStep, onlyUnseen);
    return pendingOverlayItems();
  }
  // Added before the notes step so that it shows after it, since steps are taken from the end.
  addOverlayItem(editingNotesStep, onlyUnseen);
  // Once the notes step was seen, only the editing step is left.
  if (!(onlyUnseen && platform::UserDefaults::standard()->boolForKey(readingNotesStep)))
    addOverlayItem(readingNotesStep);
  return pendingOverlayItems();
}

}  // namespace vantaline
