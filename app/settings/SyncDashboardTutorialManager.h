// SyncDashboardTutorialManager: the tutorial-overlay manager of the dashboard's data-sync control.
// Its one instance, made on first use (safely against concurrent first uses), names the screen
// syncDashboard and starts with an empty list of overlay items.
#pragma once

#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

class SyncDashboardTutorialManager : public BaseTutorialOverlayManager {
 public:
  static SyncDashboardTutorialManager& shared();

 private:
  SyncDashboardTutorialManager();
};

}  // namespace vantaline
