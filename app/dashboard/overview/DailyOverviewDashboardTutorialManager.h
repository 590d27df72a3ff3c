// DailyOverviewDashboardTutorialManager: the tutorial of the daily snapshot: the date step
// ("TUTORIAL_OVERLAY_DATE") of the catalogue's "DAILY_OVERVIEW_DASHBOARD" entry, then the data-sync
// step of the sync dashboard ("TUTORIAL_OVERLAY_SYNC"); for the first-use tutorial a step already
// shown is left out. One instance, made on first use. Main thread only.
#pragma once

#include "history/SharedTutorialOverlayManager.h"

namespace vantaline {

class DailyOverviewDashboardTutorialManager
    : public SharedTutorialOverlayManager<DailyOverviewDashboardTutorialManager,
                                          TutorialScreenName::dailyOverviewDashboard> {
 public:
  static constexpr const char* dateStep = "TUTORIAL_OVERLAY_DATE";
  static constexpr const char* syncStep = "TUTORIAL_OVERLAY_SYNC";

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  friend SharedTutorialOverlayManager;
  DailyOverviewDashboardTutorialManager() = default;
};

}  // namespace vantaline
