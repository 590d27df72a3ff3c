// CurrentTimeAnalyzer: the ten-byte Current Time value (year 16-bit, month, day, hours, minutes,
// seconds, day of week, fractions, adjust reason) read as the device's clock in the phone's time
// zone, and the value written to set that clock.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "stp/CharacteristicAnalyzerBase.h"

namespace velmo {

class CurrentTimeAnalyzer : public CharacteristicAnalyzerBase {
 public:
  // Exactly ten bytes whose first seven name a real date and time; the day of week, fractions
  // and adjust reason are not read. Fields out of range (month 13, 31 April, hour 24, a year
  // outside 1582 to 9999) give nullptr instead of a date the calendar rolled over.
  static std::shared_ptr<CurrentTimeAnalyzer> analyze(const std::optional<platform::Data>& value);
  // The value for a date: year (least significant byte first), month, day, hours, minutes,
  // seconds in the phone's time zone, day of week 1 Monday to 7 Sunday, then fractions 0 and
  // adjust reason 0.
  static platform::Data getTimeData(platform::Date date);

  platform::Date mDate;
};

}  // namespace velmo
