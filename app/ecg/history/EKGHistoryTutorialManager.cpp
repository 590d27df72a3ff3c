/*
 * Builds the history's tutorial steps: the old list is emptied so that a second run adds nothing
 * twice, the row's steps go in if a row is named, and the filter's step goes in last.
 */
#include "ecg/history/EKGHistoryTutorialManager.h"

namespace vantaline {

EKGHistoryTutorialManager& EKGHistoryTutorialManager::shared() {
  static EKGHistoryTutorialManager manager;
  return manager;
}

EKGHistoryTutorialManager::EKGHistoryTutorialManager() {
  tutorialScreenName = TutorialScreenName::ekgHistory;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

std::optional<std::vector<TutorialOverlayDetailItem>> EKGHistoryTutorialManager::prepareOverlays(
    TutorialFetchType fetchType) {
  clearOverlayItems();
  // A help run includes steps already seen.
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  if (currentReading)
    for (const char* key : {addMoreStep, shareStep, deleteStep})
      addOverlayItem(key, onlyUnseen);
  addOverlayItem(filterStep, onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
