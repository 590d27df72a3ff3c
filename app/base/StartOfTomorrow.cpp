#include "base/StartOfTomorrow.h"

#include "base/Milliseconds.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

namespace startoftomorrow {

// Local midnight at the start of the day after the one `day` falls on in `zone`; `fallback` when
// no date results.
platform::Date midnightAfter(platform::Date day,
                             const platform::TimeZone& zone,
                             platform::Date fallback) {
  using platform::Calendar;
  Calendar calendar = Calendar::current();
  calendar.setTimeZone(zone);
  platform::DateComponents date = calendar.dateComponents(
      {Calendar::Component::year, Calendar::Component::month, Calendar::Component::day}, day);
  platform::DateComponents tomorrow;
  tomorrow.year = date.year.value_or(2000);
  tomorrow.month = date.month.value_or(1);
  tomorrow.day = date.day.value_or(1) + 1;
  return calendar.date(tomorrow).value_or(fallback);
}

}  // namespace startoftomorrow

int64_t startOfTomorrowMilliseconds() {
  const platform::Date now = platform::Date::now();
  const platform::TimeZone zone = platform::TimeZone::current();
  // The day of "now moved forward by the offset", read in the current zone.
  const platform::Date shifted = now.addingTimeInterval(zone.secondsFromGMT(now));
  return milliseconds(startoftomorrow::midnightAfter(shifted, zone, now));
}

int64_t startOfTomorrowLocalMilliseconds() {
  // Today's own local date, not shifted: a reading measured earlier today is never past the bound
  // west of GMT, nor one dated tomorrow before it east of GMT.
  const platform::Date now = platform::Date::now();
  const platform::TimeZone zone = platform::TimeZone::current();
  const platform::Date start = startoftomorrow::midnightAfter(now, zone, now);
  return milliseconds(start) + int64_t{zone.secondsFromGMT(start)} * 1000;
}

}  // namespace vantaline
