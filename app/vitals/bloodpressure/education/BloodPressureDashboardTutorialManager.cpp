/*
 * Works out which tutorial steps to show and in what order. prepareOverlays empties the list, adds
 * the steps that depend on the latest reading if it is still stored, then the general ones, and
 * returns what is pending. Steps appear in the order they are added, so moving a call changes the
 * tutorial. The onlyUnseen flag is handed on unchanged to each add.
 */
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"

#include "history/HistoryUserPreferences.h"
#include "platform/db/Database.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

std::optional<BloodPressure> BloodPressureDashboardTutorialManager::storedLatestReading() const {
  // Looked up again by its key: the handed copy may outlive its database handle.
  if (!latestReading)
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto stored = (*database)->object<BloodPressure>(platform::Value(latestReading->startDate()));
  if (!stored || stored->isDeleted())
    return std::nullopt;
  return stored;
}

void BloodPressureDashboardTutorialManager::addReadingSteps(const BloodPressure& reading,
                                                            bool onlyUnseen) {
  auto region = RegionSettingsManager::shared().selectedRegionSettings();
  // Without a selected region this test fails and the reading gets the ordinary steps.
  if (region && region->ppwConsentRequired && BloodPressureDataManager::isPPWAFibReading(reading)) {
    addOverlayItem(afibNoReadingStep, onlyUnseen);
    return;
  }
  if (isEURegionCountry())
    addOverlayItem(morningEveningStep, onlyUnseen);
  if (reading.movementFlag() != 0)
    addOverlayItem(movementStep, onlyUnseen);
  // One sign is enough: the flag alone, or either count from 2 up. A count of 1 with the flag at 0
  // adds nothing.
  if (reading.irregularFlag() != 0 || reading.countIrregularHeartBeat() >= 2 ||
      reading.countIrregularHB() >= 2)
    addOverlayItem(heartbeatStep, onlyUnseen);
  if (reading.positioningIndicator() >= 2 || reading.positionDetection() >= 1)
    addOverlayItem(heartZoneStep, onlyUnseen);
  addOverlayItem(guidelinesStatusStep, onlyUnseen);
  addOverlayItem(latestReadingStep, onlyUnseen);
}

std::optional<std::vector<TutorialOverlayDetailItem>>
BloodPressureDashboardTutorialManager::prepareOverlays(bool onlyUnseen) {
  // Cleared first, or the steps of an earlier call would still be in the list.
  clearOverlayItems();
  if (auto reading = storedLatestReading())
    addReadingSteps(*reading, onlyUnseen);
  if (RegionAppDisplaySettingsConfiguration::selected()->bloodPressureAddEnabled)
    addOverlayItem(manualReadingStep, onlyUnseen);
  appendSyncTutorialItem(onlyUnseen);
  return pendingOverlayItems();
}

}  // namespace vantaline
