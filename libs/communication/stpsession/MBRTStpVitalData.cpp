#include "stpsession/MBRTStpVitalData.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace velmo {

platform::Value MBRTStpVitalData::item(int64_t measurement, int64_t exponent, int64_t unit) {
  platform::Dictionary d;
  d.set("measurement", platform::Value(measurement));
  d.set("exponent", platform::Value(exponent));
  d.set("unit", platform::Value(unit));
  return platform::Value(std::move(d));
}

platform::Value MBRTStpVitalData::sfloatItem(const ZKMStpSFloat& value, int64_t unit) {
  if (value.mantissa == 0)
    return item(ZERO_MANTISSA_MEASUREMENT, 0, unit);
  return item(value.mantissa, value.exponent, unit);
}

std::optional<platform::Date> MBRTStpVitalData::dateOf(const DateTimeAnalyzer& timeStamp,
                                                       int64_t offsetMinutes) {
  platform::Calendar calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
  platform::DateComponents c;
  c.era = 1;
  c.year = timeStamp.year;
  c.month = timeStamp.month;
  c.day = timeStamp.day;
  c.hour = timeStamp.hours;
  c.minute = timeStamp.minutes;
  c.second = timeStamp.seconds;
  c.nanosecond = 0;
  auto date = calendar.date(c);
  if (!date)
    return std::nullopt;
  return date->addingTimeInterval(static_cast<double>(offsetMinutes) * 60.0);
}

std::string MBRTStpVitalData::dateText(platform::Date date) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("yyyyMMddHHmmss");
  return formatter.string(date);
}

}  // namespace velmo
