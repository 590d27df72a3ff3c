// BloodPressureKFeatureAnalyzer: the two-byte feature value, least significant byte first, split
// into BloodPressureKFeature.
#pragma once

#include <memory>
#include <optional>

#include "stp/BloodPressureKFeature.h"
#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class BloodPressureKFeatureAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly two bytes; anything else gives nullptr.
  static std::shared_ptr<BloodPressureKFeatureAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  BloodPressureKFeature bloodPressureFeature;
};

}  // namespace velmo
