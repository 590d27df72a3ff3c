/*
 * Turns the three state fields into the tour's step list: a run empties the pending items, adds
 * the steps that apply by their key and returns what is then pending. The order of the add calls
 * is the order of the tour.
 */
#include "history/HistoryTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>> HistoryTutorialManager::prepareOverlays(
    bool onlyUnseen) {
  using Vital = HistoryExtendedViewSelectedVital;
  const Vital vital = currentHistoryVital;
  const bool chart = extendedViewType == HistoryExtendedViewType::chart;
  const bool readingVital =
      vital == Vital::bloodPressure || vital == Vital::weight || vital == Vital::weightAndMuscleFat;
  // Has to precede the first add, or steps of an earlier call would stay listed. A weight list
  // with readings then gives delete, chart, goal, explanation and share; an ECG chart gives the
  // list button and the date slider.
  clearOverlayItems();
  if (chart) {
    addOverlayItem("TUTORIAL_OVERLAY_LIST_BUTTON", onlyUnseen);
  } else {
    if (isReadingExists && readingVital)
      addOverlayItem("TUTORIAL_OVERLAY_DELETE_READING", onlyUnseen);
    if (vital != Vital::ekg)
      addOverlayItem("TUTORIAL_OVERLAY_CHART", onlyUnseen);
  }
  if (vital != Vital::bloodPressure && vital != Vital::ekg)
    addOverlayItem("TUTORIAL_OVERLAY_EDIT_GOAL", onlyUnseen);
  if (readingVital)
    addOverlayItem("TUTORIAL_OVERLAY_UNDERSTAND_READING", onlyUnseen);
  if (chart || vital == Vital::activity || vital == Vital::ekg || vital == Vital::sleep)
    addOverlayItem("TUTORIAL_OVERLAY_DATE_SLIDER", onlyUnseen);
  if (vital != Vital::ekg)
    addOverlayItem("TUTORIAL_OVERLAY_SHARE", onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
