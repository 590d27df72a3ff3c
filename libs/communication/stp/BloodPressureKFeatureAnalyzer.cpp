/*
 * Accepts a value of exactly two bytes and splits it into the feature fields; a missing value or
 * any other length gives nullptr.
 */
#include "stp/BloodPressureKFeatureAnalyzer.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<BloodPressureKFeatureAnalyzer> BloodPressureKFeatureAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 2)
    return nullptr;
  auto result = std::make_shared<BloodPressureKFeatureAnalyzer>();
  // The length check above makes the dereference valid.
  result->bloodPressureFeature =
      BloodPressureKFeature(*ZKMStpUtilities::convertByteToInt16(*value, 0, 0));
  return result;
}

}  // namespace velmo
