/*
 * Fills an account record from the region settings and, on request, from the stored profile, and
 * turns it into request bodies for signing up. The constructor seeds the country choices; the body
 * builders then read the fields as they stand at the call and add live values such as the time
 * zone offset, the locale and the app version. Optional fields that are unset are missing from the
 * bodies instead of being sent as empty text.
 */
#include "account/UserAccount.h"

#include <algorithm>
#include <cmath>

#include "data/UserProfile.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace useraccount {

// The test is for presence, not content: an optional that holds "" still sets the key, and only an
// unset one leaves it out.
void setIfPresent(platform::Dictionary& body,
                  const char* key,
                  const std::optional<std::string>& value) {
  if (value)
    body.set(key, *value);
}

// An empty list still gives an array, so both bodies carry "studyPolicy" even when no policy was
// accepted.
platform::Array studyPolicyList(const std::vector<std::string>& policies) {
  platform::Array list;
  for (const auto& policy : policies)
    list.push_back(platform::Value(policy));
  return list;
}

// Both the region's setting and the switch stored on the phone must be on. Without region settings
// the answer is false and the switch is not read.
bool oneTrustUser() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

}  // namespace useraccount

UserAccount::UserAccount() {
  auto& manager = RegionSettingsManager::shared();
  selectedCountry = manager.selectedCountry();
  // The region manager may have no list to give; countries then stays empty and
  // selectableCountries() offers nothing.
  if (auto enabled = manager.enableCountries())
    countries = *enabled;
}

// The offset is taken for the present instant, so daylight saving time counts: New York gives
// "-18000" in winter and "-14400" in summer.
std::string currentTimeZoneOffsetText() {
  return std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Date::now()));
}

std::string phoneLocaleText() {
  std::string identifier = platform::Locale::current().identifier();
  std::replace(identifier.begin(), identifier.end(), '_', '-');
  return identifier;
}

platform::Dictionary UserAccount::signUpParameters() const {
  using namespace useraccount;
  platform::Dictionary body;
  setIfPresent(body, "emailAddress", email);
  setIfPresent(body, "password", password);
  setIfPresent(body, "name", name);
  body.set("app", appCode);
  setIfPresent(body, "country", selectedCountry);
  setIfPresent(body, "state", selectedState);
  body.set("oneTrustUser", oneTrustUser() ? "1" : "0");
  // Read once, so both time zone fields are sure to carry the same text.
  const std::string timeZone = currentTimeZoneOffsetText();
  body.set("userTimeZone", timeZone);
  body.set("policyTimeZone", timeZone);
  body.set("optIn", 0);
  body.set("studyPolicy", studyPolicyList(studyPolicy));
  body.set("locale", appLocalizedLanguage());
  body.set("phoneLocale", phoneLocaleText());
  body.set("appVersion", Utilities::appVersion());
  return body;
}

platform::Dictionary UserAccount::consentSignUpParameters() const {
  using namespace useraccount;
  platform::Dictionary body;
  setIfPresent(body, "emailAddress", email);
  setIfPresent(body, "password", password);
  setIfPresent(body, "name", name);
  body.set("optIn", optinStatus);
  body.set("app", appCode);
  setIfPresent(body, "country", selectedCountry);
  // Seconds become whole milliseconds by rounding, not truncation: 12.3456 s is 12345.6 ms and is
  // sent as 12346.
  body.set("optInDate", static_cast<int64_t>(
                            std::llround(platform::Date::now().timeIntervalSince1970 * 1000.0)));
  // An array of one dictionary whose key is the version itself: a saved version "v3" gives [{"v3":
  // 1}].
  body.set("tdPolicy",
           platform::Array{platform::Value(platform::Dictionary{{savedPolicyVersion(), 1}})});
  body.set("policyTimeZone", currentTimeZoneOffsetText());
  body.set("userTimeZone", currentTimeZoneOffsetText());
  body.set("studyPolicy", studyPolicyList(studyPolicy));
  body.set("locale", appLocalizedLanguage());
  body.set("phoneLocale", phoneLocaleText());
  body.set("cloudOpt", cloudOpt);
  body.set("appVersion", Utilities::appVersion());
  return body;
}

// Filters at each call, because the constructor and currentUser() store the region manager's lists
// without testing fullOffline.
std::vector<Country> UserAccount::selectableCountries() const {
  std::vector<Country> selectable;
  for (const auto& country : countries)
    if (country.enabled && !country.fullOffline)
      selectable.push_back(country);
  return selectable;
}

std::vector<platform::Dictionary> UserAccount::stateSelectionItems() const {
  if (!selectedCountry)
    return {};
  // Searches the region manager's list, not this account's countries, so the result does not
  // depend on what the account offers. The codes must match exactly, upper and lower case
  // included.
  auto list = RegionSettingsManager::shared().sortedCountryList();
  if (!list)
    return {};
  auto country = std::find_if(list->begin(), list->end(), [&](const Country& entry) {
    return entry.countryCode == *selectedCountry;
  });
  if (country == list->end())
    return {};
  return country->stateSelectionItems().value_or(std::vector<platform::Dictionary>{});
}

UserAccount UserAccount::currentUser(bool withProfile) {
  // The constructor has already set selectedCountry from the region settings, and the profile's
  // country does not replace it below.
  UserAccount account;
  // Holds a value even when nobody is signed in (then an empty string), which is why it can be
  // dereferenced for the fetch without a check.
  account.email = UserProfileManager::currentUserEmail();
  if (!withProfile)
    return account;
  auto profile = UserProfile::fetch(*account.email);
  if (!profile)
    return account;
  account.email = profile->emailAddress();
  // The profile stores a missing state as empty text; leaving selectedState unset keeps "state"
  // out of the sign-up body.
  if (!profile->state().empty())
    account.selectedState = profile->state();
  account.optinStatus = profile->optIn();
  account.cloudOpt = profile->cloudOpt() ? 1 : 0;
  // Without a sorted list the countries set by the constructor stay.
  if (auto countries = RegionSettingsManager::shared().sortedCountryList())
    account.countries = *countries;
  return account;
}

}  // namespace vantaline
