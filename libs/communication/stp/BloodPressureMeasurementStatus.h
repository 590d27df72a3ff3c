// BloodPressureMeasurementStatus: the measurement status field of a Blood Pressure Measurement.
// Bits 6 to 15 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct BloodPressureMeasurementStatus {
  BloodPressureMeasurementStatus() = default;
  explicit BloodPressureMeasurementStatus(int16_t value)
      : bodyMovementDetectionFlag(static_cast<int16_t>(value & 1)),
        cuffFitDetectionFlag(static_cast<int16_t>((value >> 1) & 1)),
        irregularPulseDetectionFlag(static_cast<int16_t>((value >> 2) & 1)),
        pulseRangeDetectionFlags(static_cast<int16_t>((value >> 3) & 3)),
        measurementPositionDetectionFlag(static_cast<int16_t>((value >> 5) & 1)) {}

  int16_t bodyMovementDetectionFlag = 0;    // 1: body movement during the measurement
  int16_t cuffFitDetectionFlag = 0;         // 1: cuff too loose
  int16_t irregularPulseDetectionFlag = 0;  // 1: irregular pulse detected
  // 0 within range, 1 above the upper limit, 2 below the lower limit.
  int16_t pulseRangeDetectionFlags = 0;
  int16_t measurementPositionDetectionFlag = 0;  // 1: improper measurement position
};

}  // namespace velmo
