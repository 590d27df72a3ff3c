// BloodPressureMeasurementAnalyzer: one Blood Pressure Measurement indication. The pressures come
// in the unit the units flag names; nothing is converted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/BloodPressureMeasurementFlags.h"
#include "stp/BloodPressureMeasurementStatus.h"
#include "stp/CharacteristicAnalyzerBase.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class BloodPressureMeasurementAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for no bytes, fewer than the seven of flags and pressures, or a value that ends
  // before a field its flags announce.
  static std::shared_ptr<BloodPressureMeasurementAnalyzer> analyze(
      const std::optional<platform::Data>& value);

  BloodPressureMeasurementFlags flags;
  ZKMStpSFloat systolic;
  ZKMStpSFloat diastolic;
  ZKMStpSFloat meanArterialPressure;
  std::shared_ptr<DateTimeAnalyzer> timeStamp;  // nullptr when absent
  ZKMStpSFloat pulseRate;                       // 0 and 0 when absent
  int8_t userID = -1;                           // 0xFF when absent
  std::optional<BloodPressureMeasurementStatus> measurementStatus;
};

}  // namespace velmo
