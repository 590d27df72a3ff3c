#include "vitals/bloodpressure/SymptomsViewModel.h"

#include "vitals/bloodpressure/DiaryEntryLists.h"

namespace vantaline {

std::optional<size_t> SymptomsViewModel::indexOfNormalSymptom(const std::string& key,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfKey(reading.normalSymptoms(), key);
}

std::optional<size_t> SymptomsViewModel::indexOfManualSymptom(const std::string& title,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfTitle(reading.manualSymptoms(), title);
}

std::vector<ManualSymptom> SymptomsViewModel::manualSymptomList(
    const SymptomInfo& item,
    const std::optional<BloodPressure>& reading) {
  if (!reading)
    return {};
  return diarylists::withItem(reading->manualSymptoms(), item);
}

}  // namespace vantaline
