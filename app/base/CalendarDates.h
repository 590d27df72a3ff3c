// Calendar dates: the bounds of a day and of a month's first thirty days, weekdays counted from
// Saturday, dates made from a month, day and year or from a time of day, and a wall-clock date
// moved back by the phone's offset. All in the current calendar (its zone and locale) at the
// moment of the call; the region's week rules are in ui/HistoryDates.h. Any thread.
#pragma once

#include <optional>
#include <utility>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace vantaline {

// The first moment of the date's day and the last second of that calendar day (the next day's
// start less one second; a daylight-saving day still ends at 23:59:59); none when the calendar
// cannot step to the next day.
std::optional<std::pair<platform::Date, platform::Date>> dayBounds(platform::Date date);
// Local midnight of the first day of the date's month; now when the calendar makes no date.
platform::Date firstDayOfMonth(platform::Date containing);
// firstDayOfMonth(date) plus 30 days; now when the calendar cannot add them.
platform::Date thirtyDaysAfterMonthStart(platform::Date date);
// The weekday counted from Saturday: Saturday 0, Sunday 1, Monday 2 ... Friday 6.
std::optional<int> weekdayIndex(platform::Date date);
// The calendar with GMT for its zone: for wall-clock times written as GMT, counted so that a
// change of the clocks in between neither adds nor takes away a day or a month.
platform::Calendar wallClockCalendar(platform::Calendar calendar);
// Whether the date is the first of its month, on the phone's calendar or (inGMT) in GMT.
bool isFirstDayOfMonth(platform::Date date, bool inGMT);
// Midnight of that month, day and year; none when they form no date (30 February included:
// the calendar would roll it over into March).
std::optional<platform::Date> makeDate(int month, int day, int year);
// The hour and minute (second 0) on the day of `on`; with rollToTomorrow, on the following day
// when the hour is 12 or less. A time skipped when clocks go forward gives the first time that
// exists after it (the moment clocks went forward); a repeated time its first occurrence. None
// when the calendar cannot make the time.
std::optional<platform::Date> dateForTime(int hour,
                                          int minute,
                                          platform::Date on,
                                          bool rollToTomorrow);
// The same with today as the day.
std::optional<platform::Date> dateForTime(int hour, int minute, bool rollToTomorrow);
// The date less the phone's offset from GMT that was in force at the date's own moment (its
// present offset, corrected by the change of daylight saving between then and now).
platform::Date removingLocalTimeZoneOffset(platform::Date date);

}  // namespace vantaline
