// HealthAppManager: the health store and the start of the exports.
#include <mutex>

#include "health/HealthAppManager.h"
#include "health/WeightHealthAppManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"

namespace vantaline {

std::shared_ptr<platform::health::HealthStore> HealthAppManager::healthKitStore() {
  if (!platform::health::HealthStore::isHealthDataAvailable())
    return nullptr;
  static std::mutex storeMutex;
  std::lock_guard lock(storeMutex);
  if (!healthKitStore_)
    healthKitStore_ = platform::health::HealthStore::create();
  return healthKitStore_;
}

bool HealthAppManager::isAuthorised() {
  return platform::UserDefaults::standard()->boolForKey("authorised");
}

void HealthAppManager::recordAuthorisationStatuses() {
  using platform::health::AuthorizationStatus;
  using platform::health::QuantityTypeIdentifier;
  auto defaults = platform::UserDefaults::standard();
  auto store = healthKitStore();
  for (QuantityTypeIdentifier type :
       {QuantityTypeIdentifier::bodyMass, QuantityTypeIdentifier::bodyMassIndex,
        QuantityTypeIdentifier::bodyFatPercentage}) {
    // A switch the user never turned on stays as it is.
    if (!defaults->boolForKey("authorised") || !store)
      return;
    if (store->authorizationStatus(type) != AuthorizationStatus::notDetermined) {
      defaults->setBool(true, "authorised");
      return;
    }
  }
}

void HealthAppManager::startAllExports() {
  if (!platform::health::HealthStore::isHealthDataAvailable())
    return;
  WeightHealthAppManager::shared().syncToHealthApp();
}

}  // namespace vantaline
