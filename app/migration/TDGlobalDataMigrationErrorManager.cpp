#include "migration/TDGlobalDataMigrationErrorManager.h"

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

TDGlobalDataMigrationErrorManager& TDGlobalDataMigrationErrorManager::shared() {
  static TDGlobalDataMigrationErrorManager* instance = new TDGlobalDataMigrationErrorManager();
  return *instance;
}

void TDGlobalDataMigrationErrorManager::clearCopyProgress() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key :
       {"tdGlobalCurrentCopyingVital", "tdGlobalNumberOfRecordsSavedForCurrentVital",
        "tdGlobalTotalNumberOfVitalDataSaved"})
    defaults->removeObjectForKey(key);
}

}  // namespace vantaline
