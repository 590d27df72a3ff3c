/*
 * Builds the list of coding keys once and searches it for exact matches, and derives the mode and
 * the night-time start from items the model holds.
 */
#include "data/BloodPressureVitalDataModel.h"

#include <algorithm>

namespace vantaline {

const std::vector<std::string>& BloodPressureVitalDataModel::codingKeys() {
  static const std::vector<std::string> keys = keyed::codingKeys<BloodPressureVitalDataModel>();
  return keys;
}

bool BloodPressureVitalDataModel::isCodingKey(std::string_view text) {
  const auto& keys = codingKeys();
  return std::find(keys.begin(), keys.end(), text) != keys.end();
}

int64_t BloodPressureVitalDataModel::measurementMode() const {
  if (!measurementModeRawValue || !measurementModeRawValue->measurement) {
    return 0;
  }
  // The whole number is compared, not single bits: 0x0A02 gives 4, although it contains the bits
  // of both 0x0202 and 0x0802.
  switch (*measurementModeRawValue->measurement) {
    case 0x0001:
      return 1;
    case 0x0202:
      return 2;
    case 0x0802:
      return 3;
    case 0x0A02:
      return 4;
    case 0x0004:
      return 5;
    default:
      return 0;
  }
}

int64_t BloodPressureVitalDataModel::measurementStartDateNightModeInterval() const {
  return DataMeasurement::dateValue(measurementStartDateNightMode);
}

}  // namespace vantaline
