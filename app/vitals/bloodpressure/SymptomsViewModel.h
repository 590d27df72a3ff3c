// SymptomsViewModel: the diary screen's symptoms of a reading. So far it holds the look-ups of a
// reading's symptom entries and the list of typed entries with one item added.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "data/SymptomInfo.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class SymptomsViewModel {
 public:
  // The position of the first catalogue entry whose key is exactly `key`.
  static std::optional<size_t> indexOfNormalSymptom(const std::string& key,
                                                    const BloodPressure& reading);
  // The position of the first typed entry whose text matches the title
  // (BloodPressure::manualKeyMatches).
  static std::optional<size_t> indexOfManualSymptom(const std::string& title,
                                                    const BloodPressure& reading);
  // New unmanaged entries: the reading's typed entries, and a new one for the item unless one
  // matches its title already; empty without a reading.
  static std::vector<ManualSymptom> manualSymptomList(const SymptomInfo& item,
                                                      const std::optional<BloodPressure>& reading);
};

}  // namespace vantaline
