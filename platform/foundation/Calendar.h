// Calendar: the Gregorian calendar in a time zone and locale. It splits dates into components and
// builds dates from them, and does calendar arithmetic: adding a month to 31 January gives the last
// day of February, adding a day across a daylight-saving change keeps the time of day, while hours,
// minutes and seconds add elapsed time.
// A wall time that occurs twice (the repeated hour when clocks go back) means its first occurrence,
// the earlier instant; a wall time skipped when clocks go forward is moved forward by the gap.
// A value: copies are cheap and every method may be called from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace platform {

class Calendar {
 public:
  enum class Component : uint32_t {
    era = 1u << 0,
    year = 1u << 1,
    month = 1u << 2,
    day = 1u << 3,
    hour = 1u << 4,
    minute = 1u << 5,
    second = 1u << 6,
    nanosecond = 1u << 7,
    weekday = 1u << 8,
    weekdayOrdinal = 1u << 9,
    weekOfMonth = 1u << 10,
    weekOfYear = 1u << 11,
    yearForWeekOfYear = 1u << 12,
    timeZone = 1u << 13,
  };
  class ComponentSet {
   public:
    constexpr ComponentSet(Component c) : bits_(static_cast<uint32_t>(c)) {}
    constexpr ComponentSet(std::initializer_list<Component> list) {
      for (Component c : list)
        bits_ |= static_cast<uint32_t>(c);
    }
    constexpr bool contains(Component c) const { return (bits_ & static_cast<uint32_t>(c)) != 0; }

   private:
    uint32_t bits_ = 0;
  };
  // Half-open, like the platform's ranges: days of February 2024 are [1, 30).
  struct Range {
    int lowerBound = 0;
    int upperBound = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  // The Gregorian calendar in the current time zone and locale.
  Calendar();
  Calendar(TimeZone timeZone, Locale locale);
  static Calendar current() { return Calendar(); }

  const TimeZone& timeZone() const { return timeZone_; }
  void setTimeZone(TimeZone timeZone);
  const Locale& locale() const { return locale_; }
  void setLocale(Locale locale);
  // 1 = Sunday; the locale's unless set.
  int firstWeekday() const;
  void setFirstWeekday(int weekday);
  int minimumDaysInFirstWeek() const;
  void setMinimumDaysInFirstWeek(int days);

  DateComponents dateComponents(ComponentSet components, Date date) const;
  // The difference from start to end in the given units, largest first (whole months, then the
  // remaining days, ...); negative when end is before start.
  DateComponents dateComponents(ComponentSet components, Date start, Date end) const;
  int component(Component component, Date date) const;

  // The date of the given fields in the components' time zone (the calendar's when unset). Fields
  // that are not set default to year 1, January, day 1, 00:00:00. Fields out of range roll over
  // (day 32 of January is 1 February). Nullopt when no date can be made.
  std::optional<Date> date(const DateComponents& components) const;
  // Adds each set field in turn, largest first. Nullopt when the result cannot be made.
  std::optional<Date> dateByAdding(const DateComponents& components, Date date) const;
  std::optional<Date> dateByAdding(Component component, int value, Date date) const;
  // The date's day at the given time of day.
  std::optional<Date> dateBySettingHour(int hour, int minute, int second, Date date) const;

  // The first moment of the date's day (local midnight, or the first existing time after it).
  Date startOfDay(Date date) const;
  bool isDate(Date date, Date inSameDayAs) const;
  // The range of a smaller unit inside a larger one around the date: day in month or year, month
  // in year, weekday in week, hour in day, minute in hour, second in minute; nullopt otherwise.
  std::optional<Range> range(Component smaller, Component larger, Date date) const;

  // Internal: the shared ICU calendar that copies of this value work on.
  struct Prototype;

 private:
  void rebuild();

  TimeZone timeZone_;
  Locale locale_;
  std::optional<int> firstWeekday_;
  std::optional<int> minimumDaysInFirstWeek_;
  std::shared_ptr<const Prototype> prototype_;
};

}  // namespace platform
