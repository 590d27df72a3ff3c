// DateTimeAnalyzer: the seven-byte Date Time field of the standard measurements (year 16-bit,
// month, day, hours, minutes, seconds), kept as sent: no field is checked, and 0 (unknown) passes
// through. date() gives the point in time only for fields that name a real one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class DateTimeAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly seven bytes; anything else gives nullptr.
  static std::shared_ptr<DateTimeAnalyzer> analyze(const std::optional<platform::Data>& value);

  // The date of the fields in the phone's time zone; std::nullopt when a field is out of range
  // or unknown (ZKMStpUtilities::convertDateTimeToDate).
  std::optional<platform::Date> date() const;

  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hours = 0;
  uint16_t minutes = 0;
  uint16_t seconds = 0;
};

}  // namespace velmo
