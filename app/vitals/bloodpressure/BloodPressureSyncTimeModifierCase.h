// BloodPressureSyncTimeModifierCase: the upload-marking rule every blood-pressure write applies.
// A reading stored for the first time while the user keeps no data in the cloud gets
// syncTimestamp -1 and so is never selected for upload; for a cloud user, or a reading already
// stored, syncTimestamp keeps its value.
// Only make() builds one: a rule without its repository would take every reading for a new one and
// keep it, a deletion or a note among them, from the upload.
#pragma once

#include <memory>

#include "platform/foundation/Error.h"
#include "vitals/bloodpressure/BloodPressureDBRepository.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BloodPressure;

class BloodPressureSyncTimeModifierCase {
 public:
  // The modifier on the default database of this thread (tomorrow bound now); the database's
  // error when it cannot be opened.
  static platform::Result<BloodPressureSyncTimeModifierCase> make();
  // The modifier on an open database.
  static BloodPressureSyncTimeModifierCase make(std::shared_ptr<platform::db::Database> database);
  // Whether the registered CloudUser feature says the user keeps data in the cloud.
  static bool cloudUserEnabled();

  // The rule above, applied to `reading` (before it is stored).
  void modifySyncTime(BloodPressure& reading) const;
  // True when the repository's database holds no reading with that startDate.
  bool isPrimaryKeyUnused(int64_t startDate) const;

 private:
  BloodPressureSyncTimeModifierCase() = default;

  // Whose database is asked whether a reading is stored already.
  std::shared_ptr<BloodPressureDBRepository> repo_;
  // The CloudUser feature's answer, as make() found it.
  bool isCloudUser_ = false;
};

}  // namespace vantaline
