// BloodPressureKMeasurementFlags: the flags byte of the first packet of a reading of the maker's
// blood-pressure service. Bits 0 to 4 are the standard measurement flags; bits 5 to 7 say which
// fields of the second and third packets are valid. Each field is 0 or 1.
#pragma once

#include <cstdint>

namespace velmo {

struct BloodPressureKMeasurementFlags {
  BloodPressureKMeasurementFlags() = default;
  explicit BloodPressureKMeasurementFlags(int8_t value)
      : bloodPressureUnitsFlag(bit(value, 0)),
        timeStampFlag(bit(value, 1)),
        pulseRateFlag(bit(value, 2)),
        userIDFlag(bit(value, 3)),
        measurementStatusFlag(bit(value, 4)),
        warningStatusFlag(bit(value, 5)),
        cuffUseFlag(bit(value, 6)),
        patientIdFlag(bit(value, 7)) {}

  int8_t bloodPressureUnitsFlag = 0;  // 1: kPa, 0: mmHg
  int8_t timeStampFlag = 0;
  int8_t pulseRateFlag = 0;
  int8_t userIDFlag = 0;
  int8_t measurementStatusFlag = 0;
  int8_t warningStatusFlag = 0;
  int8_t cuffUseFlag = 0;
  int8_t patientIdFlag = 0;

 private:
  static int8_t bit(int8_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
