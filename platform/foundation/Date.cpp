#include "platform/foundation/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>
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

std::string Date::iso8601() const {
  int64_t ms = milliseconds();
  int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  int millis = static_cast<int>(ms - secs * 1000);
  time_t t = static_cast<time_t>(secs);
  struct tm tm {};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

}  // namespace platform
