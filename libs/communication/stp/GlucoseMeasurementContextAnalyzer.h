// GlucoseMeasurementContextAnalyzer: one Glucose Measurement Context notification. Every field
// its flags announce must be there, but only the flags, the sequence number and the meal are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/GlucoseMeasurementContextFlags.h"

namespace velmo {

class GlucoseMeasurementContextAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for no bytes, fewer than the three of flags and sequence number, or a value that
  // ends before a field its flags announce.
  static std::shared_ptr<GlucoseMeasurementContextAnalyzer> analyze(
      const std::optional<platform::Data>& value);
  // The sequence number of a context value, bytes 1-2 unsigned (0 to 65535); -1 only for a value
  // of fewer than three bytes. It matches GlucoseMeasurementAnalyzer::getSequenceNumber.
  static int32_t getSequenceNumber(const std::optional<platform::Data>& value);

  GlucoseMeasurementContextFlags mFlags;
  uint16_t mSequenceNumber = 0;
  int8_t mMeal = -1;  // -1 (0xFF) when absent
};

}  // namespace velmo
