// WeightHistoryTutorialManager: the extended weight history's own tutorial step, the weight /
// muscle-and-fat selector (screen "WEIGHT_HISTORY"). With onlyUnseen the step is left out once
// its shown mark is set. One instance per process. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

class WeightHistoryTutorialManager : public BaseTutorialOverlayManager {
 public:
  static constexpr const char* segmentStep = "TUTORIAL_OVERLAY_WEIGHT_HISTORY_SEGMENT";

  static WeightHistoryTutorialManager& shared();

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  WeightHistoryTutorialManager();
};

}  // namespace vantaline
