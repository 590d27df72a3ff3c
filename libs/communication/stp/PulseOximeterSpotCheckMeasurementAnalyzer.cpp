/*
 * Decodes the fixed five bytes first, then lets the flags choose the optional reads, whose order
 * must stay as it is because the reader's position is the only record of where a field starts.
 * With flags 0x05 and full data, the time stamp is read from offset 5 and the device and sensor
 * status from offset 12.
 */
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"

#include "stp/StpValueReader.h"

namespace velmo {

std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer>
PulseOximeterSpotCheckMeasurementAnalyzer::analyze(const std::optional<platform::Data>& value) {
  if (!value)
    return nullptr;
  StpValueReader reader(*value);
  auto flags = reader.int8();
  auto spo2 = reader.sfloat();
  auto pulseRate = reader.sfloat();
  if (!flags || !spo2 || !pulseRate)
    return nullptr;
  auto result = std::make_shared<PulseOximeterSpotCheckMeasurementAnalyzer>();
  result->mFlags = PulseOximeterSpotCheckMeasurementFlags(*flags);
  result->mSpO2 = *spo2;
  result->mPulseRate = *pulseRate;
  if (result->mFlags.mTimeStampBit == 1) {
    // When fewer than seven bytes are left, bytes(7) gives std::nullopt; a time stamp that cannot
    // be made rejects the whole value.
    result->mTimeStamp = DateTimeAnalyzer::analyze(reader.bytes(7));
    if (!result->mTimeStamp)
      return nullptr;
  }
  if (result->mFlags.mMeasurementStatusBit == 1) {
    auto status = reader.int16();
    if (!status)
      return nullptr;
    result->mMeasurementStatus = PulseOximeterSpotCheckMeasurementStatus(*status);
  }
  if (result->mFlags.mDeviceAndSensorStatusBit == 1) {
    auto deviceStatus = reader.uint24();
    if (!deviceStatus)
      return nullptr;
    result->mDeviceAndSensorStatus = *deviceStatus;
  }
  if (result->mFlags.mPulseAmplitudeIndexBit == 1) {
    auto index = reader.sfloat();
    if (!index)
      return nullptr;
    result->mPulseAmplitudeIndex = *index;
  }
  return result;
}

}  // namespace velmo
