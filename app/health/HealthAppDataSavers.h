// The savers that store readings read from the health store as the app's own records, marked as
// written to the store already (isHealthAppSynced) so that no export writes them back. Each saves
// a batch in one write transaction on the database it was made with and answers how many records
// it stored, or the transaction's error (logged and recorded with the crash reporter).
//
// - Blood oxygen and temperature: a record of the dictionary's fields, changed now and waiting for
//   upload (syncTimestamp 0); a stored reading of the same start that came from the store already
//   stays as it is, any other is replaced.
// - Weight: a record of the dictionary, entered by hand and waiting for upload, replaces a stored
//   reading of the same start; its change time becomes the dictionary's "modifiedDate" when that
//   is later than the stored reading's.
// - Blood pressure: records of the dictionaries, imported as history and waiting for upload; a
//   start already stored is passed over, and the sync-time rule keeps the readings of a user
//   without cloud storage out of the upload (syncTimestamp -1).
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BloodOxygenHealthAppDataSaver {
 public:
  explicit BloodOxygenHealthAppDataSaver(std::shared_ptr<platform::db::Database> database)
      : database_(std::move(database)) {}
  platform::Result<size_t> save(const std::vector<platform::Dictionary>& readings);

 private:
  std::shared_ptr<platform::db::Database> database_;
};

class TemperatureHealthAppDataSaver {
 public:
  explicit TemperatureHealthAppDataSaver(std::shared_ptr<platform::db::Database> database)
      : database_(std::move(database)) {}
  platform::Result<size_t> save(const std::vector<platform::Dictionary>& readings);

 private:
  std::shared_ptr<platform::db::Database> database_;
};

class WeightHealthAppDataSaver {
 public:
  explicit WeightHealthAppDataSaver(std::shared_ptr<platform::db::Database> database)
      : database_(std::move(database)) {}
  platform::Result<size_t> save(const std::vector<platform::Dictionary>& readings);

 private:
  std::shared_ptr<platform::db::Database> database_;
};

class BloodPressureHealthAppDataSaver {
 public:
  BloodPressureHealthAppDataSaver(std::shared_ptr<platform::db::Database> database,
                                  BloodPressureSyncTimeModifierCase modifier)
      : database_(std::move(database)), modifier_(std::move(modifier)) {}
  platform::Result<size_t> save(const std::vector<platform::Dictionary>& readings);

 private:
  std::shared_ptr<platform::db::Database> database_;
  BloodPressureSyncTimeModifierCase modifier_;
};

}  // namespace vantaline
