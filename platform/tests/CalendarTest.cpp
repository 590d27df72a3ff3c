#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Calendar.h"
#include "platform/tests/TestDates.h"

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::Locale;
using platform::TimeZone;
using platform::testdates::utc;
using C = platform::Calendar::Component;

namespace {

Calendar berlin(const char* locale = "de_DE") {
  return Calendar(*TimeZone::create("Europe/Berlin"), Locale(locale));
}

DateComponents local(int year, int month, int day, int hour = 0, int minute = 0) {
  DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return c;
}

}  // namespace

TEST(Calendar, SplitsADateIntoComponents) {
  // Thursday 29 February 2024, 14:45:30.25 in Berlin.
  Date date = utc(2024, 2, 29, 13, 45, 30).addingTimeInterval(0.25);
  DateComponents c =
      berlin().dateComponents({C::era, C::year, C::month, C::day, C::hour, C::minute, C::second,
                               C::nanosecond, C::weekday, C::weekOfYear, C::timeZone},
                              date);
  EXPECT_EQ(c.era, 1);
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 29);
  EXPECT_EQ(c.hour, 14);
  EXPECT_EQ(c.minute, 45);
  EXPECT_EQ(c.second, 30);
  EXPECT_EQ(c.nanosecond, 250'000'000);
  EXPECT_EQ(c.weekday, 5);
  EXPECT_EQ(c.weekOfYear, 9);
  EXPECT_EQ(c.timeZone->identifier(), "Europe/Berlin");
  EXPECT_FALSE(c.weekdayOrdinal);  // not asked for
  // A date before 1970 with a fraction splits the same way.
  DateComponents early = berlin().dateComponents({C::year, C::second, C::nanosecond}, Date(-0.5));
  EXPECT_EQ(early.year, 1970);
  EXPECT_EQ(early.second, 59);
  EXPECT_EQ(early.nanosecond, 500'000'000);
}

TEST(Calendar, WeeksFollowTheLocale) {
  Date newYearsDay = utc(2023, 1, 1, 12);  // a Sunday
  auto us = berlin("en_US");
  auto de = berlin("de_DE");
  EXPECT_EQ(us.firstWeekday(), 1);
  EXPECT_EQ(de.firstWeekday(), 2);
  EXPECT_EQ(us.component(C::weekOfYear, newYearsDay), 1);
  EXPECT_EQ(de.component(C::weekOfYear, newYearsDay), 52);
  EXPECT_EQ(de.component(C::yearForWeekOfYear, newYearsDay), 2022);
  de.setFirstWeekday(1);
  de.setMinimumDaysInFirstWeek(1);
  EXPECT_EQ(de.component(C::weekOfYear, newYearsDay), 1);
}

// Calendars built alike share their set-up; a change to one never reaches another, and another
// zone or locale keeps its own weeks and hours.
TEST(Calendar, ACalendarChangedLeavesTheOthersAsBuilt) {
  Date newYearsDay = utc(2023, 1, 1, 12);  // a Sunday
  auto changed = berlin("de_DE");
  changed.setFirstWeekday(1);
  changed.setMinimumDaysInFirstWeek(1);
  EXPECT_EQ(changed.component(C::weekOfYear, newYearsDay), 1);
  auto fresh = berlin("de_DE");
  EXPECT_EQ(fresh.firstWeekday(), 2);
  EXPECT_EQ(fresh.component(C::weekOfYear, newYearsDay), 52);
  EXPECT_EQ(berlin("en_US").firstWeekday(), 1);
  Calendar tokyo(*TimeZone::create("Asia/Tokyo"), Locale("de_DE"));
  EXPECT_EQ(tokyo.component(C::hour, newYearsDay), 21);
  EXPECT_EQ(fresh.component(C::hour, newYearsDay), 13);
}

TEST(Calendar, AddsComponentsAsCalendarArithmetic) {
  struct Case {
    const char* name;
    DateComponents start;
    C unit;
    int value;
    DateComponents expected;
    double elapsedHours;  // 0: not checked
  } cases[] = {
      {"month end", local(2023, 1, 31, 10), C::month, 1, local(2023, 2, 28, 10), 0},
      {"month end, leap year", local(2024, 1, 31, 10), C::month, 1, local(2024, 2, 29, 10), 0},
      {"leap day plus a year", local(2024, 2, 29), C::year, 1, local(2025, 2, 28), 0},
      {"leap day minus a month", local(2024, 3, 31), C::month, -1, local(2024, 2, 29), 0},
      {"year end", local(2023, 12, 31, 23, 30), C::day, 1, local(2024, 1, 1, 23, 30), 24},
      {"day across spring change", local(2023, 3, 25, 12), C::day, 1, local(2023, 3, 26, 12), 23},
      {"day across autumn change", local(2023, 10, 28, 12), C::day, 1, local(2023, 10, 29, 12), 25},
      {"week across spring change", local(2023, 3, 20, 8), C::weekOfYear, 1, local(2023, 3, 27, 8),
       167},
      {"hours add elapsed time", local(2023, 3, 26, 0), C::hour, 24, local(2023, 3, 27, 1), 24},
  };
  auto cal = berlin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = cal.date(c.start);
    ASSERT_TRUE(start);
    auto result = cal.dateByAdding(c.unit, c.value, *start);
    ASSERT_TRUE(result);
    EXPECT_EQ(cal.date(c.expected), result);
    if (c.elapsedHours != 0) {
      EXPECT_EQ(result->timeIntervalSince(*start), c.elapsedHours * 3600);
    }
  }
  // Several fields add largest first: 31 January + 1 month + 1 day = 1 March.
  DateComponents monthAndDay;
  monthAndDay.month = 1;
  monthAndDay.day = 1;
  EXPECT_EQ(cal.dateByAdding(monthAndDay, *cal.date(local(2023, 1, 31))),
            cal.date(local(2023, 3, 1)));
  // The fraction of a second is kept.
  Date withFraction = cal.date(local(2023, 1, 31)).value().addingTimeInterval(0.5);
  EXPECT_EQ(cal.dateByAdding(C::day, 1, withFraction),
            cal.date(local(2023, 2, 1))->addingTimeInterval(0.5));
}

TEST(Calendar, MakesDatesFromComponents) {
  auto cal = berlin();
  EXPECT_EQ(cal.date(local(2023, 7, 1, 12)), utc(2023, 7, 1, 10));
  // Out-of-range fields roll over.
  EXPECT_EQ(cal.date(local(2023, 1, 32)), cal.date(local(2023, 2, 1)));
  // The repeated hour in autumn means its first occurrence (summer time, UTC+2).
  EXPECT_EQ(cal.date(local(2023, 10, 29, 2, 30)), utc(2023, 10, 29, 0, 30));
  // The skipped hour in spring moves forward by the gap: 02:30 is 03:30 summer time.
  EXPECT_EQ(cal.date(local(2023, 3, 26, 2, 30)), utc(2023, 3, 26, 1, 30));
  // The components' own zone wins over the calendar's.
  DateComponents inTokyo = local(2023, 7, 1, 12);
  inTokyo.timeZone = TimeZone::create("Asia/Tokyo");
  EXPECT_EQ(cal.date(inTokyo), utc(2023, 7, 1, 3));
  // Unset fields default to year 1, 1 January, midnight.
  DateComponents onlyHour;
  onlyHour.hour = 9;
  auto c = cal.dateComponents({C::year, C::month, C::day, C::hour}, *cal.date(onlyHour));
  EXPECT_EQ(c.year, 1);
  EXPECT_EQ(c.month, 1);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour, 9);
  // Week-based fields.
  DateComponents week;
  week.yearForWeekOfYear = 2023;
  week.weekOfYear = 1;
  week.weekday = 2;  // Monday
  EXPECT_EQ(cal.date(week), cal.date(local(2023, 1, 2)));
}

TEST(Calendar, DaysAndDifferences) {
  auto cal = berlin();
  // The start of the spring-change day is local midnight, 23:00 UTC the day before.
  EXPECT_EQ(cal.startOfDay(utc(2023, 3, 26, 15)), utc(2023, 3, 25, 23));
  EXPECT_EQ(cal.startOfDay(utc(2023, 10, 29, 15)), utc(2023, 10, 28, 22));
  // 23:30 and 00:30 UTC fall on different days in Berlin.
  EXPECT_FALSE(cal.isDate(utc(2023, 7, 1, 21, 30), utc(2023, 7, 1, 22, 30)));
  EXPECT_TRUE(cal.isDate(utc(2023, 7, 1, 22, 30), utc(2023, 7, 2, 21, 30)));
  EXPECT_EQ(cal.dateBySettingHour(8, 15, 0, utc(2023, 7, 1, 22, 30)), utc(2023, 7, 2, 6, 15));
  EXPECT_FALSE(cal.dateBySettingHour(24, 0, 0, utc(2023, 7, 1)));

  // Whole months from 15 January to 14 April: two, and 30 days.
  auto from = *cal.date(local(2023, 1, 15));
  auto to = *cal.date(local(2023, 4, 14));
  auto diff = cal.dateComponents({C::month, C::day}, from, to);
  EXPECT_EQ(diff.month, 2);
  EXPECT_EQ(diff.day, 30);
  EXPECT_EQ(cal.dateComponents(C::month, to, from).month, -2);
  // Days across the spring change count calendar days, not 24-hour spans.
  auto days = cal.dateComponents({C::day, C::hour}, *cal.date(local(2023, 3, 25, 12)),
                                 *cal.date(local(2023, 3, 27, 12)));
  EXPECT_EQ(days.day, 2);
  EXPECT_EQ(days.hour, 0);

  EXPECT_EQ(cal.range(C::day, C::month, utc(2024, 2, 10)), (Calendar::Range{1, 30}));
  EXPECT_EQ(cal.range(C::day, C::month, utc(2023, 2, 10)), (Calendar::Range{1, 29}));
  EXPECT_EQ(cal.range(C::day, C::year, utc(2024, 2, 10)), (Calendar::Range{1, 367}));
  EXPECT_FALSE(cal.range(C::year, C::day, utc(2024, 2, 10)));
}

// The calendar is proleptic Gregorian: dates before 1582-10-15 split into Gregorian fields and
// build back into the same instant (no Julian ten days), and ISO 8601 text agrees with it.
TEST(Calendar, DatesBeforeTheReformAreGregorian) {
  Calendar cal(TimeZone::gmt(), Locale("en_US_POSIX"));
  struct Case {
    double seconds;  // since 1970 in UTC
    int year, month, day;
    const char* iso;
  };
  const Case cases[] = {
      {-12219724800.0, 1582, 10, 10, "1582-10-10T00:00:00.000Z"},
      {-12219638400.0, 1582, 10, 11, "1582-10-11T00:00:00.000Z"},
      {-12219379200.0, 1582, 10, 14, "1582-10-14T00:00:00.000Z"},
      {-62135596800.0, 1, 1, 1, "0001-01-01T00:00:00.000Z"},
      {-0.001, 1969, 12, 31, "1969-12-31T23:59:59.999Z"},
      {951782400.5, 2000, 2, 29, "2000-02-29T00:00:00.500Z"},
      {253402300799.0, 9999, 12, 31, "9999-12-31T23:59:59.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    auto parts = cal.dateComponents({C::year, C::month, C::day}, Date(c.seconds));
    EXPECT_EQ(parts.year, c.year);
    EXPECT_EQ(parts.month, c.month);
    EXPECT_EQ(parts.day, c.day);
    EXPECT_EQ(cal.date(local(c.year, c.month, c.day)), Date(std::floor(c.seconds / 86400) * 86400));
    EXPECT_EQ(Date(c.seconds).iso8601(), c.iso);
  }
}
