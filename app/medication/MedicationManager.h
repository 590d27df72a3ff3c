// MedicationManager: the medication intake readings and user medications as the cloud
// synchronisation reaches them: the records waiting for upload and the marking of the ones the
// server named as synchronised (unless they changed since they were handed out).
#pragma once

#include <cstdint>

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
};

}  // namespace vantaline
