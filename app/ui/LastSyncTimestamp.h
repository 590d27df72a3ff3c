// lastSyncTimestamp: the saved last-synchronisation time of a data kind, in milliseconds since
// 1970, from the standard user defaults; 1 when the kind has no last-sync key, nothing is stored
// under it or the stored value is not an integer.
#pragma once

#include <cstdint>

#include "sync/LastSyncKey.h"
#include "sync/VitalDataCategory.h"

namespace vantaline {

int64_t lastSyncTimestamp(VitalDataCategory category);

}  // namespace vantaline
