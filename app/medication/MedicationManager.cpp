#include "medication/MedicationManager.h"

#include "data/KindSync.h"

namespace vantaline {

namespace {

const KindSync& readingSync() {
  static const KindSync sync({"MedicationReading", "readingId", "readingId"},
                             VitalDataCategory::medicationReading, "updatedTimestamp");
  return sync;
}

const KindSync& medicationSync() {
  static const KindSync sync({"UserMedication", "id", "medicineId"},
                             VitalDataCategory::userMedication, "updatedTimestamp");
  return sync;
}

}  // namespace

MedicationManager& MedicationManager::shared() {
  static MedicationManager* manager = new MedicationManager;
  return *manager;
}

platform::Array MedicationManager::medicationReadingsForUpload(int64_t limit) {
  return readingSync().forUpload(limit);
}

platform::Array MedicationManager::userMedicationsForUpload(int64_t limit) {
  return medicationSync().forUpload(limit);
}

void MedicationManager::markReadingsSynced(const platform::Array& results) {
  readingSync().markSynced(results);
}

void MedicationManager::markMedicationsSynced(const platform::Array& results) {
  medicationSync().markSynced(results);
}

std::optional<std::vector<UserMedication>> MedicationManager::scheduledMedications(
    platform::Date /*day*/) {
  return std::vector<UserMedication>();
}

platform::Array MedicationManager::dayIntakeEntries(int64_t /*from*/,
                                                    int64_t /*to*/,
                                                    const UserMedication& /*medication*/) {
  return platform::Array();
}

std::vector<UserMedication> MedicationManager::activeMedications(bool /*ascending*/) {
  return {};
}

int64_t MedicationManager::enabledReminderTimeCount(const UserMedication& /*medication*/) {
  return 0;
}

}  // namespace vantaline
