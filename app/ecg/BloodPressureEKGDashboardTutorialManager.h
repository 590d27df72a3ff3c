// BloodPressureEKGDashboardTutorialManager: the tutorial-overlay manager of the combined
// blood-pressure and ECG dashboard. Its one instance, made on first use (safely against concurrent
// first uses) and kept for the process, names the screen bloodPressureEKGDashboard, starts with an
// empty list of overlay items and holds a view model without readings, which the ECG dashboard
// view replaces with its own when it attaches the manager. Main thread after making.
#pragma once

#include <memory>

#include "ecg/EKGViewModel.h"
#include "history/SharedTutorialOverlayManager.h"

namespace vantaline {

class BloodPressureEKGDashboardTutorialManager
    : public SharedTutorialOverlayManager<BloodPressureEKGDashboardTutorialManager,
                                          TutorialScreenName::bloodPressureEKGDashboard> {
 public:
  // Never null.
  std::shared_ptr<EKGViewModel> ekgViewModel = std::make_shared<EKGViewModel>();

  // The steps for ekgViewModel's readings, appended in the reverse of the order they show in
  // (the view model hands them out from the end): the start-recording step (its empty form
  // without any reading), the latest ECG, then the latest reading and the guideline status.
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  friend SharedTutorialOverlayManager;
  BloodPressureEKGDashboardTutorialManager() = default;
};

}  // namespace vantaline
