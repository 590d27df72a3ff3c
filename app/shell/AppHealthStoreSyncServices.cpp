#include "shell/AppHealthStoreSyncServices.h"

#include "sync/SynchronizationManager.h"

namespace vantaline {

void AppHealthStoreSyncServices::startHealthAppSync() {
  SynchronizationManager::shared().startHealthAppSync();
}

}  // namespace vantaline
