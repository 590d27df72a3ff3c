#include "migration/TDGlobalMigrationManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"

namespace vantaline {

void TDGlobalMigrationManager::clearMigrationState() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
                          "savedMigrationStatus", "isFirstTimeLoginSetupDone"})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
}

std::shared_ptr<platform::ui::NavigationController>
TDGlobalMigrationManager::currentNavigationController() {
  auto appDelegate =
      std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
  auto window = appDelegate ? appDelegate->window() : nullptr;
  auto root = window ? window->rootViewController() : nullptr;
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root))
    return navigation;
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root))
    return std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
  return nullptr;
}

}  // namespace vantaline
