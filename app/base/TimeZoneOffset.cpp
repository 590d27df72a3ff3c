#include "base/TimeZoneOffset.h"

#include <cmath>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

std::optional<int64_t> timeZoneOffset(int64_t timestamp) {
  const platform::Date moment(static_cast<double>(timestamp / 1000));
  const platform::Date now = platform::Date::now();
  const int64_t offset = platform::TimeZone::current().secondsFromGMT(now);
  const double present = platform::TimeZone::current().daylightSavingTimeOffset(now);
  const double then = platform::TimeZone::current().daylightSavingTimeOffset(moment);
  if (then == present)
    return std::nullopt;
  return offset - static_cast<int64_t>(std::llround(present - then));
}

}  // namespace vantaline
