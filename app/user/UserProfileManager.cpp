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
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

UserProfileManager& UserProfileManager::shared() {
  static UserProfileManager* instance = new UserProfileManager();
  return *instance;
}

namespace userprofilepicture {
constexpr const char* kUploadPendingKey = "profilePictureUploadPending";
}  // namespace userprofilepicture

void UserProfileManager::deleteProfilePicture() {
  (void)platform::files::remove(platform::Sandbox::documents() / "ProfilePic.png");
  (void)platform::files::remove(platform::Sandbox::documents() / "ProfilePicTemp.png");
  setProfilePictureUploadPending(false);
}

bool UserProfileManager::isProfilePictureUploadPending() {
  return platform::UserDefaults::standard()->boolForKey(userprofilepicture::kUploadPendingKey);
}

void UserProfileManager::setProfilePictureUploadPending(bool pending) {
  auto defaults = platform::UserDefaults::standard();
  if (pending)
    defaults->setBool(true, userprofilepicture::kUploadPendingKey);
  else
    defaults->removeObjectForKey(userprofilepicture::kUploadPendingKey);
  defaults->synchronize();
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

bool UserProfileManager::usesAlternateVideoLanguage() {
  return currentuser::isProfileCountryInLocaleList();
}

bool UserProfileManager::isArabicLanguage(const std::string& language) {
  return currentuser::isRightToLeftLanguage(language);
}

bool UserProfileManager::isProfileCountry(const std::string& countryCode) {
  return currentuser::isUserCountry(countryCode);
}

void UserProfileManager::updateLocale(const std::string& language) {
  currentuser::updateProfileLocale(language);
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
  // Both ends are calendar days, counted in GMT, which skips no midnight: the birthday is a day
  // whatever the clocks of the phone's zone did at its midnight, and today is the phone's local
  // day.
  const platform::TimeZone gmt = platform::TimeZone::gmt();
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(gmt);
  formatter.setDateFormat("yyyyMMdd");
  auto birth = formatter.date(profile->dateOfBirth());
  if (!birth)
    return std::nullopt;
  using Component = platform::Calendar::Component;
  platform::DateComponents today = platform::Calendar::current().dateComponents(
      {Component::year, Component::month, Component::day}, platform::Clock::now());
  const platform::Calendar days(gmt, platform::Locale("en_US_POSIX"));
  auto todayStart = days.date(today);
  if (!todayStart)
    return std::nullopt;
  auto years = days.dateComponents(Component::year, *birth, *todayStart).year;
  if (!years)
    return std::nullopt;
  return *years;
}

namespace profileregion {

// The selected region's blood-pressure section, or one built from an empty dictionary.
RegionBPConfiguration bloodPressureConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->bpConfiguration)
    return *settings->bpConfiguration;
  return RegionBPConfiguration(platform::Dictionary());
}

}  // namespace profileregion

void UserProfileManager::storePulsatingLogicSetting() {
  platform::UserDefaults::standard()->setBool(
      profileregion::bloodPressureConfiguration().bpPulsatingLogicEnabled, "pulsatingLogicEnabled");
}

void UserProfileManager::storeBPLogicSettings() {
  const RegionBPConfiguration configuration = profileregion::bloodPressureConfiguration();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(configuration.bpPulsatingLogicEnabled, "pulsatingLogicEnabled");
  defaults->setBool(configuration.bpAverageLogicEnabled, "averageBPLogicEnabled");
}

std::optional<std::string> UserProfileManager::regionCode(const std::string& countryCode) {
  auto countries = RegionSettingsManager::shared().sortedCountryList();
  if (!countries)
    return std::nullopt;
  for (const auto& country : *countries)
    if (country.countryCode == countryCode)
      return country.regionCode;
  return std::nullopt;
}

bool UserProfileManager::isCloudFeatureEnabled() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

}  // namespace vantaline
