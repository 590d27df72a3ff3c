/*
 * Builds a feature record from a two-byte value.
 */
#include "stp/BloodPressureFeatureAnalyzer.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<BloodPressureFeatureAnalyzer> BloodPressureFeatureAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 2)
    return nullptr;
  auto result = std::make_shared<BloodPressureFeatureAnalyzer>();
  // The conversion result is dereferenced untested, relying on the length check above. Bytes 05 00
  // give 5, setting the fields for bits 0 and 2.
  result->bloodPressureFeature =
      BloodPressureFeature(*ZKMStpUtilities::convertByteToInt16(*value, 0, 0));
  return result;
}

}  // namespace velmo
