#include "util/DateExtention.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

namespace velmo {

DateComponents DateExtention::getDataComponents(platform::Date date) {
  using C = platform::Calendar::Component;
  platform::Calendar calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
  auto c =
      calendar.dateComponents({C::year, C::month, C::day, C::hour, C::minute, C::second}, date);
  return DateComponents{c.year.value_or(0), c.month.value_or(0),  c.day.value_or(0),
                        c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0)};
}

std::optional<platform::Date> DateExtention::parseLocalDateTime(std::string_view text) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("yyyyMMddHHmmss");
  return formatter.date(text);
}

}  // namespace velmo
