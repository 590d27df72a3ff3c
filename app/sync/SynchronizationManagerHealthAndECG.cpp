// SynchronizationManager: the entry points that move ECG files and images and that tie the health
// store's imports and exports into the synchronisation.
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

void SynchronizationManager::syncPendingTemperatures() {
  if (!isCloudUser())
    return;
  if (TemperatureDataManager::shared().fetchUnsyncedReadings(false, -1, false).empty())
    return;
  syncVitalData({VitalDataCategory::temperature}, HTTPMethod::post);
}

void SynchronizationManager::uploadPulseWaveData() {
  if (isCloudUser())
    CloudDataManager::uploadPPWData();
}

}  // namespace vantaline
