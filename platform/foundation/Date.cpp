#include "platform/foundation/Date.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Numeric.h"

namespace platform {

Date Date::now() {
  return Clock::now();
}

int64_t Date::milliseconds() const {
  double ms = std::floor(timeIntervalSince1970 * 1000.0);
  return saturatingInt64(ms);
}

namespace {

// The proleptic Gregorian civil date of a day counted from 1970-01-01 (days before it negative).
struct CivilDay {
  int64_t year;
  int month;  // 1-12
  int day;    // 1-31
};
CivilDay civilFromDays(int64_t days) {
  days += 719468;  // from 0000-03-01, so that a leap day ends its 400-year era's years
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int64_t floorDivide(int64_t a, int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

// Plain arithmetic in UTC on the proleptic Gregorian calendar: no call into the C library's time
// functions, which share the host's time-zone state with every other thread.
std::string Date::iso8601() const {
  const int64_t ms = milliseconds();
  const int64_t secs = floorDivide(ms, 1000);
  const int millis = static_cast<int>(ms - secs * 1000);
  const int64_t days = floorDivide(secs, 86400);
  const int64_t secondOfDay = secs - days * 86400;
  const CivilDay civil = civilFromDays(days);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ",
                static_cast<long long>(civil.year), civil.month, civil.day,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60), millis);
  return buf;
}

}  // namespace platform
