#include "base/CalendarDates.h"

#include <cmath>

#include "base/Milliseconds.h"
#include "base/TimeZoneOffset.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;
using Component = platform::Calendar::Component;

// The first moment at or after `from` whose offset from GMT is `offset`, when the zone changes to
// it within (from - span, from]: the moment clocks went forward.
Date firstMomentWithOffset(const platform::TimeZone& zone, Date from, int offset, int span) {
  double low = from.timeIntervalSince1970 - span;
  double high = from.timeIntervalSince1970;
  while (high - low > 1) {
    const double middle = std::floor((low + high) / 2);
    if (zone.secondsFromGMT(Date(middle)) == offset)
      high = middle;
    else
      low = middle;
  }
  return Date(high);
}

}  // namespace

std::optional<std::pair<Date, Date>> dayBounds(Date date) {
  const Calendar calendar = Calendar::current();
  const Date start = calendar.startOfDay(date);
  // The next day's first moment less a second: a day whose midnight the clocks skip starts at
  // 01:00, and a day added to that start would end an hour into the next day.
  auto next = calendar.dateByAdding(Component::day, 1, start);
  if (!next)
    return std::nullopt;
  return std::pair{start, calendar.startOfDay(*next).addingTimeInterval(-1)};
}

Date firstDayOfMonth(Date containing) {
  const Calendar calendar = Calendar::current();
  platform::DateComponents parts =
      calendar.dateComponents({Component::year, Component::month}, calendar.startOfDay(containing));
  return calendar.date(parts).value_or(Date::now());
}

Date thirtyDaysAfterMonthStart(Date date) {
  return Calendar::current()
      .dateByAdding(Component::day, 30, firstDayOfMonth(date))
      .value_or(Date::now());
}

std::optional<int> weekdayIndex(Date date) {
  const auto weekday = Calendar::current().dateComponents(Component::weekday, date).weekday;
  if (!weekday)
    return std::nullopt;
  return *weekday % 7;
}

platform::Calendar wallClockCalendar(platform::Calendar calendar) {
  calendar.setTimeZone(platform::TimeZone::gmt());
  return calendar;
}

bool isFirstDayOfMonth(Date date, bool inGMT) {
  Calendar calendar = Calendar::current();
  if (inGMT)
    calendar.setTimeZone(platform::TimeZone::gmt());
  return calendar.component(Component::day, date) == 1;
}

std::optional<Date> makeDate(int month, int day, int year) {
  const Calendar calendar = Calendar::current();
  platform::DateComponents components;
  components.year = year;
  components.month = month;
  components.day = day;
  auto date = calendar.date(components);
  if (!date)
    return std::nullopt;
  // A calendar rolls 30 February over into March: such components form no date.
  auto back = calendar.dateComponents({Component::year, Component::month, Component::day}, *date);
  if (back.year != year || back.month != month || back.day != day)
    return std::nullopt;
  return date;
}

std::optional<Date> dateForTime(int hour, int minute, Date on, bool rollToTomorrow) {
  const Calendar calendar = Calendar::current();
  Date day = on;
  if (rollToTomorrow && hour <= 12)
    day = calendar.dateByAdding(Component::day, 1, on).value_or(on);
  auto date = calendar.dateBySettingHour(hour, minute, 0, day);
  if (!date)
    return std::nullopt;
  const auto wall = calendar.dateComponents({Component::hour, Component::minute}, *date);
  if (wall.hour == hour && wall.minute == minute)
    return date;
  // The calendar moved a skipped time forward by the gap; the first time that exists after it is
  // the moment the clocks went forward, within one gap before that.
  const auto& zone = calendar.timeZone();
  const int after = zone.secondsFromGMT(*date);
  const int before = zone.secondsFromGMT(date->addingTimeInterval(-86400));
  if (after <= before)
    return date;
  return firstMomentWithOffset(zone, *date, after, after - before);
}

std::optional<Date> dateForTime(int hour, int minute, bool rollToTomorrow) {
  return dateForTime(hour, minute, Date::now(), rollToTomorrow);
}

Date removingLocalTimeZoneOffset(Date date) {
  const int64_t offset =
      timeZoneOffset(milliseconds(date)).value_or(platform::TimeZone::current().secondsFromGMT());
  return date.addingTimeInterval(-static_cast<double>(offset));
}

}  // namespace vantaline
