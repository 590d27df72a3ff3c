// lastSyncTimestamp: the saved last-synchronisation time of a data kind, in milliseconds since
// 1970, from the standard user defaults; 1 when the kind has no last-sync key, nothing is stored
// under it or the stored value is not a number that converts exactly to a 64-bit integer.
// setLastSyncTimesToNow: stores the current time, in milliseconds rounded half away from zero,
// under the last-sync key of every kind that has one.
#pragma once

#include <cstdint>

#include "base/LastSyncKey.h"
#include "base/VitalDataCategory.h"

namespace vantaline {

int64_t lastSyncTimestamp(VitalDataCategory category);
void setLastSyncTimesToNow();

}  // namespace vantaline
