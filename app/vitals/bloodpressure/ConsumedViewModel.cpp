#include "vitals/bloodpressure/ConsumedViewModel.h"

#include "vitals/bloodpressure/DiaryEntryLists.h"

namespace vantaline {

std::optional<size_t> ConsumedViewModel::indexOfNormalConsumed(const std::string& key,
                                                               const BloodPressure& reading) {
  return diarylists::indexOfKey(reading.normalConsumed(), key);
}

std::optional<size_t> ConsumedViewModel::indexOfManualConsumed(const std::string& title,
                                                               const BloodPressure& reading) {
  return diarylists::indexOfTitle(reading.manualConsumed(), title);
}

std::vector<ManualConsumed> ConsumedViewModel::manualConsumedList(
    const WhatIConsumed& item,
    const std::optional<BloodPressure>& reading) {
  if (!reading)
    return {};
  return diarylists::withItem(reading->manualConsumed(), item);
}

}  // namespace vantaline
