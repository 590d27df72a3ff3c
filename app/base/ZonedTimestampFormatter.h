// zonedTimestampFormatter: the one formatter of dates written with their offset,
// "yyyy-MM-dd HH:mm:ss Z" (such as "2023-11-15 05:00:00 +0900"), locale "en_US_POSIX", Gregorian
// calendar; the time zone is the one the text names. Made once; may be used from any thread.
#pragma once

#include <memory>

#include "platform/foundation/DateFormatter.h"

namespace vantaline {

std::shared_ptr<const platform::DateFormatter> zonedTimestampFormatter();

}  // namespace vantaline
