/*
 * Copies the seven bytes into fields without judging them; whether they name a real date is
 * decided only when date() is called.
 */
#include "stp/DateTimeAnalyzer.h"

#include "stp/StpValueReader.h"
#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<DateTimeAnalyzer> DateTimeAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() != 7)
    return nullptr;
  // The reads take 2 + 5 = 7 bytes, exactly the length checked above, so none can fail.
  StpValueReader reader(*value);
  auto result = std::make_shared<DateTimeAnalyzer>();
  result->year = *reader.uint16();
  result->month = *reader.uint8();
  result->day = *reader.uint8();
  result->hours = *reader.uint8();
  result->minutes = *reader.uint8();
  result->seconds = *reader.uint8();
  return result;
}

std::optional<platform::Date> DateTimeAnalyzer::date() const {
  // A record with month 0 is therefore valid to hold but has no date.
  return ZKMStpUtilities::convertDateTimeToDate(year, month, day, hours, minutes, seconds);
}

}  // namespace velmo
