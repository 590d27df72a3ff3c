// GlucoseMeasurementFlags: the flags byte of a Glucose Measurement. mFlags keeps the byte; the
// other fields are its bits 0 to 4, each 0 or 1; bits 5 to 7 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct GlucoseMeasurementFlags {
  GlucoseMeasurementFlags() = default;
  explicit GlucoseMeasurementFlags(int8_t value)
      : mFlags(value),
        mTimeOffsetPresentBit(bit(value, 0)),
        mGlucoseConcentrationTypeAndSampleLocationPresentBit(bit(value, 1)),
        mGlucoseConcentrationUnitsBit(bit(value, 2)),
        mSensorStatusAnnunciationPresentBit(bit(value, 3)),
        mContextInformationFollowsBit(bit(value, 4)) {}

  int8_t mFlags = 0;
  int8_t mTimeOffsetPresentBit = 0;
  int8_t mGlucoseConcentrationTypeAndSampleLocationPresentBit = 0;
  int8_t mGlucoseConcentrationUnitsBit = 0;  // 1: mol/L, 0: kg/L
  int8_t mSensorStatusAnnunciationPresentBit = 0;
  // 1: a Glucose Measurement Context with the same sequence number follows this measurement.
  int8_t mContextInformationFollowsBit = 0;

 private:
  static int8_t bit(int8_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
