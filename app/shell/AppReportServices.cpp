#include "shell/AppReportServices.h"

#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationOperation.h"

namespace vantaline {

void AppReportServices::performCareTeamRequest(const CareTeamRequestType& request,
                                               ResponseCompletion completion) {
  CloudDataManager::performCareTeamRequest(request, std::move(completion));
}

void AppReportServices::performProfileRequest(const ProfileRequestType& request,
                                              ResponseCompletion completion) {
  CloudDataManager::performProfileRequest(request, std::move(completion));
}

std::string AppReportServices::errorMessageKey(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  const auto found = codes.find(code);
  return found == codes.end() ? std::string() : found->second;
}

std::optional<std::string> AppReportServices::localizedErrorMessage(
    const platform::Dictionary& response) {
  return vantaline::localizedErrorMessage(response);
}

void AppReportServices::uploadProfile(platform::Dictionary payload,
                                      std::function<void(const platform::Dictionary&)> completion) {
  ProfileOperation::uploadProfile(std::move(payload), ProfileOperation::consentFlag(),
                                  std::move(completion));
}

}  // namespace vantaline
