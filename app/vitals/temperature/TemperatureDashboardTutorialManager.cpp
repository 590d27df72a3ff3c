/*
 * Rebuilds the list of pending tutorial steps, adding those about a reading only when
 * latestReading is set.
 */
#include "vitals/temperature/TemperatureDashboardTutorialManager.h"

namespace vantaline {

std::optional<std::vector<TutorialOverlayDetailItem>>
TemperatureDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  // Steps from an earlier call would otherwise remain.
  clearOverlayItems();
  addOverlayItem(startRecordingStep, onlyUnseen);
  addOverlayItem(manualReadingStep, onlyUnseen);
  if (latestReading) {
    addOverlayItem(unitToggleStep, onlyUnseen);
    addOverlayItem(latestReadingStep, onlyUnseen);
  }
  return pendingOverlayItems();
}

}  // namespace vantaline
