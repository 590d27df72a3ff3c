/*
 * Reads the two bytes as one unsigned number and spreads its low eleven bits over the fields. A
 * missing value or any other length gives nullptr before anything is read.
 */
#include "stp/GlucoseFeatureAnalyzer.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<GlucoseFeatureAnalyzer> GlucoseFeatureAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 2)
    return nullptr;
  uint16_t bits = *ZKMStpUtilities::convertByteToUint16(*value, 0, 0);
  // Shifts bit n down to position 0 and masks off the rest. The bytes 01 04 form 0x0401, so bit(0)
  // and bit(10) give 1 and the others 0.
  auto bit = [bits](int n) { return static_cast<int8_t>((bits >> n) & 1); };
  auto result = std::make_shared<GlucoseFeatureAnalyzer>();
  result->mLowBatteryDetectionDuringMeasurementSupportedBit = bit(0);
  result->mSensorMalfunctionDetectionSupportedBit = bit(1);
  result->mSensorSampleSizeSupportedBit = bit(2);
  result->mSensorStripInsertionErrorDetectionSupportedBit = bit(3);
  result->mSensorStripTypeErrorDetectionSupportedBit = bit(4);
  result->mSensorResultHighLowDetectionSupportedBit = bit(5);
  result->mSensorTemperatureHighLowDetectionSupportedBit = bit(6);
  result->mSensorReadInterruptDetectionSupportedBit = bit(7);
  result->mGeneralDeviceFaultSupportedBit = bit(8);
  result->mTimeFaultSupportedBit = bit(9);
  result->mMultipleBondSupportedBit = bit(10);
  return result;
}

}  // namespace velmo
