// HealthAppManager: the start and the end of the exports.
#include "health/ActivityHealthAppManager.h"
#include "health/EKGHealthAppManager.h"
#include "health/HealthAppManager.h"
#include "health/VitalHealthAppManagers.h"
#include "health/WeightHealthAppManager.h"
#include "platform/health/HealthStore.h"

namespace vantaline {

// Does nothing on a device without health data. The EKG manager has a different entry point from
// the others, exportIfNeeded, so a change to syncToHealthApp does not reach it.
void HealthAppManager::startAllExports() {
  if (!platform::health::HealthStore::isHealthDataAvailable())
    return;
  WeightHealthAppManager::shared().syncToHealthApp();
  BPHealthAppManager::shared().syncToHealthApp();
  ActivityHealthAppManager::shared().syncToHealthApp();
  SleepHealthAppManager::shared().syncToHealthApp();
  EKGHealthAppManager::shared().exportIfNeeded();
  BloodOxygenHealthAppManager::shared().syncToHealthApp();
  TemperatureHealthAppManager::shared().syncToHealthApp();
}

// Makes no check for health data itself, unlike startAllExports. A manager added here also needs
// its stop call in invalidateObservers.
void HealthAppManager::startObservingAll() {
  WeightHealthAppManager::shared().startObserving();
  BPHealthAppManager::shared().startObserving();
  ActivityHealthAppManager::shared().startObserving();
  SleepHealthAppManager::shared().startObserving();
  EKGHealthAppManager::shared().startObservingRecords();
  BloodOxygenHealthAppManager::shared().startObserving();
  TemperatureHealthAppManager::shared().startObserving();
}

// Ends this manager's own observation and its observer queries first, then that of the managers
// started in startObservingAll. Activity is stopped through removeActivityUpdateObserver and not
// through stopObserving.
void HealthAppManager::invalidateObservers() {
  stopObservingChanges();
  stopObserverQueries();
  WeightHealthAppManager::shared().stopObserving();
  BPHealthAppManager::shared().stopObserving();
  SleepHealthAppManager::shared().stopObserving();
  EKGHealthAppManager::shared().stopObserving();
  BloodOxygenHealthAppManager::shared().stopObserving();
  TemperatureHealthAppManager::shared().stopObserving();
  ActivityHealthAppManager::shared().removeActivityUpdateObserver();
}

}  // namespace vantaline
