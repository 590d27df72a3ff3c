// EKGHistoryTutorialManager: the ECG history's own tutorial steps (screen "EKG_HISTORY"): the
// filter bar and, about one row (currentReading), deleting, sharing and adding information. The
// row steps are left out until the screen names a row; the row stays named for later runs. Steps
// are taken from the end of the list, so the filter comes first. One instance per process.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "settings/BaseTutorialOverlayManager.h"
#include "settings/TutorialOverlayManager.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

class EKGHistoryTutorialManager : public BaseTutorialOverlayManager {
 public:
  static constexpr const char* dateSliderStep = "TUTORIAL_OVERLAY_DATE_SLIDER";
  static constexpr const char* filterStep = "TUTORIAL_OVERLAY_EKG_FILTER";
  static constexpr const char* deleteStep = "TUTORIAL_OVERLAY_DELETE_READING";
  static constexpr const char* shareStep = "TUTORIAL_OVERLAY_SHARE_READING";
  static constexpr const char* addMoreStep = "TUTORIAL_OVERLAY_ADD_MORE_INFORMATION";

  static EKGHistoryTutorialManager& shared();

  std::shared_ptr<HistoryEKGAndBPCellViewModel> currentReading;

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(
      TutorialFetchType fetchType);
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override {
    return prepareOverlays(onlyUnseen ? TutorialFetchType::data : TutorialFetchType::help);
  }

 private:
  EKGHistoryTutorialManager();
};

}  // namespace vantaline
