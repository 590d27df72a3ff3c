// HealthAppManager: the start of the exports.
#include "health/ActivityHealthAppManager.h"
#include "health/HealthAppManager.h"
#include "health/WeightHealthAppManager.h"
#include "platform/health/HealthStore.h"

namespace vantaline {

void HealthAppManager::startAllExports() {
  if (!platform::health::HealthStore::isHealthDataAvailable())
    return;
  WeightHealthAppManager::shared().syncToHealthApp();
  ActivityHealthAppManager::shared().syncToHealthApp();
}

void HealthAppManager::invalidateObservers() {
  stopObservingChanges();
  ActivityHealthAppManager::shared().removeActivityUpdateObserver();
}

}  // namespace vantaline
