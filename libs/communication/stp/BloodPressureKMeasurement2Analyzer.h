// BloodPressureKMeasurement2Analyzer: the second of the three packets of one reading of the
// maker's blood-pressure service (at least 20 bytes, packet index 1 at byte 19): warning status,
// cuff use and the low half of the patient identifier. The fields are filled whatever the flags
// of the first packet say; the session reads only the ones those flags mark valid.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "stp/BloodPressureKMeasurementWarningStatus.h"
#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class BloodPressureKMeasurement2Analyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for fewer than 20 bytes or a packet index other than 1.
  static std::shared_ptr<BloodPressureKMeasurement2Analyzer> analyze(
      const std::optional<platform::Data>& value);

  BloodPressureKMeasurementWarningStatus warningStatus;  // from byte 0
  uint32_t cuffUse = 0;                                  // bytes 1-4
  // Bytes 5-14 up to the first zero byte as UTF-8; std::nullopt when not valid UTF-8.
  std::optional<std::string> patientIdLow;
};

}  // namespace velmo
