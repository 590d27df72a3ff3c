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
  // A stamp naming no real day or time (month 13, day 0, hour 24, year 0) has no date: the
  // calendar would roll it over to a neighbouring day and file the reading there.
  auto date = timeStamp.date();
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
