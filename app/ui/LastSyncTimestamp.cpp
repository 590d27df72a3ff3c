#include "ui/LastSyncTimestamp.h"

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

int64_t lastSyncTimestamp(VitalDataCategory category) {
  auto key = lastSyncKey(category);
  if (!key)
    return 1;
  platform::Value stored = platform::UserDefaults::standard()->objectForKey(*key);
  if (!stored.isInteger())
    return 1;
  return stored.longLongValue();
}

}  // namespace vantaline
