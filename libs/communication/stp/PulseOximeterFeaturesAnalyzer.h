// PulseOximeterFeaturesAnalyzer: the PLX Features value (of the standard pulse-oximeter service
// and of the maker's twin, which share the layout): Supported Features, then the Measurement
// Status Support and the 24-bit Device and Sensor Status Support when the features announce them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/PulseOximeterSupportedFeatures.h"

namespace velmo {

class PulseOximeterFeaturesAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for fewer than two bytes or a value that ends before an announced field.
  static std::shared_ptr<PulseOximeterFeaturesAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  PulseOximeterSupportedFeatures mSupportedFlags;
  int16_t mMeasurementStatusSupport = 0;      // 0 when absent
  int32_t mDeviceAndSensorStatusSupport = 0;  // 24 bits; 0 when absent
};

}  // namespace velmo
