/*
 * Checks the length and the packet index, then reads the fields in wire order with a reader that
 * moves forward.
 */
#include "stp/BloodPressureKMeasurement2Analyzer.h"

#include "stp/StpValueReader.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<BloodPressureKMeasurement2Analyzer> BloodPressureKMeasurement2Analyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() < 20 || (*value)[19] != 1)
    return nullptr;
  StpValueReader reader(*value);
  auto result = std::make_shared<BloodPressureKMeasurement2Analyzer>();
  // The three reads take 1 + 4 + 10 = 15 bytes, within the 20 checked above, so no dereference
  // meets an empty optional. Their order sets the offsets.
  result->warningStatus = BloodPressureKMeasurementWarningStatus(*reader.int8());
  result->cuffUse = *reader.uint32();
  result->patientIdLow = ZKMStpUtilities::convertByteToString(*reader.bytes(10));
  return result;
}

}  // namespace velmo
