// UserProfileManager: saving an edited profile, and the upload that turns cloud storage on.
#include "account/UserProfileManager.h"
#include "legal/ConsentManager.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/FeatureManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "ui/LastSyncTimestamp.h"

namespace vantaline {

namespace profilecloudoptin {

std::string lowercasedAddress(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool answerSucceeded(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace profilecloudoptin

std::optional<UserProfile> UserProfileManager::saveUserProfile(UserProfile profile) {
  std::string email = profile.emailAddress();
  if (email.empty())
    email = currentUserEmail();
  profile.setEmailAddress(email);
  profile.setIsSynced(false);
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "Profile not saved: " + database.error().description());
    return std::nullopt;
  }
  auto written =
      (*database)->write([&] { (*database)->add(profile, platform::db::UpdatePolicy::all); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "Profile not saved: " + written.error().description());
    return std::nullopt;
  }
  FeatureManager::shared().notifyUserProfileChanged(profile);
  setCurrentUserEmail(profilecloudoptin::lowercasedAddress(profile.emailAddress()));
  return profile;
}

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
    ConsentManager::shared().updateConsents("cloudOpt", false, ProfileOperation::consentFlag());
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
