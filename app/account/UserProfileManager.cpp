/*
 * Answers questions about the signed-in user by combining the address kept in the user defaults,
 * the profile stored under that address and the region manager's country list. The profile is
 * fetched afresh for each question, so an answer follows the latest stored state, and a missing
 * profile leads to a fixed fallback instead of an error. The writers change the stored locale, the
 * app settings and a few user defaults.
 */
#include "account/UserProfileManager.h"

#include <algorithm>
#include <cctype>

#include "account/UserProfile.h"
#include "data/Milliseconds.h"
#include "legal/PolicyAccepted.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace profilemanager {

// Works byte by byte; the unsigned char parameter keeps bytes above 127 from reaching std::tolower
// as negative numbers.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Opens the database and looks the record up at every call, so a caller with several questions
// should keep the result.
std::optional<UserProfile> currentProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

// "v2" before "v10": runs of digits compare by their number.
bool versionBefore(const std::string& a, const std::string& b) {
  // The two positions advance separately, because runs of digits that are equal as numbers can
  // differ in length, as in "v02" and "v2".
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
    const bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
    if (digitA && digitB) {
      size_t endA = i, endB = j;
      while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])))
        ++endA;
      while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])))
        ++endB;
      std::string numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
      // Leading zeros go before the lengths are compared. A run of zeros only has no other digit
      // to find, so std::min limits the erase to the whole run and leaves an empty string, the
      // smallest number.
      numberA.erase(0, std::min(numberA.find_first_not_of('0'), numberA.size()));
      numberB.erase(0, std::min(numberB.find_first_not_of('0'), numberB.size()));
      // Without leading zeros the longer run is the larger number, and runs of equal length
      // compare correctly as text. No conversion to an integer takes place, so a very long run
      // cannot overflow. For "v2" and "v10" the lengths are 1 and 2, so "v2" comes first.
      if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
      if (numberA != numberB)
        return numberA < numberB;
      i = endA;
      j = endB;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One text has run out with no difference found; the one with less left comes first, so "v1" is
  // before "v1.1". Equal rests give false, as std::max_element needs from a strict ordering.
  return a.size() - i < b.size() - j;
}

}  // namespace profilemanager

UserProfileManager& UserProfileManager::shared() {
  // Allocated once and never deleted, so the object stays usable while other static objects are
  // destroyed at exit.
  static UserProfileManager* instance = new UserProfileManager();
  return *instance;
}

void UserProfileManager::deleteProfilePicture() {
  (void)platform::files::remove(platform::Sandbox::documents() / "ProfilePic.png");
}

// Undoes the Base64 that setCurrentUserEmail() applies; the two must keep the same key and
// encoding. An empty answer stands for "nobody signed in" as well as for text that does not
// decode.
std::string UserProfileManager::currentUserEmail() {
  auto stored = platform::UserDefaults::standard()->stringForKey("emailAddress");
  if (!stored)
    return "";
  auto decoded = platform::Base64::decode(*stored);
  if (!decoded)
    return "";
  return std::string(decoded->begin(), decoded->end());
}

void UserProfileManager::setCurrentUserEmail(const std::string& email) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Base64::encode(std::string_view(email))),
                      "emailAddress");
  defaults->synchronize();
}

bool UserProfileManager::isEMEACountry(const std::optional<std::string>& countryCode) {
  if (!countryCode)
    return false;
  // The region comes from the region manager's entry for the code, so a code it does not know
  // counts as outside the region.
  auto country = RegionSettingsManager::shared().countryWithCode(*countryCode);
  return country && (country->regionCode == "EU" || country->regionCode == "ME" ||
                     country->regionCode == "AF");
}

bool UserProfileManager::isProfileCountryInLocaleList() {
  auto profile = profilemanager::currentProfile();
  if (!profile)
    return false;
  auto country = profile->country();
  if (!country || country->empty())
    return false;
  // The listed codes are in capitals, so the stored code is raised to match whatever its case.
  std::string upper = *country;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* listed : {"TR", "SA", "GE", "AE", "KZ", "UA"})
    if (upper == listed)
      return true;
  return false;
}

bool UserProfileManager::isRightToLeftLanguage(const std::string& language) {
  return language == "ar";
}

bool UserProfileManager::isUserCountry(const std::string& countryCode) {
  auto profile = profilemanager::currentProfile();
  if (!profile)
    return false;
  auto country = profile->country();
  if (!country || country->empty())
    return false;
  return profilemanager::lowerCased(*country) == profilemanager::lowerCased(countryCode);
}

// "v1" is the floor: it is the answer without a profile and for a profile that lists no version.
std::string UserProfileManager::latestPolicyVersion() {
  auto profile = profilemanager::currentProfile();
  if (!profile)
    return "v1";
  auto versions = profile->policyVersions();
  if (versions.empty())
    return "v1";
  // The stored order is not relied on. With "v2", "v10" and "v9" the answer is "v10", where plain
  // text order would pick "v9".
  return *std::max_element(versions.begin(), versions.end(), profilemanager::versionBefore);
}

void UserProfileManager::updateLocale(const std::string& language) {
  auto profile = profilemanager::currentProfile();
  // An unchanged locale returns before the database is opened for writing.
  if (!profile || profile->locale() == language)
    return;
  auto database = platform::db::Database::open();
  if (!database)
    return;
  // The change is made on a detached copy, which the write transaction then adds back under the
  // same primary key, updating the existing record.
  UserProfile copy(profile->detachedCopy());
  copy.setLocale(language);
  (void)(*database)->write([&] { (*database)->add(copy, platform::db::UpdatePolicy::modified); });
}

// Takes the record by value, so the caller's own object keeps its old address and time; the
// stamped one is the return value.
platform::Result<UserAppSettings> UserProfileManager::saveUserAppSettings(
    UserAppSettings settings) {
  std::string email = settings.emailAddress();
  // A record that names its own address keeps it; the signed-in user's is only the fallback.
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
  // Opening and writing can fail separately, so each result is tested, logged and returned as the
  // error.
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
  // The region test comes first, so for a selected country outside the three regions the profile
  // is not looked up at all.
  if (!isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    return false;
  auto profile = profilemanager::currentProfile();
  return profile && profile->isFullOffline();
}

bool UserProfileManager::isNorthAmericaCountry(const std::optional<std::string>& countryCode) {
  if (!countryCode)
    return false;
  auto country = RegionSettingsManager::shared().countryWithCode(*countryCode);
  return country && country->regionCode == "NA";
}

std::optional<int64_t> UserProfileManager::userAge() {
  auto profile = profilemanager::currentProfile();
  // An empty date of birth means it was not given, so no age is worked out.
  if (!profile || profile->dateOfBirth().empty())
    return std::nullopt;
  platform::DateFormatter formatter;
  // The fixed POSIX locale keeps the phone's own language and calendar settings from changing how
  // the digits are read.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("yyyyMMdd");
  auto birth = formatter.date(profile->dateOfBirth());
  if (!birth)
    return std::nullopt;
  // Asking for the year component alone gives completed years: someone born 40 years ago next
  // month is still 39.
  auto years =
      platform::Calendar::current()
          .dateComponents(platform::Calendar::Component::year, *birth, platform::Clock::now())
          .year;
  if (!years)
    return std::nullopt;
  return *years;
}

bool UserProfileManager::isPolicyAcceptanceRequired() {
  auto profile = profilemanager::currentProfile();
  if (!profile)
    return true;
  if (!profile->oneTrustUser())
    return true;
  // Reached only for a profile flagged as oneTrustUser; a missing feature object gives false.
  auto accepted = FeatureManager::shared().feature<PolicyAccepted>();
  return accepted && accepted->isEnabled();
}

void UserProfileManager::resetPulsatingLogicToRegion() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Each pointer is tested before the next is followed. The result is written even when false, so
  // a true left by an earlier region does not outlive the change.
  const bool enabled =
      settings && settings->bpConfiguration && settings->bpConfiguration->bpPulsatingLogicEnabled;
  platform::UserDefaults::standard()->setBool(enabled, "pulsatingLogicEnabled");
}

}  // namespace vantaline
