// MBRTStpVitalData: the pieces of the vital-data records that the standard-mode sessions hand to
// the application: measurement items {"measurement", "exponent", "unit"} (value = measurement x
// 10^exponent in the unit) and the record time as "yyyyMMddHHmmss" text, written with the
// Gregorian calendar in the phone's time zone and the locale "en_US_POSIX".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "stp/DateTimeAnalyzer.h"
#include "stp/ZKMStpSFloat.h"

namespace velmo {

class MBRTStpVitalData {
 public:
  // The measurement reported for a value whose mantissa is 0 (with exponent 0).
  static constexpr int64_t ZERO_MANTISSA_MEASUREMENT = -2147483648LL;

  // Units of the items.
  static constexpr int64_t UNIT_MMHG = 0x5010;
  static constexpr int64_t UNIT_KPA = 0x5003;
  static constexpr int64_t UNIT_PULSE = 0xF0A0;
  static constexpr int64_t UNIT_PERCENT = 0xF090;
  static constexpr int64_t UNIT_MG_DL = 0x6001;
  static constexpr int64_t UNIT_MMOL_L = 0x6011;

  static platform::Value item(int64_t measurement, int64_t exponent, int64_t unit);
  // The item of an SFLOAT value; a zero mantissa is reported as ZERO_MANTISSA_MEASUREMENT.
  static platform::Value sfloatItem(const ZKMStpSFloat& value, int64_t unit);
  // The date of a device time stamp (era AD, nanoseconds 0) in the phone's time zone, moved by
  // offsetMinutes; nullopt when no date can be made of the fields.
  static std::optional<platform::Date> dateOf(const DateTimeAnalyzer& timeStamp,
                                              int64_t offsetMinutes = 0);
  static std::string dateText(platform::Date date);
};

}  // namespace velmo
