// PulseOximeterSupportedFeatures: the Supported Features field of the PLX Features value; each
// field is one of bits 0 to 7, 0 or 1; bits 8 to 15 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct PulseOximeterSupportedFeatures {
  PulseOximeterSupportedFeatures() = default;
  explicit PulseOximeterSupportedFeatures(int16_t value)
      : mMeasurementStatusSupportBit(bit(value, 0)),
        mDeviceAndSensorStatusSupportBit(bit(value, 1)),
        mMeasurementStorageForSpotCheckMeasurementsBit(bit(value, 2)),
        mTimestampForSpotCheckMeasurementsBit(bit(value, 3)),
        mSpO2PrFastMetricBit(bit(value, 4)),
        mSpO2PrSlowMetricBit(bit(value, 5)),
        mPulseAmplitudeIndexFieldBit(bit(value, 6)),
        mMultipleBondsFeatureBit(bit(value, 7)) {}

  int16_t mMeasurementStatusSupportBit = 0;
  int16_t mDeviceAndSensorStatusSupportBit = 0;
  int16_t mMeasurementStorageForSpotCheckMeasurementsBit = 0;
  int16_t mTimestampForSpotCheckMeasurementsBit = 0;
  int16_t mSpO2PrFastMetricBit = 0;
  int16_t mSpO2PrSlowMetricBit = 0;
  int16_t mPulseAmplitudeIndexFieldBit = 0;
  int16_t mMultipleBondsFeatureBit = 0;

 private:
  static int16_t bit(int16_t value, int n) { return static_cast<int16_t>((value >> n) & 1); }
};

}  // namespace velmo
