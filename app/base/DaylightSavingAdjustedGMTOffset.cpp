#include "base/DaylightSavingAdjustedGMTOffset.h"

#include <cmath>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {

std::optional<int64_t> daylightSavingAdjustedGMTOffset(int64_t milliseconds) {
  const platform::TimeZone zone = platform::TimeZone::current();
  const platform::Date moment(static_cast<double>(milliseconds / 1000));
  const platform::Date now = platform::Date::now();
  const double then = zone.daylightSavingTimeOffset(moment);
  const double present = zone.daylightSavingTimeOffset(now);
  if (then == present)
    return std::nullopt;
  return static_cast<int64_t>(zone.secondsFromGMT(now)) -
         static_cast<int64_t>(std::llround(present - then));
}

}  // namespace vantaline
