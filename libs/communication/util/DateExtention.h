// DateExtention: the calendar fields of a date in the Gregorian calendar and the phone's time
// zone (platform::TimeZone::current()), and the reading of the devices' "yyyyMMddHHmmss" time
// stamps in that zone. Each thread keeps one calendar and one formatter, made again when the zone
// changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/foundation/Date.h"

namespace velmo {

struct DateComponents {
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
  int64_t hour = 0;
  int64_t minute = 0;
  int64_t second = 0;
};

class DateExtention {
 public:
  static DateComponents getDataComponents(platform::Date date);
  static int64_t exGetYear(platform::Date date) { return getDataComponents(date).year; }
  static int64_t exGetMonth(platform::Date date) { return getDataComponents(date).month; }
  static int64_t exGetDay(platform::Date date) { return getDataComponents(date).day; }
  static int64_t exGetHour(platform::Date date) { return getDataComponents(date).hour; }
  static int64_t exGetMinute(platform::Date date) { return getDataComponents(date).minute; }
  static int64_t exGetSecond(platform::Date date) { return getDataComponents(date).second; }

  // "yyyyMMddHHmmss" naming a real date and time, read in the phone's time zone;
  // nullopt otherwise.
  static std::optional<platform::Date> parseLocalDateTime(std::string_view text);
};

}  // namespace velmo
