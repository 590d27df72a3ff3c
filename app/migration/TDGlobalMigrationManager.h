// TDGlobalMigrationManager: the state of the migration from the older app kept in user defaults.
#pragma once

#include <memory>

namespace platform::ui {
class NavigationController;
}

namespace vantaline {

class TDGlobalMigrationManager {
 public:
  // Removes "numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
  // "savedMigrationStatus" and "isFirstTimeLoginSetupDone".
  static void clearMigrationState();
  // The navigation controller of the app delegate window's root: the root itself when it is
  // one, else the selected tab of a root tab bar controller when that is one; none otherwise.
  static std::shared_ptr<platform::ui::NavigationController> currentNavigationController();
};

}  // namespace vantaline
