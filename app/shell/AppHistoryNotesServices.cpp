/*
 * Saves edited blood pressure notes locally and starts the uploads and syncs that follow. Saving
 * and uploading are separate calls: updateBloodPressureNotes changes just the stored reading, and
 * the caller requests the upload afterwards.
 */
#include "shell/AppHistoryNotesServices.h"

#include "medication/ReminderViewModel.h"
#include "platform/db/Database.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace vantaline {

// The reading is identified by its start date. False covers a database that cannot be opened, a
// reading that is not found and an update that fails, without telling them apart.
bool AppHistoryNotesServices::updateBloodPressureNotes(int64_t startDate,
                                                       const std::string& notes) {
  auto database = platform::db::Database::open();
  if (!database)
    return false;
  auto reading = BloodPressure::findReading(startDate, true, **database);
  if (!reading)
    return false;
  auto modifier = BloodPressureSyncTimeModifierCase::make(*database);
  return BloodPressure::updateNotes(notes, *reading, modifier, **database).has_value();
}

void AppHistoryNotesServices::uploadBloodPressure(std::function<void()> completion) {
  CloudDataManager::uploadVitalData(
      VitalDataCategory::bloodPressure,
      [completion = std::move(completion)](const platform::Dictionary&) {
        // Observers are notified before the completion runs. Both happen whatever the response
        // says, so completion means that the attempt has ended, not that it succeeded.
        VitalDataManager::shared().postDataChangedNotifications({VitalDataCategory::bloodPressure});
        if (completion)
          completion();
      });
}

void AppHistoryNotesServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                            const std::string& httpMethod) {
  VitalDataManager::shared().services()->syncVitalData(categories, httpMethod);
}

void AppHistoryNotesServices::reminderSyncActionCancel(ReminderType type, bool savedAnyNewReading) {
  ReminderViewModel::postReminderSyncActionCancel(type, savedAnyNewReading);
}

void AppHistoryNotesServices::syncProfile() {
  SynchronizationManager::shared().syncProfile();
}

}  // namespace vantaline
