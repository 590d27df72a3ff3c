// PulseOximeterSpotCheckMeasurementAnalyzer: one PLX Spot-check Measurement (of the standard
// pulse-oximeter service or the maker's twin): flags, SpO2 and pulse rate, then the time stamp,
// measurement status, device and sensor status and pulse amplitude index, each present only when
// its flag is 1, one after another without gaps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementFlags.h"
#include "stp/PulseOximeterSpotCheckMeasurementStatus.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class PulseOximeterSpotCheckMeasurementAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for fewer than the five bytes of flags, SpO2 and pulse rate, or a value that ends
  // before a field its flags announce.
  static std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  PulseOximeterSpotCheckMeasurementFlags mFlags;
  ZKMStpSFloat mSpO2;                            // percent
  ZKMStpSFloat mPulseRate;                       // beats per minute
  ZKMStpSFloat mPulseAmplitudeIndex;             // percent; 0 and 0 when absent
  std::shared_ptr<DateTimeAnalyzer> mTimeStamp;  // nullptr when absent
  std::optional<PulseOximeterSpotCheckMeasurementStatus> mMeasurementStatus;
  int64_t mDeviceAndSensorStatus = 0;  // 24 bits; 0 when absent
};

}  // namespace velmo
