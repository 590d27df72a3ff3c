#include "data/KindSync.h"

#include "data/RepositoryPredicates.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {

platform::Array KindSync::forUpload(int64_t limit) const {
  return PendingSync::forUpload(sync_, unsyncedRecordsPredicate(lastSyncTimestamp(category_)),
                                sortField_, limit);
}

bool KindSync::hasUnsynced() const {
  return PendingSync::hasPending(sync_, unsyncedRecordsPredicate(lastSyncTimestamp(category_)));
}

void KindSync::markSynced(const platform::Array& results) const {
  if (sync_.keyField.empty())
    return;
  PendingSync::markSynced(sync_, results);
}

}  // namespace vantaline
