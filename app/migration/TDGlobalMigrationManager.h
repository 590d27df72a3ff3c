// TDGlobalMigrationManager: the state of the migration from the older app kept in user defaults.
#pragma once

namespace vantaline {

class TDGlobalMigrationManager {
 public:
  // Removes "numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
  // "savedMigrationStatus" and "isFirstTimeLoginSetupDone".
  static void clearMigrationState();
};

}  // namespace vantaline
