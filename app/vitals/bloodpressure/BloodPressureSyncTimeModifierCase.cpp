/*
 * Decides whether a reading about to be stored is marked as not for upload. make() opens or takes
 * a database, wraps it in a repository and reads the CloudUser feature once; modifySyncTime then
 * combines that kept answer with a key lookup, so it must run before the write.
 */
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

#include "data/RealmProvider.h"
#include "platform/db/Database.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

platform::Result<BloodPressureSyncTimeModifierCase> BloodPressureSyncTimeModifierCase::make() {
  auto database = platform::db::Database::open();
  if (!database)
    return platform::fail(database.error());
  return make(std::move(*database));
}

BloodPressureSyncTimeModifierCase BloodPressureSyncTimeModifierCase::make(
    std::shared_ptr<platform::db::Database> database) {
  BloodPressureSyncTimeModifierCase modifier;
  modifier.repo_ = std::make_shared<BloodPressureDBRepository>(
      std::make_shared<RealmProvider>(std::move(database)));
  modifier.isCloudUser_ = cloudUserEnabled();
  return modifier;
}

bool BloodPressureSyncTimeModifierCase::cloudUserEnabled() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

bool BloodPressureSyncTimeModifierCase::isPrimaryKeyUnused(int64_t startDate) const {
  // With no database to ask, the key counts as unused.
  if (!repo_ || !repo_->provider || !repo_->provider->database())
    return true;
  return !repo_->provider->database()->object<BloodPressure>(platform::Value(startDate));
}

void BloodPressureSyncTimeModifierCase::modifySyncTime(BloodPressure& reading) const {
  // A mark of -1 fails the upload selections' test syncTimestamp >= 0, even though an
  // updatedTimestamp of 5000 is greater than -1.
  if (!isCloudUser_ && isPrimaryKeyUnused(reading.startDate()))
    reading.setSyncTimestamp(-1);
}

}  // namespace vantaline
