// UserProfileManager: what the account settings ask of the signed-in user's profile: the stored
// state, the North American countries besides the two largest, and storing an edited profile.
#include <algorithm>
#include <cctype>

#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

std::optional<std::string> UserProfileManager::currentUserState() {
  auto profile = UserProfile::fetch(currentUserEmail());
  if (!profile || profile->state().empty())
    return std::nullopt;
  return profile->state();
}

bool UserProfileManager::isOtherNorthAmericaCountry(const std::optional<std::string>& countryCode) {
  if (!countryCode || countryCode->empty() || !isNorthAmericaCountry(countryCode))
    return false;
  std::string upper = *countryCode;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper != "US" && upper != "CA";
}

std::optional<UserProfile> UserProfileManager::saveUserProfile(const UserProfile& given) {
  UserProfile profile(given.detachedCopy());
  std::string email = profile.emailAddress();
  if (email.empty())
    email = currentUserEmail();
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "Profile not saved: " + database.error().description());
    return std::nullopt;
  }
  profile.setEmailAddress(email);
  profile.setIsSynced(false);
  // Stamped as every profile stored on the phone: the zone the user is in now and the time.
  profile.setUserTimeZone(currentOffsetText());
  profile.setUpdatedTimestamp(currentTimeMilliseconds());
  auto written =
      (*database)->write([&] { (*database)->add(profile, platform::db::UpdatePolicy::modified); });
  if (!written.has_value()) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "Profile not saved: " + written.error().description());
    return std::nullopt;
  }
  auto stored = UserProfile::fetch(email);
  if (!stored)
    return std::nullopt;
  FeatureManager::shared().notifyUserProfileChanged(*stored);
  std::string lowered = stored->emailAddress();
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  setCurrentUserEmail(lowered);
  return stored;
}

}  // namespace vantaline
