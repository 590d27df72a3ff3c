// UserProfileManager: the profile upload that turns cloud storage on.
#include "legal/ConsentManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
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
  ProfileOperation::uploadProfile(
      [](platform::Dictionary& body) { body.set("cloudOpt", platform::Value(true)); },
      ProfileOperation::consentFlag(),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        confirmCloudOptIn(answer, completion);
      });
}

void UserProfileManager::confirmCloudOptIn(
    const platform::Dictionary& response,
    std::function<void(const platform::Dictionary&)> completion) {
  if (profilecloudoptin::answerSucceeded(response)) {
    // The upload times stay where the last upload left them: what was taken while the account
    // kept its readings on the phone only still waits and goes up with the uploads started here.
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
