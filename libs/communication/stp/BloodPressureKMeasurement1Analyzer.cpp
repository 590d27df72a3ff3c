/*
 * Checks the length and the packet index, then leaves the fields to the template shared with the
 * standard measurement.
 */
#include "stp/BloodPressureKMeasurement1Analyzer.h"

#include "stp/BloodPressureMeasurementFields.h"

namespace velmo {

std::shared_ptr<BloodPressureKMeasurement1Analyzer> BloodPressureKMeasurement1Analyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() < 20 || (*value)[19] != 0)
    return nullptr;
  auto result = std::make_shared<BloodPressureKMeasurement1Analyzer>();
  // The fields take at most 1 + 6 + 7 + 2 + 1 + 2 = 19 bytes, so they never reach the index in
  // byte 19.
  if (!readBloodPressureMeasurementFields(*value, *result))
    return nullptr;
  return result;
}

}  // namespace velmo
