// startOfTomorrowMilliseconds: local midnight at the start of the next day, in milliseconds since
// 1970 (rounded), the upper bound of the measurement times that repositories and lists hand out.
// The day is read from the current time moved forward by the current time zone's offset, so
// close to midnight it can be the next or the previous day; see the definition for the rule.
#pragma once

#include <cstdint>

namespace vantaline {

int64_t startOfTomorrowMilliseconds();

// Midnight after today's local date, on the local wall clock (the instant of that midnight moved
// forward by the zone's offset then; the day is not shifted as above), the bound that readings'
// local measurement times are compared with: the newest reading any screen shows or colours by is
// the newest one measured not after it, so a reading dated ahead by a device with a wrong clock is
// never taken as the latest.
int64_t startOfTomorrowLocalMilliseconds();

}  // namespace vantaline
