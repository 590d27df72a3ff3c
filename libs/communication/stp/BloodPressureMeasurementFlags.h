// BloodPressureMeasurementFlags: the flags byte of a Blood Pressure Measurement; each field is
// 0 or 1, bits 5 to 7 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct BloodPressureMeasurementFlags {
  BloodPressureMeasurementFlags() = default;
  explicit BloodPressureMeasurementFlags(int8_t value)
      : bloodPressureUnitsFlag(bit(value, 0)),
        timeStampFlag(bit(value, 1)),
        pulseRateFlag(bit(value, 2)),
        userIDFlag(bit(value, 3)),
        measurementStatusFlag(bit(value, 4)) {}

  int8_t bloodPressureUnitsFlag = 0;  // 1: kPa, 0: mmHg
  int8_t timeStampFlag = 0;
  int8_t pulseRateFlag = 0;
  int8_t userIDFlag = 0;
  int8_t measurementStatusFlag = 0;

 private:
  static int8_t bit(int8_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
