// GlucoseMeasurementAnalyzer: one Glucose Measurement notification: sequence number, base time
// and the optional time offset, concentration with type and sample location, and sensor status
// annunciation, each present only when its flag is 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/GlucoseMeasurementFlags.h"
#include "stp/GlucoseMeasurementSensorStatusAnnunciation.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class GlucoseMeasurementAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for no bytes, fewer than the ten of flags, sequence number and base time, or a value
  // that ends before a field its flags announce.
  static std::shared_ptr<GlucoseMeasurementAnalyzer> analyze(
      const std::optional<platform::Data>& value);
  // The sequence number of a measurement value, bytes 1-2 unsigned (0 to 65535; 0xFFFF is a
  // record like any other); -1 only for a value of fewer than three bytes.
  static int32_t getSequenceNumber(const std::optional<platform::Data>& value);
  // Whether the value's flags announce a Glucose Measurement Context with the same sequence
  // number; false for no bytes. A measurement without it is complete on its own.
  static bool isContextInformationFollows(const std::optional<platform::Data>& value);

  GlucoseMeasurementFlags mFlags;
  uint16_t mSequenceNumber = 0;
  std::shared_ptr<DateTimeAnalyzer> mTimeStamp;  // the base time
  int16_t mTimeOffset = -1;                      // minutes; -1 when absent
  ZKMStpSFloat mGlucoseConcentration{-1, -1};    // -1 and -1 when absent
  int8_t mType = -1;                             // 0 to 15; -1 when absent
  int8_t mSampleLocation = -1;                   // 0 to 15; -1 when absent
  std::optional<GlucoseMeasurementSensorStatusAnnunciation> mSensorStatusAnnunciation;
};

}  // namespace velmo
