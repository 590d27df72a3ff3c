// DateComponents: a date or a span given as calendar fields (year, month, day, ...). Fields that
// are not set are nullopt. Months run 1-12, weekdays 1-7 with 1 = Sunday. Read from a Calendar, or
// given to a Calendar to make a date or to add to one.
#pragma once

#include <optional>

#include "platform/foundation/TimeZone.h"

namespace platform {

struct DateComponents {
  std::optional<TimeZone> timeZone;
  std::optional<int> era;
  std::optional<int> year;
  std::optional<int> month;
  std::optional<int> day;
  std::optional<int> hour;
  std::optional<int> minute;
  std::optional<int> second;
  std::optional<int> nanosecond;
  std::optional<int> weekday;
  std::optional<int> weekdayOrdinal;
  std::optional<int> weekOfMonth;
  std::optional<int> weekOfYear;
  std::optional<int> yearForWeekOfYear;

  friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

}  // namespace platform
