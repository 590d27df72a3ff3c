/*
 * Selects the records of one kind that still await upload and marks them once results arrive,
 * leaving the database work to PendingSync. Each selection starts from the category's last sync
 * timestamp, read anew on every call.
 */
#include "data/KindSync.h"

#include "base/StartOfTomorrow.h"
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

// Shares its predicate with hasUnsynced(historic), so both judge the same records as pending.
platform::Array KindSync::forUpload(int64_t limit, bool historic) const {
  return PendingSync::forUpload(sync_, historicPending(historic), sortField_, limit);
}

// The selection only narrows the pending set, so this can be empty while hasUnsynced() is true.
platform::Array KindSync::forUpload(int64_t limit, const platform::db::Predicate& selection) const {
  return PendingSync::forUpload(sync_,
                                unsyncedRecordsPredicate(lastSyncTimestamp(category_)) && selection,
                                sortField_, limit);
}

bool KindSync::hasUnsynced(bool historic) const {
  return PendingSync::hasPending(sync_, historicPending(historic));
}

platform::db::Predicate KindSync::historicPending(bool historic) const {
  return historicUnsyncedRecordsPredicate(lastSyncTimestamp(category_),
                                          startOfTomorrowMilliseconds(), historic);
}

void KindSync::markSynced(const platform::Array& results) const {
  // A kind without a key field ignores the results.
  if (sync_.keyField.empty())
    return;
  PendingSync::markSynced(sync_, results);
}

}  // namespace vantaline
