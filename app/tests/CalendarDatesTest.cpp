// Calendar dates and periods on the virtual clock in fixed zones (New York, Berlin, Tokyo): week
// starts by the calendar's and the region's first weekday (Sunday, Monday and Saturday first),
// first days of weeks and months in the phone's zone and in GMT, day bounds on daylight-saving
// days, month starts, dates from a month, day and year or from a time of day, the local offset
// taken off a date, the week start that keeps the time of day, and the period steps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/CalendarDates.h"
#include "base/StartOfTomorrow.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "ui/HistoryDates.h"

namespace apptest {
namespace {

using platform::Date;
using vantaline::ReadingFetchType;

class CalendarDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    clock_.emplace();
    use("Europe/Berlin", "en_US");
  }
  void TearDown() override {
    clock_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    platform::testing::resetAll();
  }
  static void use(const std::string& zone, const std::string& locale) {
    auto made = platform::TimeZone::create(zone);
    ASSERT_TRUE(made) << zone;
    platform::TimeZone::setDefault(*made);
    platform::Locale::setCurrent(platform::Locale(locale));
  }
  static void setNow(Date date) { platform::Clock::virtualClock()->setWallTime(date); }
  // A wall time of the phone's zone ("2024-03-10 02:30:00"); the first occurrence when repeated.
  static Date at(const std::string& wall) {
    platform::DateFormatter reader;
    reader.setLocale(platform::Locale("en_US_POSIX"));
    reader.setDateFormat("yyyy-MM-dd HH:mm:ss");
    auto date = reader.date(wall);
    EXPECT_TRUE(date) << wall;
    return date.value_or(Date(0));
  }
  // The date as the phone's wall clock shows it, with its weekday and offset.
  static std::string text(std::optional<Date> date) {
    if (!date)
      return "none";
    platform::DateFormatter writer;
    writer.setLocale(platform::Locale("en_US_POSIX"));
    writer.setDateFormat("EEE yyyy-MM-dd HH:mm:ss xxx");
    return writer.string(*date);
  }

  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(CalendarDatesTest, WeeksStartOnTheCalendarsOrTheRegionsFirstWeekday) {
  struct Case {
    const char* locale;  // en_US Sunday first, de_DE Monday first, ar_EG Saturday first
    std::optional<std::string> region;
    const char* date;
    const char* start;
  };
  const Case cases[] = {
      {"de_DE", std::nullopt, "2024-03-10 18:00:00", "Mon 2024-03-04 00:00:00 +01:00"},
      {"en_US", std::nullopt, "2024-03-10 18:00:00", "Sun 2024-03-10 00:00:00 +01:00"},
      {"en_US", "EU", "2024-03-10 18:00:00", "Mon 2024-03-04 00:00:00 +01:00"},
      {"en_US", "ME", "2024-03-13 08:00:00", "Mon 2024-03-11 00:00:00 +01:00"},
      {"en_US", "AF", "2024-03-11 00:00:00", "Mon 2024-03-11 00:00:00 +01:00"},
      {"en_US", "NA", "2024-03-13 08:00:00", "Sun 2024-03-10 00:00:00 +01:00"},
      {"de_DE", "NA", "2024-03-10 18:00:00", "Mon 2024-03-04 00:00:00 +01:00"},
      {"ar_EG", std::nullopt, "2024-03-15 12:00:00", "Sat 2024-03-09 00:00:00 +01:00"},
      {"ar_EG", "EU", "2024-03-15 12:00:00", "Mon 2024-03-11 00:00:00 +01:00"},
      // Summer time begins on 31 March: the week start is that day's wall-clock midnight.
      {"en_US", "EU", "2024-04-03 12:00:00", "Mon 2024-04-01 00:00:00 +02:00"},
      {"en_US", std::nullopt, "2024-04-03 12:00:00", "Sun 2024-03-31 00:00:00 +01:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.region.value_or("-") + " " + c.date);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    EXPECT_EQ(text(vantaline::startOfWeek(at(c.date), c.region)), c.start);
    if (!c.region) {
      EXPECT_EQ(text(vantaline::startOfWeek(at(c.date))), c.start);
    }
  }
}

TEST_F(CalendarDatesTest, FirstDaysAndWeekdaysInThePhonesZoneAndInGMT) {
  use("Asia/Tokyo", "en_US");
  // Monday 11 March 05:00 in Tokyo is still Sunday in GMT; Friday 1 March 05:00 is 29 February.
  const Date monday = at("2024-03-11 05:00:00");
  const Date firstOfMarch = at("2024-03-01 05:00:00");
  struct WeekCase {
    bool inGMT;
    std::optional<std::string> region;
    bool first;
  };
  const WeekCase weeks[] = {
      {false, std::nullopt, false}, {true, std::nullopt, true}, {false, "EU", true},
      {true, "EU", false},          {false, "NA", false},       {true, "NA", true},
  };
  for (const auto& c : weeks) {
    SCOPED_TRACE(std::to_string(c.inGMT) + " " + c.region.value_or("-"));
    EXPECT_EQ(vantaline::isFirstDayOfWeek(monday, c.inGMT, c.region), c.first);
  }
  EXPECT_TRUE(vantaline::isFirstDayOfMonth(firstOfMarch, false));
  EXPECT_FALSE(vantaline::isFirstDayOfMonth(firstOfMarch, true));
  EXPECT_FALSE(vantaline::isFirstDayOfMonth(monday, false));

  const std::pair<const char*, int> weekdays[] = {{"2024-03-09 23:59:59", 0},
                                                  {"2024-03-10 00:00:00", 1},
                                                  {"2024-03-11 12:00:00", 2},
                                                  {"2024-03-15 12:00:00", 6}};
  for (const auto& [date, index] : weekdays) {
    SCOPED_TRACE(date);
    EXPECT_EQ(vantaline::weekdayIndex(at(date)), index);
  }
}

TEST_F(CalendarDatesTest, ADayIsACalendarDayAndMonthsStartAtTheirFirstMidnight) {
  struct Case {
    const char* zone;
    const char* date;
    const char* start;
    const char* end;
    double hours;  // from the start to one second after the end
  };
  const Case cases[] = {
      {"America/New_York", "2024-03-10 12:00:00", "Sun 2024-03-10 00:00:00 -05:00",
       "Sun 2024-03-10 23:59:59 -04:00", 23},
      {"Europe/Berlin", "2024-10-27 01:00:00", "Sun 2024-10-27 00:00:00 +02:00",
       "Sun 2024-10-27 23:59:59 +01:00", 25},
      {"Asia/Tokyo", "2024-03-10 00:00:00", "Sun 2024-03-10 00:00:00 +09:00",
       "Sun 2024-03-10 23:59:59 +09:00", 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    use(c.zone, "en_US");
    auto bounds = vantaline::dayBounds(at(c.date));
    ASSERT_TRUE(bounds);
    EXPECT_EQ(text(bounds->first), c.start);
    EXPECT_EQ(text(bounds->second), c.end);
    EXPECT_EQ(bounds->second.timeIntervalSince1970 + 1 - bounds->first.timeIntervalSince1970,
              c.hours * 3600);
  }

  use("Europe/Berlin", "en_US");
  struct MonthCase {
    const char* date;
    const char* first;
    const char* thirtyDaysLater;
  };
  const MonthCase months[] = {
      {"2024-02-29 23:59:59", "Thu 2024-02-01 00:00:00 +01:00", "Sat 2024-03-02 00:00:00 +01:00"},
      {"2024-03-31 12:00:00", "Fri 2024-03-01 00:00:00 +01:00", "Sun 2024-03-31 00:00:00 +01:00"},
      {"2024-04-01 00:00:00", "Mon 2024-04-01 00:00:00 +02:00", "Wed 2024-05-01 00:00:00 +02:00"},
  };
  for (const auto& c : months) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(text(vantaline::firstDayOfMonth(at(c.date))), c.first);
    EXPECT_EQ(text(vantaline::startOfMonth(at(c.date))), c.first);
    EXPECT_EQ(text(vantaline::thirtyDaysAfterMonthStart(at(c.date))), c.thirtyDaysLater);
  }
}

TEST_F(CalendarDatesTest, DatesFromAMonthDayAndYearOrFromATimeOfDay) {
  struct DayCase {
    int month, day, year;
    const char* date;
  };
  const DayCase days[] = {
      {3, 4, 2024, "Mon 2024-03-04 00:00:00 +01:00"},   // the month comes first
      {2, 29, 2024, "Thu 2024-02-29 00:00:00 +01:00"},  // a leap day
      {3, 31, 2024, "Sun 2024-03-31 00:00:00 +01:00"},  // summer time begins at 02:00
      {2, 30, 2024, "none"},                            // not rolled over into March
      {2, 29, 2023, "none"},
      {13, 1, 2024, "none"},
  };
  for (const auto& c : days) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" +
                 std::to_string(c.year));
    EXPECT_EQ(text(vantaline::makeDate(c.month, c.day, c.year)), c.date);
  }

  struct TimeCase {
    const char* zone;
    const char* now;
    int hour, minute;
    bool rollToTomorrow;
    const char* date;
  };
  const TimeCase times[] = {
      {"America/New_York", "2024-03-09 09:00:00", 13, 0, true, "Sat 2024-03-09 13:00:00 -05:00"},
      {"America/New_York", "2024-03-09 09:00:00", 6, 0, true, "Sun 2024-03-10 06:00:00 -04:00"},
      {"America/New_York", "2024-03-09 09:00:00", 12, 0, true, "Sun 2024-03-10 12:00:00 -04:00"},
      {"America/New_York", "2024-03-09 09:00:00", 6, 15, false, "Sat 2024-03-09 06:15:00 -05:00"},
      // 02:30 does not exist on the day summer time begins: the next time that does is 03:00.
      {"America/New_York", "2024-03-10 09:00:00", 2, 30, false, "Sun 2024-03-10 03:00:00 -04:00"},
      {"America/New_York", "2024-03-09 09:00:00", 2, 30, true, "Sun 2024-03-10 03:00:00 -04:00"},
      {"Europe/Berlin", "2024-03-31 09:00:00", 2, 0, false, "Sun 2024-03-31 03:00:00 +02:00"},
      // 02:30 happens twice on the day summer time ends: the first one.
      {"Europe/Berlin", "2024-10-27 09:00:00", 2, 30, false, "Sun 2024-10-27 02:30:00 +02:00"},
      {"Asia/Tokyo", "2024-03-10 23:59:00", 0, 0, true, "Mon 2024-03-11 00:00:00 +09:00"},
  };
  for (const auto& c : times) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.now + " " + std::to_string(c.hour) + ":" +
                 std::to_string(c.minute));
    use(c.zone, "en_US");
    setNow(at(c.now));
    EXPECT_EQ(text(vantaline::dateForTime(c.hour, c.minute, c.rollToTomorrow)), c.date);
  }
}

TEST_F(CalendarDatesTest, TheLocalOffsetTakenOffIsTheOneInForceAtTheDate) {
  struct Case {
    const char* zone;
    double now;   // seconds since 1970
    double date;  // a wall-clock time written as GMT
    double removed;
  };
  const double january = 1704110400;  // 2024-01-01 12:00 GMT
  const double july = 1719835200;     // 2024-07-01 12:00 GMT
  const Case cases[] = {
      {"Europe/Berlin", january, july, 7200},  // a July time read in winter
      {"Europe/Berlin", january, january, 3600},      {"Europe/Berlin", july, january, 3600},
      {"America/New_York", january, july, -4 * 3600}, {"Asia/Tokyo", july, january, 9 * 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    use(c.zone, "en_US");
    setNow(Date(c.now));
    EXPECT_EQ(vantaline::removingLocalTimeZoneOffset(Date(c.date)).timeIntervalSince1970,
              c.date - c.removed);
  }
}

TEST_F(CalendarDatesTest, TheWeekStartKeepsTheTimeOfDayInTheZoneItIsAskedFor) {
  struct Case {
    const char* zone;  // the phone's
    std::optional<const char*> readIn;
    double date;
    double start;
  };
  const Case cases[] = {
      // Wednesday 13 March 14:30 in Berlin: Sunday 10 March 14:30 there.
      {"Europe/Berlin", std::nullopt, 1710336600, 1710077400},
      // Monday 11 March 01:00 in Tokyo is Sunday 10 March 16:00 in GMT: in GMT it starts its
      // own week, although in Tokyo the week began the day before.
      {"Asia/Tokyo", "GMT", 1710086400, 1710086400},
      // Saturday 9 March 23:00 in New York is Sunday 04:00 in GMT.
      {"America/New_York", "GMT", 1710043200, 1710043200},
      {"America/New_York", std::nullopt, 1710043200, 1709524800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.readIn.value_or("-"));
    use(c.zone, "en_US");
    std::optional<platform::TimeZone> zone;
    if (c.readIn)
      zone = platform::TimeZone::create(*c.readIn);
    EXPECT_EQ(vantaline::startOfWeekOfMonth(Date(c.date), zone).timeIntervalSince1970, c.start);
    const auto dates = vantaline::weeklyDates(Date(c.date), Date(c.start + 14 * 86400), zone);
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates.front().timeIntervalSince1970, c.start);
  }
}

TEST_F(CalendarDatesTest, PeriodsStepWithoutEnteringTheFuture) {
  use("Europe/Berlin", "de_DE");
  setNow(at("2024-04-17 12:00:00"));  // a Wednesday
  struct Case {
    ReadingFetchType type;
    const char* date;
    const char* previous;
    const char* next;
    const char* end;
  };
  const char* now = "Wed 2024-04-17 12:00:00 +02:00";
  const Case cases[] = {
      {ReadingFetchType::daily, "2024-03-31 00:00:00", "Sat 2024-03-30 00:00:00 +01:00",
       "Mon 2024-04-01 00:00:00 +02:00", "Sun 2024-03-31 23:59:59 +02:00"},
      {ReadingFetchType::weekly, "2024-04-03 12:00:00", "Mon 2024-03-25 00:00:00 +01:00",
       "Mon 2024-04-08 00:00:00 +02:00", "Wed 2024-04-10 11:59:59 +02:00"},
      // The next week starts after now: the date stays.
      {ReadingFetchType::weekly, "2024-04-16 12:00:00", "Mon 2024-04-08 00:00:00 +02:00",
       "Tue 2024-04-16 12:00:00 +02:00", "Tue 2024-04-23 11:59:59 +02:00"},
      // 31 March less a month is 29 February, not 2 March; 30 April lies after now.
      {ReadingFetchType::monthly, "2024-03-31 10:00:00", "Thu 2024-02-29 10:00:00 +01:00",
       "Sun 2024-03-31 10:00:00 +02:00", "Tue 2024-04-30 09:59:59 +02:00"},
      {ReadingFetchType::monthly, "2024-01-31 10:00:00", "Sun 2023-12-31 10:00:00 +01:00",
       "Thu 2024-02-29 10:00:00 +01:00", "Thu 2024-02-29 09:59:59 +01:00"},
      {ReadingFetchType::halfYearly, "2024-01-15 00:00:00", "Mon 2024-01-15 00:00:00 +01:00",
       "Mon 2024-01-15 00:00:00 +01:00", "Wed 2024-02-14 23:59:59 +01:00"},
      {ReadingFetchType::yearly, "2024-01-15 00:00:00", "Mon 2024-01-15 00:00:00 +01:00",
       "Mon 2024-01-15 00:00:00 +01:00", now},
      {ReadingFetchType::custom, "2024-01-15 00:00:00", "Mon 2024-01-15 00:00:00 +01:00",
       "Mon 2024-01-15 00:00:00 +01:00", now},
      {ReadingFetchType::all, "2024-01-15 00:00:00", "Mon 2024-01-15 00:00:00 +01:00",
       "Mon 2024-01-15 00:00:00 +01:00", now},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + c.date);
    EXPECT_EQ(text(vantaline::previousPeriodStart(at(c.date), c.type)), c.previous);
    EXPECT_EQ(text(vantaline::nextPeriodStart(at(c.date), c.type)), c.next);
    EXPECT_EQ(text(vantaline::periodEndDate(at(c.date), c.type)), c.end);
  }

  // Two whole months and a part: three dates; none when the end comes first.
  auto months = vantaline::monthlyDates(at("2024-01-15 00:00:00"), at("2024-04-14 00:00:00"), 3600);
  std::vector<std::string> texts;
  for (Date date : months)
    texts.push_back(text(date));
  EXPECT_EQ(texts, (std::vector<std::string>{"Mon 2024-01-15 00:00:00 +01:00",
                                             "Thu 2024-02-15 00:00:00 +01:00",
                                             "Fri 2024-03-15 00:00:00 +01:00"}));
  EXPECT_TRUE(
      vantaline::monthlyDates(at("2024-04-14 00:00:00"), at("2024-01-15 00:00:00"), 3600).empty());
  auto starts = vantaline::monthStartDates(at("2024-01-01 00:00:00"), at("2024-03-01 00:00:00"));
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts.back(), at("2024-03-01 00:00:00"));
}

TEST_F(CalendarDatesTest, TomorrowStartsByTheShiftedDay) {
  struct Case {
    const char* zone;
    const char* now;
    const char* tomorrow;
  };
  const Case cases[] = {
      {"America/New_York", "2024-01-10 22:00:00", "Thu 2024-01-11 00:00:00 -05:00"},
      {"America/New_York", "2024-01-10 02:00:00", "Wed 2024-01-10 00:00:00 -05:00"},
      {"Asia/Tokyo", "2024-01-10 20:00:00", "Fri 2024-01-12 00:00:00 +09:00"},
      {"Asia/Tokyo", "2024-01-10 12:00:00", "Thu 2024-01-11 00:00:00 +09:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.now);
    use(c.zone, "en_US");
    setNow(at(c.now));
    EXPECT_EQ(text(Date(static_cast<double>(vantaline::startOfTomorrowMilliseconds()) / 1000)),
              c.tomorrow);
  }
}

// The bound of readings' local times: tomorrow's midnight of today's own date on the wall clock,
// whatever the hour and the side of GMT.
TEST_F(CalendarDatesTest, TheLocalStartOfTomorrowIsMidnightAfterTodayOnTheWallClock) {
  struct Case {
    const char* zone;
    const char* now;
    const char* tomorrow;  // the wall clock, read as if in GMT
  };
  const Case cases[] = {
      {"America/New_York", "2024-01-10 22:00:00", "2024-01-11 00:00:00"},
      {"America/New_York", "2024-01-10 02:00:00", "2024-01-11 00:00:00"},
      {"Asia/Tokyo", "2024-01-10 20:00:00", "2024-01-11 00:00:00"},
      {"Asia/Tokyo", "2024-01-10 12:00:00", "2024-01-11 00:00:00"},
      {"Europe/London", "2024-03-30 23:30:00", "2024-03-31 00:00:00"},
      {"America/New_York", "2024-12-31 23:59:00", "2025-01-01 00:00:00"},
  };
  platform::DateFormatter gmt;
  gmt.setLocale(platform::Locale("en_US_POSIX"));
  gmt.setTimeZone(*platform::TimeZone::create("GMT"));
  gmt.setDateFormat("yyyy-MM-dd HH:mm:ss");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.now);
    use(c.zone, "en_US");
    setNow(at(c.now));
    const int64_t bound = vantaline::startOfTomorrowLocalMilliseconds();
    EXPECT_EQ(gmt.string(Date(static_cast<double>(bound) / 1000)), c.tomorrow);
  }
}

}  // namespace
}  // namespace apptest
