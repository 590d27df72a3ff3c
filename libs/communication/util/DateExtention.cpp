#include "util/DateExtention.h"

#include <optional>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

namespace velmo {

namespace {

// This thread's calendar and time-stamp formatter for the platform's current time zone, made
// again when that zone changes.
struct LocalDateTools {
  explicit LocalDateTools(platform::TimeZone zone)
      : zone(zone), calendar(zone, platform::Locale("en_US_POSIX")) {
    stampFormatter.setLocale(platform::Locale("en_US_POSIX"));
    stampFormatter.setTimeZone(zone);
    stampFormatter.setDateFormat("yyyyMMddHHmmss");
  }
  platform::TimeZone zone;
  platform::Calendar calendar;
  platform::DateFormatter stampFormatter;
};

const LocalDateTools& localDateTools() {
  thread_local std::optional<LocalDateTools> tools;
  const platform::TimeZone zone = platform::TimeZone::current();
  if (!tools || !(tools->zone == zone))
    tools.emplace(zone);
  return *tools;
}

}  // namespace

DateComponents DateExtention::getDataComponents(platform::Date date) {
  using C = platform::Calendar::Component;
  auto c = localDateTools().calendar.dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second}, date);
  return DateComponents{c.year.value_or(0), c.month.value_or(0),  c.day.value_or(0),
                        c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0)};
}

std::optional<platform::Date> DateExtention::parseLocalDateTime(std::string_view text) {
  return localDateTools().stampFormatter.date(text);
}

}  // namespace velmo
