// SymptomsDashboardTutorialManager: the tutorial steps of the blood-pressure tile's symptoms page:
// today's symptoms, the offered symptoms (left out when every offered symptom is already chosen;
// an unknown list counts as not empty) and the data-sync step, in that order; the page shows them
// from the last. Its one instance, made on first use, names the screen symptomsDashboard.
// Main thread.
#pragma once

#include <optional>
#include <vector>

#include "data/SymptomInfo.h"
#include "history/SharedTutorialOverlayManager.h"

namespace vantaline {

class SymptomsDashboardTutorialManager
    : public SharedTutorialOverlayManager<SymptomsDashboardTutorialManager,
                                          TutorialScreenName::symptomsDashboard> {
 public:
  static constexpr const char* todayStep = "TUTORIAL_OVERLAY_SYMPTOMS_TODAY";
  static constexpr const char* availableStep = "TUTORIAL_OVERLAY_SYMPTOMS_AVAILABLE";

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

  // The offered symptoms the user has not chosen; set by the view that holds the symptoms.
  std::optional<std::vector<SymptomInfo>> unselectedSymptoms;

 private:
  friend SharedTutorialOverlayManager;
  SymptomsDashboardTutorialManager() = default;
};

}  // namespace vantaline
