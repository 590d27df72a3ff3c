// HistoryTutorialManager: the tutorial steps every extended history screen shares. A screen sets
// the side it shows, whether it has readings and its vital on the shared instance, then asks
// prepareOverlays(onlyUnseen:) for its steps: the chart/list button, deleting a reading, the chart
// button, the goal, the explanation of readings, the date slider and Share, in that order, each
// where it applies (an ECG screen gets neither Share, goal, explanation, delete nor chart button).
// Every call rebuilds the list from these fields and the steps' shown marks; with onlyUnseen a
// step already shown is left out. One instance, made on first use. Main thread only.
#pragma once

#include "history/SharedTutorialOverlayManager.h"
#include "ui/HistoryExtendedViewType.h"

namespace vantaline {

// The vital of an extended history screen.
enum class HistoryExtendedViewSelectedVital {
  bloodPressure,
  weight,
  activity,
  weightAndMuscleFat,
  ekg,
  sleep
};

class HistoryTutorialManager
    : public SharedTutorialOverlayManager<HistoryTutorialManager, TutorialScreenName::history> {
 public:
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;
  bool isReadingExists = false;
  HistoryExtendedViewSelectedVital currentHistoryVital =
      HistoryExtendedViewSelectedVital::bloodPressure;

  // The steps for the three fields; none when no step applies (or every one was shown).
  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

 private:
  friend SharedTutorialOverlayManager;
  HistoryTutorialManager() = default;
};

}  // namespace vantaline
