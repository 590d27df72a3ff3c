// PulseOximeterSpotCheckMeasurementStatus: the Measurement Status field of a PLX Spot-check
// Measurement. mMeasurementStatusData keeps the value; the other fields are its bits 5 to 15,
// each 0 or 1; bits 0 to 4 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

struct PulseOximeterSpotCheckMeasurementStatus {
  PulseOximeterSpotCheckMeasurementStatus() = default;
  explicit PulseOximeterSpotCheckMeasurementStatus(int16_t value)
      : mMeasurementStatusData(value),
        mMeasurementOngoingBit(bit(value, 5)),
        mEarlyEstimatedDataBit(bit(value, 6)),
        mValidatedDataBit(bit(value, 7)),
        mFullyQualifiedDataBit(bit(value, 8)),
        mDatafromMeasurementStorageBit(bit(value, 9)),
        mDataforDemonstrationBit(bit(value, 10)),
        mDataforTestingBit(bit(value, 11)),
        mCalibrationOngoingBit(bit(value, 12)),
        mMeasurementUnavailableBit(bit(value, 13)),
        mQuestionableMeasurementDetectedBit(bit(value, 14)),
        mInvalidMeasurementDetectedBit(bit(value, 15)) {}

  int16_t mMeasurementStatusData = 0;
  int8_t mMeasurementOngoingBit = 0;
  int8_t mEarlyEstimatedDataBit = 0;
  int8_t mValidatedDataBit = 0;
  int8_t mFullyQualifiedDataBit = 0;
  int8_t mDatafromMeasurementStorageBit = 0;  // 1: a stored reading, not a live one
  int8_t mDataforDemonstrationBit = 0;
  int8_t mDataforTestingBit = 0;
  int8_t mCalibrationOngoingBit = 0;
  int8_t mMeasurementUnavailableBit = 0;
  int8_t mQuestionableMeasurementDetectedBit = 0;
  int8_t mInvalidMeasurementDetectedBit = 0;

 private:
  static int8_t bit(int16_t value, int n) {
    return static_cast<int8_t>((static_cast<uint16_t>(value) >> n) & 1);
  }
};

}  // namespace velmo
