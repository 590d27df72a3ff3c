#include "migration/TDGlobalMigrationManager.h"

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void TDGlobalMigrationManager::clearMigrationState() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
                          "savedMigrationStatus", "isFirstTimeLoginSetupDone"})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
}

}  // namespace vantaline
