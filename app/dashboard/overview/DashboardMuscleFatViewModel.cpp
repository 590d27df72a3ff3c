/*
 * Picks one reading for a period and turns it into display texts; loadReading has to run first,
 * since texts only formats the reading it stored.
 */
#include "dashboard/overview/DashboardMuscleFatViewModel.h"

#include "dashboard/overview/OverviewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

void DashboardMuscleFatViewModel::loadReading(platform::Date from, platform::Date to) {
  // Dropped first, so a period without a match leaves no reading from an earlier call.
  selectedReading.reset();
  for (auto& reading : WeightDataManager::shared().fetchReadings(from, to, false))
    if (reading.bodyFatPercentage() > 0 || reading.skeletalMusclePercentage() > 0 ||
        reading.visceralFatLevel() > 0) {
      selectedReading = std::move(reading);
      break;
    }
  readingAvailableForCurrentDate = selectedReading.has_value();
}

MuscleFatTexts DashboardMuscleFatViewModel::texts() const {
  // The member pointer lets one lambda serve three getters; without a reading each yields nullopt.
  auto value = [this](double (Weight::*getter)() const) -> std::optional<double> {
    if (!selectedReading)
      return std::nullopt;
    return ((*selectedReading).*getter)();
  };
  return {OverviewModel::percentText(value(&Weight::bodyFatPercentage)),
          OverviewModel::percentText(value(&Weight::skeletalMusclePercentage)),
          OverviewModel::plainValueText(value(&Weight::visceralFatLevel))};
}

}  // namespace vantaline
