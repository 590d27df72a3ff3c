// BloodPressureKMeasurement1Analyzer: the first of the three packets of one reading of the
// maker's blood-pressure service: the Blood Pressure Measurement layout under the maker's flags
// byte, in a packet of at least 20 bytes whose byte 19 (the packet index) is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/BloodPressureKMeasurementFlags.h"
#include "stp/BloodPressureKMeasurementStatus.h"
#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class BloodPressureKMeasurement1Analyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for fewer than 20 bytes or a packet index other than 0.
  static std::shared_ptr<BloodPressureKMeasurement1Analyzer> analyze(
      const std::optional<platform::Data>& value);

  BloodPressureKMeasurementFlags flags;
  ZKMStpSFloat systolic;
  ZKMStpSFloat diastolic;
  ZKMStpSFloat meanArterialPressure;
  std::shared_ptr<DateTimeAnalyzer> timeStamp;  // nullptr when absent
  ZKMStpSFloat pulseRate;                       // 0 and 0 when absent
  uint8_t userID = 255;                         // 255 when absent
  std::optional<BloodPressureKMeasurementStatus> measurementStatus;
};

}  // namespace velmo
