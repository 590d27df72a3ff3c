// MedicationManager: the medication intake readings and user medications as the cloud
// synchronisation reaches them: the records waiting for upload and the marking of the ones the
// server named as synchronised (unless they changed since they were handed out).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "medication/UserMedication.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MedicationManager {
 public:
  static MedicationManager& shared();

  // Records waiting for upload, latest first (all when limit < 0).
  platform::Array medicationReadingsForUpload(int64_t limit);
  platform::Array userMedicationsForUpload(int64_t limit);
  // Marks the readings named by "readingId", the medications by "medicineId".
  void markReadingsSynced(const platform::Array& results);
  void markMedicationsSynced(const platform::Array& results);

  // The user's medications scheduled on the day of the date, in schedule order. The stored
  // medications carry no schedule yet, so no day has one: an empty list.
  std::optional<std::vector<UserMedication>> scheduledMedications(platform::Date day);
  // The intake entries (dictionaries with "medicineName", "status", "reminderTime" ...) of the
  // medication between the two bounds, milliseconds since 1970. Without a schedule there are
  // none.
  platform::Array dayIntakeEntries(int64_t from, int64_t to, const UserMedication& medication);
  // The medications active now (started, not ended, not deleted), by start date in the given
  // direction. The stored medications carry no schedule yet, so none is active: an empty list.
  std::vector<UserMedication> activeMedications(bool ascending);
  // The number of the medication's reminder times the paired watch delivers (switched on). The
  // stored medications carry no reminder times yet: 0.
  int64_t enabledReminderTimeCount(const UserMedication& medication);
};

}  // namespace vantaline
