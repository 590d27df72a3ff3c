// BloodPressureFeature: the supported features of a blood-pressure monitor, split from the 16-bit
// Blood Pressure Feature value. Bit n of the value gives the field for bit n (0 or 1); bits 6 to 15
// are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct BloodPressureFeature {
  BloodPressureFeature() = default;
  explicit BloodPressureFeature(int16_t value)
      : bodyMovementDetectionSupportBit(bit(value, 0)),
        cuffFitDetectionSupportBit(bit(value, 1)),
        irregularPulseDetectionSupportBit(bit(value, 2)),
        pulseRateRangeDetectionSupportBit(bit(value, 3)),
        measurementPositionDetectionSupportBit(bit(value, 4)),
        multipleBondSupportBit(bit(value, 5)) {}

  int16_t bodyMovementDetectionSupportBit = 0;
  int16_t cuffFitDetectionSupportBit = 0;
  int16_t irregularPulseDetectionSupportBit = 0;
  int16_t pulseRateRangeDetectionSupportBit = 0;
  int16_t measurementPositionDetectionSupportBit = 0;
  int16_t multipleBondSupportBit = 0;

 private:
  static int16_t bit(int16_t value, int n) { return static_cast<int16_t>((value >> n) & 1); }
};

}  // namespace velmo
