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

}  // namespace vantaline
