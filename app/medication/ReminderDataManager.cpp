#include "medication/ReminderDataManager.h"

#include "data/KindSync.h"

namespace vantaline {

namespace {

const KindSync& reminderSync() {
  static const KindSync sync({"Reminder", "id", "id"}, VitalDataCategory::reminder,
                             "updatedTimestamp");
  return sync;
}

}  // namespace

platform::Array ReminderDataManager::remindersForUpload(int64_t limit) {
  return reminderSync().forUpload(limit);
}

void ReminderDataManager::markSynced(const platform::Array& results) {
  reminderSync().markSynced(results);
}

}  // namespace vantaline
