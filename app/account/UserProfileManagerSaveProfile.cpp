// UserProfileManager: storing an edited copy of the signed-in user's profile.
#include "account/UserProfileManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/FeatureManager.h"

namespace vantaline {

namespace profilesaveprofile {

// Shifts the 26 ASCII capitals alone ('Q' is 81, 81 - 65 + 97 = 113, 'q'). Bytes above 0x7F pass
// through untouched, so UTF-8 text stays intact and the result does not depend on the locale.
std::string lowercasedAddress(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace profilesaveprofile

// A profile without an address is filed under the signed-in user's. The flag cleared here is what
// hasUnsyncedUserData later finds.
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
  // Reached after a committed write: on the two failures above, neither the feature listeners nor
  // the current address change.
  FeatureManager::shared().notifyUserProfileChanged(profile);
  setCurrentUserEmail(profilesaveprofile::lowercasedAddress(profile.emailAddress()));
  return profile;
}

}  // namespace vantaline
