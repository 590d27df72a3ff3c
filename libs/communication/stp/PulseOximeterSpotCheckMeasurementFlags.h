// PulseOximeterSpotCheckMeasurementFlags: the flags byte of a PLX Spot-check Measurement; each
// field is 0 or 1; bits 5 to 7 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct PulseOximeterSpotCheckMeasurementFlags {
  PulseOximeterSpotCheckMeasurementFlags() = default;
  explicit PulseOximeterSpotCheckMeasurementFlags(int8_t value)
      : mTimeStampBit(bit(value, 0)),
        mMeasurementStatusBit(bit(value, 1)),
        mDeviceAndSensorStatusBit(bit(value, 2)),
        mPulseAmplitudeIndexBit(bit(value, 3)),
        mDeviceClockIsNotSetBit(bit(value, 4)) {}

  int8_t mTimeStampBit = 0;
  int8_t mMeasurementStatusBit = 0;
  int8_t mDeviceAndSensorStatusBit = 0;
  int8_t mPulseAmplitudeIndexBit = 0;
  int8_t mDeviceClockIsNotSetBit = 0;  // recorded only; the time stamp is then not to be trusted

 private:
  static int8_t bit(int8_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
