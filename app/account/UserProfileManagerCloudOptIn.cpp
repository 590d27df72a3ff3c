// UserProfileManager: the profile upload that turns cloud storage on.
#include "legal/ConsentManager.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profilecloudoptin {

bool answerSucceeded(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace profilecloudoptin

void UserProfileManager::uploadProfile(
    std::function<void(const platform::Dictionary&)> completion) {
  auto body = buildProfileSyncPayload();
  if (!body) {
    if (completion)
      completion(platform::Dictionary{{"success", false}});
    return;
  }
  body->set("cloudOpt", platform::Value(true));
  CloudDataManager::performProfileRequest(
      ProfileRequestType::saveUser(std::move(*body), ProfileOperation::consentFlag()),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        CloudDataManager::handleProfileUploadResponse(
            answer, [completion](const platform::Dictionary& handled) {
              confirmCloudOptIn(handled, completion);
            });
      },
      WebService::create());
}

void UserProfileManager::confirmCloudOptIn(
    const platform::Dictionary& response,
    std::function<void(const platform::Dictionary&)> completion) {
  if (profilecloudoptin::answerSucceeded(response)) {
    setLastSyncTimesToNow();
    ConsentManager::shared().updateConsents("cloudOptOut", false, ProfileOperation::consentFlag(),
                                            [] {});
    if (auto profile = UserProfile::fetch(currentUserEmail())) {
      UserProfile copy(profile->detachedCopy());
      copy.setCloudOpt(true);
      saveUserProfile(std::move(copy));
      SynchronizationManager::shared().uploadPendingChanges();
      SynchronizationManager::shared().startFullSync();
    }
  }
  if (completion)
    completion(response);
}

}  // namespace vantaline
