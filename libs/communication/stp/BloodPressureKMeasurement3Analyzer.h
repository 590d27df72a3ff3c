// BloodPressureKMeasurement3Analyzer: the third of the three packets of one reading of the
// maker's blood-pressure service (at least 20 bytes, packet index 2 at byte 19): the high half of
// the patient identifier. The whole identifier is patientIdHigh followed by the second packet's
// patientIdLow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class BloodPressureKMeasurement3Analyzer : public CharacteristicAnalyzerBase {
 public:
  // nullptr for fewer than 20 bytes or a packet index other than 2.
  static std::shared_ptr<BloodPressureKMeasurement3Analyzer> analyze(
      const std::optional<platform::Data>& value);

  // Bytes 0-9 up to the first zero byte as UTF-8; std::nullopt (the record still given) when
  // they are not valid UTF-8.
  std::optional<std::string> patientIdHigh;
};

}  // namespace velmo
