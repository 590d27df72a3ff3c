#include "base/StartOfTomorrow.h"

#include "base/Milliseconds.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

int64_t startOfTomorrowMilliseconds() {
  using platform::Calendar;
  const platform::Date now = platform::Date::now();
  const platform::TimeZone zone = platform::TimeZone::current();
  Calendar calendar = Calendar::current();
  calendar.setTimeZone(zone);
  // The day of "now moved forward by the offset", read in the current zone.
  const platform::Date shifted = now.addingTimeInterval(zone.secondsFromGMT(now));
  platform::DateComponents day = calendar.dateComponents(
      {Calendar::Component::year, Calendar::Component::month, Calendar::Component::day}, shifted);
  platform::DateComponents tomorrow;
  tomorrow.year = day.year.value_or(2000);
  tomorrow.month = day.month.value_or(1);
  tomorrow.day = day.day.value_or(1) + 1;
  return milliseconds(calendar.date(tomorrow).value_or(now));
}

int64_t startOfTomorrowLocalMilliseconds() {
  const int64_t start = startOfTomorrowMilliseconds();
  const platform::Date instant(static_cast<double>(start) / 1000.0);
  return start + int64_t{platform::TimeZone::current().secondsFromGMT(instant)} * 1000;
}

}  // namespace vantaline
