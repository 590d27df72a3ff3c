// BaseTutorialOverlayManager: the base of the tutorial-overlay managers of the dashboard and
// history screens. A manager names its screen and holds the list of overlay items it will show.
// TutorialScreenName: the tutorial screens, with their raw values ("SYNC_DASHBOARD", ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/TutorialOverlayManager.h"

namespace vantaline {

enum class TutorialScreenName {
  weightDashboard,
  bloodPressureDashboard,
  activityDashboard,
  weightHistory,
  syncDashboard,
  history,
  bpHistory,
  ekgHistory,
  sleepHistory,
  editMenu,
  dailyOverviewDashboard,
  symptomsDashboard,
  bloodPressureEKGDashboard,
  temperatureDashboard,
};
std::string rawValue(TutorialScreenName name);

class BaseTutorialOverlayManager {
 public:
  virtual ~BaseTutorialOverlayManager() = default;

  std::optional<TutorialScreenName> tutorialScreenName;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlayDetailItems;
};

}  // namespace vantaline
