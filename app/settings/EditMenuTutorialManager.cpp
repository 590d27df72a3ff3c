/*
 * Rebuilds the edit-menu tutorial's step list on each prepareOverlays call, choosing the step by
 * the mode flag and passing on whether seen steps count.
 */
#include "settings/EditMenuTutorialManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

EditMenuTutorialManager::EditMenuTutorialManager() {
  tutorialScreenName = TutorialScreenName::editMenu;
  tutorialOverlayDetailItems = std::vector<TutorialOverlayDetailItem>{};
}

EditMenuTutorialManager& EditMenuTutorialManager::shared() {
  static EditMenuTutorialManager* instance = [] {
    auto* made = new EditMenuTutorialManager();
    // The reset assigns a new manager into the same object, so references from shared() stay valid
    // and editModeEnabled returns to false.
    platform::testing::registerReset("vantaline.EditMenuTutorialManager",
                                     [made] { *made = EditMenuTutorialManager(); });
    return made;
  }();
  return *instance;
}

std::optional<std::vector<TutorialOverlayDetailItem>> EditMenuTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  // Without clearing first, steps from earlier calls would pile up.
  clearOverlayItems();
  addOverlayItem(editModeEnabled ? "TUTORIAL_OVERLAY_DRAG_MENU" : "TUTORIAL_OVERLAY_EDIT",
                 onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
