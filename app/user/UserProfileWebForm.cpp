/*
 * Turns a downloaded profile dictionary into a UserProfile record, and a stored or given record
 * back into a dictionary for upload. On the way in, profile() fills the record from the top-level
 * entries and then hands it to readAttributes() for the nested ones, while small typed readers
 * choose between an entry and its default. Both directions ask isConsentPlatformActive() before
 * they touch the cloud storage and policy entries, and that answer rests on the selected region,
 * the current user's stored record and a user default. Stored profiles are only read here, so
 * keeping a new record is up to the caller.
 */
#include "user/UserProfileWebForm.h"

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "data/UserDataMigrate.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace profilewebform {

// Null stands for an entry that holds no text, which keeps it apart from an empty text.
// readAttributes() relies on this for "ageGroup", where only null falls back to the stored
// profile.
const std::string* textOf(const platform::Dictionary& form, const char* key) {
  return form.get(key).asString();
}

// The fallback replaces only an entry that is missing or not text. An empty text that was sent is
// kept, so a "locale" of "" stays "" and does not become the app's language.
std::string textOr(const platform::Dictionary& form, const char* key, const std::string& fallback) {
  const std::string* text = textOf(form, key);
  return text ? *text : fallback;
}

// An integer entry (a Bool or a number with a fraction reads as a number too).
std::optional<int64_t> integerOf(const platform::Dictionary& form, const char* key) {
  // Text is not converted: "1" sent as text gives nothing, and the caller's default applies.
  const platform::Value value = form.get(key);
  if (!value.isNumber())
    return std::nullopt;
  return value.longLongValue();
}

// A missing or non-numeric entry counts as false, the same as 0, so a flag left out of the form is
// off in the new record.
bool nonZero(const platform::Dictionary& form, const char* key) {
  auto value = integerOf(form, key);
  return value && *value != 0;
}

// A Bool entry (a number reads as non-zero).
std::optional<bool> boolOf(const platform::Dictionary& form, const char* key) {
  // The caller decides what nothing means: "optInAnalytics" is then on, "forceAcceptTdPolicy" and
  // "cmsArticleAvailable" are off.
  const platform::Value value = form.get(key);
  if (value.isBool())
    return value.boolValue();
  if (value.isNumber())
    return value.longLongValue() != 0;
  return std::nullopt;
}

// Goes by the country selected in the region settings, not by the country inside the profile being
// read or sent.
bool isNorthAmericaUser() {
  return UserProfileManager::isNorthAmericaCountry(
      RegionSettingsManager::shared().selectedCountry());
}

// North America keeps cloud storage on; elsewhere a non-zero "cloudOpt", on when missing.
bool cloudOptOf(const platform::Dictionary& form) {
  if (isNorthAmericaUser())
    return true;
  auto value = integerOf(form, "cloudOpt");
  return !value || *value != 0;
}

// The profile must already carry its email address, because a missing age group is looked up under
// it. The whole form is passed as top only for "ageGroup"; the other entries come from attributes.
void readAttributes(UserProfile& profile,
                    const platform::Dictionary& top,
                    const platform::Dictionary& attributes) {
  profile.setName(textOr(attributes, "name", ""));
  profile.setProfilePicture(textOr(attributes, "profilePicture", ""));
  profile.setCountry(textOr(attributes, "country", ""));
  profile.setState(textOr(attributes, "state", ""));
  profile.setOneTrustUser(textOr(attributes, "oneTrustUser", "") == "1");
  profile.setUserTimeZone(textOr(attributes, "userTimeZone", currentOffsetText()));
  profile.setHeight(textOr(attributes, "height", ""));
  profile.setWeight(textOr(attributes, "weight", ""));
  profile.setStride(textOr(attributes, "stride", ""));
  profile.setGender(textOr(attributes, "gender", ""));
  if (const std::string* ageGroup = textOf(top, "ageGroup")) {
    profile.setAgeGroup(*ageGroup);
  } else {
    // An age group missing from the download is carried over from the record stored under the same
    // address, so storing the new profile does not blank it. Without such a record it becomes
    // empty.
    auto stored = UserProfile::fetch(profile.emailAddress());
    profile.setAgeGroup(stored ? stored->ageGroup() : std::string());
  }
  // Units that were not sent follow the region's configuration. The stride unit falls back to the
  // default height unit.
  const RegionUnitsConfiguration units = RegionSettingsManager::shared().unitsConfiguration();
  profile.setHeightUnit(textOr(attributes, "heightPrefUnit", units.defaultHeightUnit));
  profile.setWeightUnit(textOr(attributes, "weightPrefUnit", units.defaultWeightUnit));
  profile.setTemperatureUnit(
      integerOf(attributes, "temperaturePrefUnit").value_or(units.defaultTemperatureUnit));
  profile.setStrideUnit(textOr(attributes, "stridePrefUnit", units.defaultHeightUnit));
  profile.setIsWeightFilteringActive(nonZero(attributes, "isWeightFilteringActive"));
  // -1 marks a range that was not sent and keeps it apart from a sent 0.
  profile.setWeightRange(integerOf(attributes, "weightRange").value_or(-1));
  profile.setStrideAuto(nonZero(attributes, "strideAuto"));
  profile.setShareEmail(textOr(attributes, "shareEmail", ""));
  profile.setBriselCode(textOr(attributes, "briselCode", ""));
  profile.setTelehealthCode(textOr(attributes, "telehealthCode", ""));
  profile.setLocale(textOr(attributes, "locale", appLocalizedLanguage()));
  profile.setDateOfBirth(textOr(attributes, "dateOfBirth", ""));
  profile.setIsBCMUser(nonZero(attributes, "bcmUser"));
  profile.setRpmUser(nonZero(attributes, "rpmUser"));
  profile.setHvOnboarding(nonZero(attributes, "hvOnboarding"));
  profile.setAppMigrationStatus(nonZero(attributes, "appMigrationStatus"));
  profile.setPolicyTimeZone(textOr(attributes, "policyTimeZone", ""));
  // Asked once, so that cloud storage, policy versions and forced acceptance are all treated alike
  // below. While it is true their setters are not called and the record keeps the values it was
  // constructed with.
  const bool consent = UserProfileWebForm::isConsentPlatformActive();
  if (!consent)
    profile.setCloudOpt(cloudOptOf(attributes));
  // Entries that are not numbers are dropped singly and the rest are kept: {"a": 1, "b": "x"}
  // stores only a = 1. Without a dictionary the setter is not called at all.
  if (const platform::Dictionary* preferences = attributes.get("personalPref").asDictionary()) {
    std::map<std::string, int64_t> values;
    for (const auto& [key, value] : *preferences)
      if (value.isNumber())
        values[key] = value.longLongValue();
    profile.setPersonalPreferences(values);
  }
  if (const platform::Array* studies = attributes.get("studyPolicy").asArray()) {
    std::vector<std::string> names;
    for (const platform::Value& name : *studies)
      if (const std::string* text = name.asString())
        names.push_back(*text);
    // A list that is empty or holds no text leaves the record's study policies as they were.
    if (!names.empty())
      profile.setStudyPolicies(names);
  }
  if (!consent) {
    if (const platform::Array* versions = attributes.get("tdPolicy").asArray())
      profile.setPolicyVersions(*versions);
    profile.setForceAcceptPolicy(boolOf(attributes, "forceAcceptTdPolicy").value_or(false));
  }
  if (const platform::Dictionary* migration = attributes.get("tandrySync").asDictionary())
    profile.setEmbedded(UserProfile::kTandrySync,
                        std::optional<platform::db::Object>(UserDataMigrate(*migration)));
  profile.setAppVersion(textOr(attributes, "appVersion", ""));
  profile.setZqEKGDataShare(nonZero(attributes, "zqEkgDataShare"));
}

// The token of the first entry of this app on this platform; none when no entry qualifies.
std::optional<std::string> appPushToken(const platform::Array& entries) {
  for (const platform::Value& entry : entries) {
    const platform::Dictionary* values = entry.asDictionary();
    if (!values || values->get("app") != platform::Value("TDM") ||
        values->get("device") != platform::Value("iOS"))
      continue;
    // The first matching entry ends the search even if it has no token. The result is then an
    // empty text, not nothing, and profile() stores it.
    return textOr(*values, "token", "");
  }
  return std::nullopt;
}

}  // namespace profilewebform
using namespace profilewebform;

// Judged for the signed-in user, whichever profile is being read or sent. The region comes first,
// so a region without the platform needs no profile fetch; no selected region or no stored profile
// gives false.
bool UserProfileWebForm::isConsentPlatformActive() {
  auto region = RegionSettingsManager::shared().selectedRegionSettings();
  if (!region || !region->oneTrustEnabled)
    return false;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile && profile->oneTrustUser() &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

UserProfile UserProfileWebForm::profile(const platform::Dictionary& form) {
  UserProfile profile;
  profile.setEmailAddress(textOr(form, "emailAddress", ""));
  profile.setOptIn(nonZero(form, "optIn"));
  // A missing creation date becomes the moment of reading, whereas a missing opt-in date becomes
  // 0.
  profile.setCreatedDate(integerOf(form, "createdDate").value_or(currentTimeMilliseconds()));
  if (!isConsentPlatformActive()) {
    profile.setOptInDate(integerOf(form, "optInDate").value_or(0));
    profile.setCloudOpt(cloudOptOf(form));
    profile.setOptInAnalytics(boolOf(form, "optInAnalytics").value_or(true));
  }
  if (const platform::Dictionary* attributes = form.get("attributes").asDictionary())
    readAttributes(profile, form, *attributes);
  profile.setAppOrigin(textOr(form, "appOrigin", "TDM"));
  profile.setApp(textOr(form, "app", "TDM"));
  profile.setAppRoot(textOr(form, "appRoot", "TDM"));
  profile.setIsFullOffline(nonZero(form, "isFullOffline"));
  if (const platform::Array* tokens = form.get("pushToken").asArray())
    if (auto token = appPushToken(*tokens))
      profile.setPushToken(*token);
  profile.setIsHeartEducationArticleAvailable(boolOf(form, "cmsArticleAvailable").value_or(false));
  return profile;
}

std::optional<platform::Dictionary> UserProfileWebForm::uploadDictionary(
    const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto stored = (*database)->object<UserProfile>(platform::Value(emailAddress));
  if (!stored)
    return std::nullopt;
  // The record is copied off the database before the other overload builds the form, so the form
  // is made from a free-standing profile.
  return uploadDictionary(UserProfile(stored->detachedCopy()));
}

platform::Dictionary UserProfileWebForm::uploadDictionary(const UserProfile& profile) {
  // These flags travel as the integers 1 and 0, which nonZero() and cloudOptOf() can read back.
  auto flag = [](bool on) { return int64_t{on ? 1 : 0}; };
  platform::Dictionary form;
  form.set("name", profile.name());
  form.set("emailAddress", profile.emailAddress());
  form.set("country", profile.country().value_or(""));
  // An empty state is left out of the form, while an absent country is sent as an empty text.
  if (!profile.state().empty())
    form.set("state", profile.state());
  form.set("oneTrustUser", profile.oneTrustUser() ? "1" : "0");
  form.set("userTimeZone", currentOffsetText());
  form.set("height", profile.height());
  form.set("heightPrefUnit", profile.heightUnit());
  form.set("weight", profile.weight());
  form.set("weightPrefUnit", profile.weightUnit());
  form.set("weightRange", profile.weightRange());
  form.set("isWeightFilteringActive", flag(profile.isWeightFilteringActive()));
  form.set("stride", profile.stride());
  form.set("dateOfBirth", profile.dateOfBirth());
  form.set("gender", profile.gender());
  form.set("ageGroup", profile.ageGroup());
  form.set("stridePrefUnit", profile.strideUnit());
  form.set("strideAuto", flag(profile.strideAuto()));
  form.set("temperaturePrefUnit", profile.temperatureUnit());
  form.set("shareEmail", profile.shareEmail());
  form.set("optIn", flag(profile.optIn()));
  form.set("briselCode", profile.briselCode());
  form.set("telehealthCode", profile.telehealthCode());
  form.set("locale", appLocalizedLanguage());
  form.set("hvOnboarding", flag(profile.hvOnboarding()));
  form.set("appMigrationStatus", flag(profile.appMigrationStatus()));
  form.set("policyTimeZone", profile.policyTimeZone());
  if (!isConsentPlatformActive()) {
    // North America is fixed at 1 here as well, so a record that holds cloud storage as off is
    // still sent as on.
    form.set("cloudOpt", isNorthAmericaUser() ? int64_t{1} : flag(profile.cloudOpt()));
    form.set("tdPolicy", profile.policyVersionDictionaries());
  }
  // The list is sent even when it is empty, and so is the preferences dictionary below;
  // "tandrySync" is sent only when the profile has one.
  platform::Array studies;
  for (const auto& name : profile.studyPolicyNames())
    studies.push_back(platform::Value(name));
  form.set("studyPolicy", studies);
  platform::Dictionary preferences;
  for (const auto& preference : profile.personalPreferences())
    preferences.set(preference.key(), flag(preference.value()));
  form.set("personalPref", preferences);
  if (auto migration = profile.tandrySyncDictionary())
    form.set("tandrySync", *migration);
  form.set("appVersion", profile.appVersion());
  form.set("zqEkgDataShare", profile.zqEKGDataShare());
  form.set("cmsArticleAvailable", profile.isHeartEducationArticleAvailable());
  return form;
}

}  // namespace vantaline
