// EditMenuTutorialManager: the tutorial of the edit-menu screen. One step for the screen's mode:
// "TUTORIAL_OVERLAY_DRAG_MENU" while editModeEnabled (set by the screen before each call), else
// "TUTORIAL_OVERLAY_EDIT"; for the first-use tutorial a step already shown is left out. One
// instance, made on first use. Main thread only.
#pragma once

#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

class EditMenuTutorialManager : public BaseTutorialOverlayManager {
 public:
  static EditMenuTutorialManager& shared();

  bool editModeEnabled = false;

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  EditMenuTutorialManager();
};

}  // namespace vantaline
