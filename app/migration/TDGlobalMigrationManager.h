// TDGlobalMigrationManager: the state of the migration from the older app kept in user defaults.
#pragma once

#include <string>

namespace vantaline {

class TDGlobalMigrationManager {
 public:
  // Removes "numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
  // "savedMigrationStatus" and "isFirstTimeLoginSetupDone".
  static void clearMigrationState();

  // --- The older app's migration callback (deep links) ---
  // Takes the callback address a migration link brings. The migration's steps that continue from
  // it are not part of this app yet: the address is logged without its query.
  static void handleMigrationCallback(const std::string& url);
};

}  // namespace vantaline
