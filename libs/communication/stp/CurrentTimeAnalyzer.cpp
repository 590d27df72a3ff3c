/*
 * Converts between the ten-byte clock value and a point in time, in both directions. Reading takes
 * the fields in wire order and lets the shared date conversion accept or reject them; writing
 * splits a date with a calendar and appends the bytes in that same order.
 */
#include "stp/CurrentTimeAnalyzer.h"

#include "platform/foundation/Calendar.h"
#include "stp/StpValueReader.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<CurrentTimeAnalyzer> CurrentTimeAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 10)
    return nullptr;
  StpValueReader reader(*value);
  // The ten bytes checked above cover these seven, so each dereference is valid. A byte above 127
  // reads as negative, for example 200 as -56, and is out of range either way.
  int16_t year = *reader.int16();
  int8_t month = *reader.int8();
  int8_t day = *reader.int8();
  int8_t hours = *reader.int8();
  int8_t minutes = *reader.int8();
  int8_t seconds = *reader.int8();
  auto date = ZKMStpUtilities::convertDateTimeToDate(year, month, day, hours, minutes, seconds);
  if (!date)
    return nullptr;
  auto result = std::make_shared<CurrentTimeAnalyzer>();
  result->mDate = *date;
  return result;
}

platform::Data CurrentTimeAnalyzer::getTimeData(platform::Date date) {
  using C = platform::Calendar::Component;
  platform::Calendar calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
  auto c = calendar.dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second, C::weekday}, date);
  int year = c.year.value_or(0);
  // The calendar counts weekdays from Sunday = 1; the value counts from Monday = 1.
  int weekday = c.weekday.value_or(1) - 1;
  // Sunday arrives as 1, is 0 after the subtraction and becomes 7; Monday arrives as 2 and stays
  // 1.
  if (weekday == 0)
    weekday = 7;
  platform::Data out;
  // The low byte goes first: 2024 gives 232, then 7, since 7 * 256 + 232 = 2024.
  out.append(static_cast<uint8_t>(year % 256));
  out.append(static_cast<uint8_t>(year / 256));
  out.append(static_cast<uint8_t>(c.month.value_or(0)));
  out.append(static_cast<uint8_t>(c.day.value_or(0)));
  out.append(static_cast<uint8_t>(c.hour.value_or(0)));
  out.append(static_cast<uint8_t>(c.minute.value_or(0)));
  out.append(static_cast<uint8_t>(c.second.value_or(0)));
  out.append(static_cast<uint8_t>(weekday));
  out.append(0);
  out.append(0);
  return out;
}

}  // namespace velmo
