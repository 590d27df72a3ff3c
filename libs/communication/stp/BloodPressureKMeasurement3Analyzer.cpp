/*
 * Checks the length and the packet index, then decodes the leading text field of the packet.
 */
#include "stp/BloodPressureKMeasurement3Analyzer.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<BloodPressureKMeasurement3Analyzer> BloodPressureKMeasurement3Analyzer::analyze(
    const std::optional<platform::Data>& value) {
  // The size test has to stay before the index test, because byte 19 may only be read once it is
  // known to exist.
  if (!value || value->size() < 20 || (*value)[19] != 2)
    return nullptr;
  auto result = std::make_shared<BloodPressureKMeasurement3Analyzer>();
  result->patientIdHigh = ZKMStpUtilities::convertByteToString(*value->slice(0, 10));
  return result;
}

}  // namespace velmo
