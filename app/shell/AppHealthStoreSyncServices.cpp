/*
 * Hands the health screens' sync and blood pressure import requests to the shared synchronisation
 * manager, keeping no state of its own; the import's completion is moved along, so the manager
 * decides when it runs.
 */
#include "shell/AppHealthStoreSyncServices.h"

#include "sync/SynchronizationManager.h"

namespace vantaline {

void AppHealthStoreSyncServices::startHealthAppSync() {
  SynchronizationManager::shared().startHealthAppSync();
}

void AppHealthStoreSyncServices::importBloodPressureFromHealthApp(
    const std::vector<std::optional<std::string>>& bundleIdentifiers,
    std::function<void(bool stored)> completion) {
  SynchronizationManager::shared().importBloodPressureFromHealthApp(bundleIdentifiers,
                                                                    std::move(completion));
}

}  // namespace vantaline
