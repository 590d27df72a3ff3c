// BPHistoryTutorialManager: the extended blood-pressure history's own tutorial steps (screen
// "BP_HISTORY"). On the chart side with readings: the systolic/diastolic control and, when the
// graph shows goals, the goals control; on the list side with readings: the reading's notes and
// their editing. The screen sets the three flags before it asks for the steps. Steps are taken
// from the end of the list, so they show in the reverse of the order they were added. One
// instance per process. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "history/SharedTutorialOverlayManager.h"
#include "ui/HistoryExtendedViewType.h"

namespace vantaline {

class BPHistoryTutorialManager
    : public SharedTutorialOverlayManager<BPHistoryTutorialManager, TutorialScreenName::bpHistory> {
 public:
  static constexpr const char* sysDiaStep = "TUTORIAL_OVERLAY_SYS_DIA";
  static constexpr const char* showGoalStep = "TUTORIAL_OVERLAY_SHOW_GOAL";
  static constexpr const char* readingNotesStep = "TUTORIAL_OVERLAY_READING_NOTES";
  static constexpr const char* editingNotesStep = "TUTORIAL_OVERLAY_EDITING_NOTES";

  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;
  bool isReadingExists = false;
  bool isGoalExist = false;

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  friend SharedTutorialOverlayManager;
  BPHistoryTutorialManager() = default;
};

}  // namespace vantaline
