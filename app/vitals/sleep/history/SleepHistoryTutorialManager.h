// SleepHistoryTutorialManager: the sleep history's own tutorial step, a tap on a night's bar
// (screen "SLEEP_HISTORY"). The extended screen hands it its face and whether it has nights
// before each pass: the step is offered on the chart face with nights only, and with onlyUnseen
// it is left out once its shown mark is set. One instance per process. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "history/SharedTutorialOverlayManager.h"
#include "ui/HistoryExtendedViewType.h"

namespace vantaline {

class SleepHistoryTutorialManager
    : public SharedTutorialOverlayManager<SleepHistoryTutorialManager,
                                          TutorialScreenName::sleepHistory> {
 public:
  static constexpr const char* tapBarStep = "TUTORIAL_OVERLAY_SLEEP_TAP_BAR";

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::list;
  bool isReadingExists = false;

 private:
  friend SharedTutorialOverlayManager;
  SleepHistoryTutorialManager() = default;
};

}  // namespace vantaline
