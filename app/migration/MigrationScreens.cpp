/*
 * Enters the migration screens and the cells of the history choice in the shared class registry.
 * The strings must match the storyboard identifiers and nib names, so renaming a class means
 * changing its string and those too.
 */
#include "migration/MigrationScreens.h"

#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerMigrationScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<TDMigratedPrivacyViewController>("TDMigratedPrivacyViewController");
  registry.registerClass<TDMigratedOnboardingViewController>("TDMigratedOnboardingViewController");
  registry.registerClass<HistoryDataMigrateViewController>("HistoryDataMigrateViewController");
  registry.registerClass<HistoryDataMigrateTitleTableViewCell>(
      "HistoryDataMigrateTitleTableViewCell");
  registry.registerClass<HistoryDataMigrateSelectionTableViewCell>(
      "HistoryDataMigrateSelectionTableViewCell");
}

}  // namespace vantaline
