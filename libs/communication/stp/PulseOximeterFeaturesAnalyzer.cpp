/*
 * Reads the fields strictly in order with one StpValueReader, since each announced field begins
 * where the one before it ended. The features decide which reads follow; bytes left over after the
 * last one are ignored.
 */
#include "stp/PulseOximeterFeaturesAnalyzer.h"

#include "stp/StpValueReader.h"

namespace velmo {

std::shared_ptr<PulseOximeterFeaturesAnalyzer> PulseOximeterFeaturesAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value)
    return nullptr;
  StpValueReader reader(*value);
  auto supported = reader.int16();
  if (!supported)
    return nullptr;
  auto result = std::make_shared<PulseOximeterFeaturesAnalyzer>();
  result->mSupportedFlags = PulseOximeterSupportedFeatures(*supported);
  if (result->mSupportedFlags.mMeasurementStatusSupportBit == 1) {
    auto statusSupport = reader.int16();
    if (!statusSupport)
      return nullptr;
    result->mMeasurementStatusSupport = *statusSupport;
  }
  if (result->mSupportedFlags.mDeviceAndSensorStatusSupportBit == 1) {
    auto deviceSupport = reader.uint24();
    if (!deviceSupport)
      return nullptr;
    // Three bytes read unsigned give at most 0xFFFFFF, so the cast to int32_t never turns
    // negative.
    result->mDeviceAndSensorStatusSupport = static_cast<int32_t>(*deviceSupport);
  }
  return result;
}

}  // namespace velmo
