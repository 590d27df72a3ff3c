#include "shell/AppMigrationServices.h"

#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

void AppMigrationServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                         const std::string& httpMethod) {
  VitalDataManager::shared().services()->syncVitalData(categories, httpMethod);
}

void AppMigrationServices::uploadProfile(
    const platform::Dictionary& body,
    bool consentFlag,
    std::function<void(const platform::Dictionary&)> completion) {
  CloudDataManager::performProfileRequest(ProfileRequestType::saveUser(body, consentFlag),
                                          std::move(completion), WebService::create());
}

void AppMigrationServices::syncProfile() {
  SynchronizationManager::shared().syncProfile();
}

}  // namespace vantaline
