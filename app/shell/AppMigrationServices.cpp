#include "shell/AppMigrationServices.h"

#include "sync/VitalDataManager.h"

namespace vantaline {

void AppMigrationServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                         const std::string& httpMethod) {
  VitalDataManager::shared().services()->syncVitalData(categories, httpMethod);
}

}  // namespace vantaline
