// BloodPressureFeatureAnalyzer: the two-byte feature value, least significant byte first, split
// into BloodPressureFeature.
#pragma once

#include <memory>
#include <optional>

#include "stp/BloodPressureFeature.h"
#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class BloodPressureFeatureAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly two bytes; anything else gives nullptr.
  static std::shared_ptr<BloodPressureFeatureAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  BloodPressureFeature bloodPressureFeature;
};

}  // namespace velmo
