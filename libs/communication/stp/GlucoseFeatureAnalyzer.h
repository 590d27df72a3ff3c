// GlucoseFeatureAnalyzer: the two-byte Glucose Feature value, least significant byte first; bits
// 0 to 10 give the fields, each 0 or 1; bits 11 to 15 are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class GlucoseFeatureAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly two bytes; anything else gives nullptr.
  static std::shared_ptr<GlucoseFeatureAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  int8_t mLowBatteryDetectionDuringMeasurementSupportedBit = 0;
  int8_t mSensorMalfunctionDetectionSupportedBit = 0;
  int8_t mSensorSampleSizeSupportedBit = 0;
  int8_t mSensorStripInsertionErrorDetectionSupportedBit = 0;
  int8_t mSensorStripTypeErrorDetectionSupportedBit = 0;
  int8_t mSensorResultHighLowDetectionSupportedBit = 0;
  int8_t mSensorTemperatureHighLowDetectionSupportedBit = 0;
  int8_t mSensorReadInterruptDetectionSupportedBit = 0;
  int8_t mGeneralDeviceFaultSupportedBit = 0;
  int8_t mTimeFaultSupportedBit = 0;
  int8_t mMultipleBondSupportedBit = 0;
};

}  // namespace velmo
