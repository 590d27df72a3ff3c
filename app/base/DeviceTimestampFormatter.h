// deviceTimestampFormatter: the one formatter of dates in transferred device data:
// "yyyyMMddHHmmss", locale "en_US_POSIX", Gregorian calendar, in the phone's time zone as it is at
// each use (a change of zone while the app runs is followed, not frozen at the first use).
#pragma once

#include <memory>

#include "platform/foundation/DateFormatter.h"

namespace vantaline {

// The formatter for the current time zone. Hold the pointer while reading or writing: a later
// call after a zone change hands out a new formatter and leaves this one intact.
std::shared_ptr<const platform::DateFormatter> deviceTimestampFormatter();

}  // namespace vantaline
