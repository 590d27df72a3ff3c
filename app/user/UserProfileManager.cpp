#include "user/UserProfileManager.h"

#include <algorithm>
#include <cctype>

#include "base/CurrentUserEmail.h"
#include "base/Milliseconds.h"
#include "data/CurrentUser.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

UserProfileManager& UserProfileManager::shared() {
  static UserProfileManager* instance = new UserProfileManager();
  return *instance;
}

void UserProfileManager::deleteProfilePicture() {
  (void)platform::files::remove(platform::Sandbox::documents() / "ProfilePic.png");
}

std::string UserProfileManager::currentUserEmail() {
  return storedUserEmail();
}

void UserProfileManager::setCurrentUserEmail(const std::string& email) {
  storeUserEmail(email);
}

bool UserProfileManager::isEMEACountry(const std::optional<std::string>& countryCode) {
  return RegionSettingsManager::shared().isEMEACountry(countryCode);
}

bool UserProfileManager::isProfileCountryInLocaleList() {
  return currentuser::isProfileCountryInLocaleList();
}

bool UserProfileManager::isRightToLeftLanguage(const std::string& language) {
  return currentuser::isRightToLeftLanguage(language);
}

bool UserProfileManager::isUserCountry(const std::string& countryCode) {
  return currentuser::isUserCountry(countryCode);
}

std::string UserProfileManager::latestPolicyVersion() {
  return currentuser::latestPolicyVersion();
}

void UserProfileManager::updateLocale(const std::string& language) {
  currentuser::updateProfileLocale(language);
}

platform::Result<UserAppSettings> UserProfileManager::saveUserAppSettings(
    UserAppSettings settings) {
  std::string email = settings.emailAddress();
  if (email.empty())
    email = currentUserEmail();
  settings.setEmailAddress(email);
  settings.setUpdatedTimestamp(currentTimeMilliseconds());
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "App settings not saved: " + database.error().description());
    return tl::unexpected(database.error());
  }
  auto written =
      (*database)->write([&] { (*database)->add(settings, platform::db::UpdatePolicy::modified); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                         "App settings not saved: " + written.error().description());
    return tl::unexpected(written.error());
  }
  return settings;
}

}  // namespace vantaline

namespace vantaline {

bool UserProfileManager::isFullOfflineUser() {
  if (!isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    return false;
  auto profile = currentuser::currentUserProfile();
  return profile && profile->isFullOffline();
}

bool UserProfileManager::isNorthAmericaCountry(const std::optional<std::string>& countryCode) {
  if (!countryCode)
    return false;
  auto country = RegionSettingsManager::shared().countryWithCode(*countryCode);
  return country && country->regionCode == "NA";
}

std::optional<int64_t> UserProfileManager::userAge() {
  auto profile = currentuser::currentUserProfile();
  if (!profile || profile->dateOfBirth().empty())
    return std::nullopt;
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("yyyyMMdd");
  auto birth = formatter.date(profile->dateOfBirth());
  if (!birth)
    return std::nullopt;
  auto years =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::year, *birth, platform::Clock::now())
          .year;
  if (!years)
    return std::nullopt;
  return *years;
}

bool UserProfileManager::isPolicyAcceptanceRequired() {
  auto profile = currentuser::currentUserProfile();
  if (!profile)
    return true;
  if (!profile->oneTrustUser())
    return true;
  auto accepted = FeatureManager::shared().feature<PolicyAccepted>();
  return accepted && accepted->isEnabled();
}

void UserProfileManager::resetPulsatingLogicToRegion() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const bool enabled =
      settings && settings->bpConfiguration && settings->bpConfiguration->bpPulsatingLogicEnabled;
  platform::UserDefaults::standard()->setBool(enabled, "pulsatingLogicEnabled");
}

}  // namespace vantaline
