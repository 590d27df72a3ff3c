// BloodPressureKMeasurementWarningStatus: the warning byte of the second packet of a reading of
// the maker's blood-pressure service (given sign-extended); each field is 0 or 1, bits 4 and up
// are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct BloodPressureKMeasurementWarningStatus {
  BloodPressureKMeasurementWarningStatus() = default;
  explicit BloodPressureKMeasurementWarningStatus(int16_t value)
      : initialLeakAirFlag(static_cast<int16_t>(value & 1)),
        leakAirFlag(static_cast<int16_t>((value >> 1) & 1)),
        printerErrorFlag(static_cast<int16_t>((value >> 2) & 1)),
        noPaperFlag(static_cast<int16_t>((value >> 3) & 1)) {}

  int16_t initialLeakAirFlag = 0;
  int16_t leakAirFlag = 0;
  int16_t printerErrorFlag = 0;
  int16_t noPaperFlag = 0;
};

}  // namespace velmo
