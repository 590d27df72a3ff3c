// SyncDashboardTutorialManager: the tutorial-overlay manager of the dashboard's data-sync control.
// Its one instance, made on first use (safely against concurrent first uses), names the screen
// syncDashboard and starts with an empty list of overlay items.
#pragma once

#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

class SyncDashboardTutorialManager : public BaseTutorialOverlayManager {
 public:
  static SyncDashboardTutorialManager& shared();

  // Rebuilds the list with the data-sync step "TUTORIAL_OVERLAY_SYNC" (left out with onlyUnseen
  // once it was shown, and while the older app's readings are being moved over) and returns it;
  // none when it is empty.
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  SyncDashboardTutorialManager();
};

}  // namespace vantaline
