/*
 * Rebuilds the list of tutorial steps from what the view model holds at the moment of the call.
 * Old items are cleared, each step that fits the readings is added under the caller's unseen
 * filter, and what is then pending is returned.
 */
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>>
BloodPressureEKGDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  clearOverlayItems();
  const EKGViewModel& model = *ekgViewModel;
  const bool hasEKG = model.latestEKGReading.has_value();
  const bool hasBP = model.bpLatestReading.has_value();
  const bool linked = model.isLatestEKGLinkedToLatestBP();
  const bool bpNewer = model.isLatestBPNewerThanLatestEKG();
  addOverlayItem(hasEKG || hasBP ? "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING"
                                 : "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING_EMPTY",
                 onlyUnseen);
  // With both readings present and not linked, the newer one decides: a newer pressure reading
  // gives only its two steps, otherwise only the ECG step shows. Linked readings give all three.
  if (hasEKG && (!bpNewer || linked))
    addOverlayItem("TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_EKG_READING", onlyUnseen);
  if (hasBP && (bpNewer || linked)) {
    addOverlayItem("TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_BP_READING", onlyUnseen);
    addOverlayItem("TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_GUIDELINES_STATUS", onlyUnseen);
  }
  return pendingOverlayItems();
}

}  // namespace vantaline
