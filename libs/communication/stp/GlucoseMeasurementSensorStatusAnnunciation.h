// GlucoseMeasurementSensorStatusAnnunciation: the 16-bit Sensor Status Annunciation of a Glucose
// Measurement. mStatus keeps the value; the other fields are its bits 0 to 11, each 0 or 1; bits
// 12 to 15 are ignored.
#pragma once

#include <cstdint>

namespace velmo {

// The bits are decoded once, in the constructor: a later write to mStatus leaves the other fields
// as they were. For the value 0x0021, bits 0 and 5 are set, so
// mDeviceBatteryLowAtTimeOfMeasurement and mSensorResultHigherThanTheDeviceCanProcess become 1 and
// the remaining bit fields 0.
struct GlucoseMeasurementSensorStatusAnnunciation {
  // Same content as a value of 0: no condition reported.
  GlucoseMeasurementSensorStatusAnnunciation() = default;
  explicit GlucoseMeasurementSensorStatusAnnunciation(int16_t value)
      : mStatus(value),
        mDeviceBatteryLowAtTimeOfMeasurement(bit(value, 0)),
        mSensorMalfunctionOrFaultingAtTimeOfMeasurement(bit(value, 1)),
        mSampleSizeForBloodOrControlSolutionInsufficientAtTimeOfMeasurement(bit(value, 2)),
        mStripInsertionError(bit(value, 3)),
        mStripTypeIncorrectForDevice(bit(value, 4)),
        mSensorResultHigherThanTheDeviceCanProcess(bit(value, 5)),
        mSensorResultLowerThanTheDeviceCanProcess(bit(value, 6)),
        mSensorTemperatureTooHighForValidTestResultAtTimeOfMeasurement(bit(value, 7)),
        mSensorTemperatureTooLowForValidTestResultAtTimeOfMeasurement(bit(value, 8)),
        mSensorReadInterruptedBecauseStripWasPulledTooSoonAtTimeOfMeasurement(bit(value, 9)),
        mGeneralDeviceFaultHaOccurredInTheSensor(bit(value, 10)),
        mTimeFaultHasOccurredInTheSensorAndTimeMayByInaccurate(bit(value, 11)) {}

  // Kept whole, so bits 12 to 15, which have no field, can still be read here.
  int16_t mStatus = 0;
  int8_t mDeviceBatteryLowAtTimeOfMeasurement = 0;
  int8_t mSensorMalfunctionOrFaultingAtTimeOfMeasurement = 0;
  int8_t mSampleSizeForBloodOrControlSolutionInsufficientAtTimeOfMeasurement = 0;
  int8_t mStripInsertionError = 0;
  int8_t mStripTypeIncorrectForDevice = 0;
  int8_t mSensorResultHigherThanTheDeviceCanProcess = 0;
  int8_t mSensorResultLowerThanTheDeviceCanProcess = 0;
  int8_t mSensorTemperatureTooHighForValidTestResultAtTimeOfMeasurement = 0;
  int8_t mSensorTemperatureTooLowForValidTestResultAtTimeOfMeasurement = 0;
  int8_t mSensorReadInterruptedBecauseStripWasPulledTooSoonAtTimeOfMeasurement = 0;
  int8_t mGeneralDeviceFaultHaOccurredInTheSensor = 0;
  int8_t mTimeFaultHasOccurredInTheSensorAndTimeMayByInaccurate = 0;

 private:
  // The shift works on value promoted to int, which copies the sign bit in from the left when
  // value is negative; the mask with 1 drops those copies. With n at most 11 the tested bit is a
  // real one: 0x0800 >> 11 is 1.
  static int8_t bit(int16_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
