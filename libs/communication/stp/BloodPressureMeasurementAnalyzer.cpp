/*
 * Parses through the shared field template; with no packet index to test, only a missing value is
 * rejected here and the template judges the length.
 */
#include "stp/BloodPressureMeasurementAnalyzer.h"

#include "stp/BloodPressureMeasurementFields.h"

namespace velmo {

std::shared_ptr<BloodPressureMeasurementAnalyzer> BloodPressureMeasurementAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value)
    return nullptr;
  auto result = std::make_shared<BloodPressureMeasurementAnalyzer>();
  if (!readBloodPressureMeasurementFields(*value, *result))
    return nullptr;
  return result;
}

}  // namespace velmo
