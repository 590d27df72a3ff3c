/*
 * Hands the diary's sync requests to the shared managers and keeps nothing itself.
 */
#include "shell/AppMyDiaryServices.h"

#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

void AppMyDiaryServices::syncVitalData(const std::vector<VitalDataCategory>& categories,
                                       const std::string& httpMethod) {
  VitalDataManager::shared().services()->syncVitalData(categories, httpMethod);
}

void AppMyDiaryServices::syncSymptoms(const std::string& httpMethod) {
  // Only the exact text "GET" selects the get method. Any other string, such as "get" or "PUT", is
  // sent as a post.
  SynchronizationManager::shared().syncSymptoms(httpMethod == "GET" ? HTTPMethod::get
                                                                    : HTTPMethod::post);
}

void AppMyDiaryServices::syncProfile() {
  SynchronizationManager::shared().syncProfile();
}

}  // namespace vantaline
