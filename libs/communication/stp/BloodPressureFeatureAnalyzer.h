// BloodPressureFeatureAnalyzer: the two-byte feature value, least significant byte first, split
// into BloodPressureFeature. Its parser, BloodPressureFeatureValueAnalyzer, also serves the maker's
// service (BloodPressureKFeatureAnalyzer), whose value has the same layout.
#pragma once

#include <memory>
#include <optional>

#include "stp/BloodPressureFeature.h"
#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {

// The record class Record (derived from this) holding the value split into Feature.
template <typename Record, typename Feature>
class BloodPressureFeatureValueAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly two bytes; anything else gives nullptr.
  static std::shared_ptr<Record> analyze(const std::optional<platform::Data>& value) {
    if (!value || value->size() != 2)
      return nullptr;
    auto result = std::make_shared<Record>();
    result->bloodPressureFeature = Feature(*ZKMStpUtilities::convertByteToInt16(*value, 0, 0));
    return result;
  }

  Feature bloodPressureFeature;
};

class BloodPressureFeatureAnalyzer
    : public BloodPressureFeatureValueAnalyzer<BloodPressureFeatureAnalyzer, BloodPressureFeature> {
};

}  // namespace velmo
