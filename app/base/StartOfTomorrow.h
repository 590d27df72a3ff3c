// startOfTomorrowMilliseconds: local midnight at the start of the next day, in milliseconds since
// 1970 (rounded), the upper bound of the measurement times that repositories and lists hand out.
// The day is read from the current time moved forward by the current time zone's offset, so
// close to midnight it can be the next or the previous day; see the definition for the rule.
#pragma once

#include <cstdint>

namespace vantaline {

int64_t startOfTomorrowMilliseconds();

}  // namespace vantaline
