/*
 * Passes the migration's requests straight on to the shared vital-data and synchronisation
 * managers and to ProfileOperation, keeping no state between calls.
 */
#include "shell/AppMigrationServices.h"

#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

void AppMigrationServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                         const std::string& httpMethod) {
  VitalDataManager::shared().services()->syncVitalData(categories, httpMethod);
}

void AppMigrationServices::uploadProfile(
    std::function<void(platform::Dictionary&)> amend,
    bool consentFlag,
    std::function<void(const platform::Dictionary&)> completion) {
  // Both callables arrive by value and are moved on, so they must not be used after this line.
  ProfileOperation::uploadProfile(std::move(amend), consentFlag, std::move(completion));
}

void AppMigrationServices::syncProfile() {
  SynchronizationManager::shared().syncProfile();
}

}  // namespace vantaline
