// UserProfile: the stored profile of a user account, one per e-mail address: the personal details
// that devices and the vitals screens need (height, weight, stride, date of birth, gender, units),
// the consents and policy versions, partner and programme codes, origin markers and sync state.
// Records are keyed by the lower-cased address. UserPreference and PolicyVersion hold the keyed
// lists, StudyPolicy the names of the study policies the user agreed to.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DecimalDataFormatZKM.h"
#include "data/UserDataMigrate.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// One personal preference of the user, on or off.
class UserPreference : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };

  static platform::db::SchemaPtr schema();
  UserPreference() : Object(schema()) {}
  explicit UserPreference(platform::db::Object object) : Object(std::move(object)) {}

  std::string key() const { return string(kKey); }
  bool value() const { return boolean(kValue); }
};

class PolicyVersion : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };

  static platform::db::SchemaPtr schema();
  PolicyVersion() : Object(schema()) {}
  explicit PolicyVersion(platform::db::Object object) : Object(std::move(object)) {}

  // A policy version label such as "v1".
  std::string key() const { return string(kKey); }
  // 1 for an accepted version.
  int64_t value() const { return integer(kValue); }
};

// StudyPolicy: the name of one study policy the user agreed to, embedded in the profile.
class StudyPolicy : public platform::db::Object {
 public:
  enum Field : size_t { kName = 0 };

  static platform::db::SchemaPtr schema();
  StudyPolicy() : Object(schema()) {}
};

// The phone's current offset from GMT in whole seconds, as signed decimal text ("3600", "-18000").
std::string currentOffsetText();

// "lbs" 0, "kg" 1, "st" 2, any other text (other letter case included) 3.
int weightUnitIndex(const std::string& weightUnit);

class UserProfile : public platform::db::Object {
 public:
  enum Field : size_t {
    kName = 0,
    kCountry = 1,
    kUserTimeZone = 2,
    kHeight = 3,
    kHeightUnit = 4,
    kWeight = 5,
    kWeightUnit = 6,
    kWeightRange = 7,
    kIsWeightFilteringActive = 8,
    kTemperatureUnit = 9,
    kOptIn = 10,
    kStride = 11,
    kDateOfBirth = 12,
    kGender = 13,
    kStrideUnit = 14,
    kStrideAuto = 15,
    kPersonalPreferences = 16,
    kShareEmail = 17,
    kPushToken = 18,
    kBriselCode = 19,
    kTelehealthCode = 20,
    kEmailAddress = 21,
    kProfilePicture = 22,
    kIsSynced = 23,
    kUpdatedTimestamp = 24,
    kMetaData = 25,
    kCreatedDate = 26,
    kLocale = 27,
    kPolicyVersionList = 28,
    kForceAcceptPolicy = 29,
    kStudyPolicy = 30,
    kAppOrigin = 31,
    kTandrySync = 32,
    kIsBCMUser = 33,
    kRpmUser = 34,
    kHvOnboarding = 35,
    kApp = 36,
    kAppRoot = 37,
    kAppMigrationStatus = 38,
    kPolicyTimeZone = 39,
    kCloudOpt = 40,
    kAppVersion = 41,
    kZqEKGDataShare = 42,
    kIsFullOffline = 43,
    kOptInDate = 44,
    kOptInAnalytics = 45,
    kAgeGroup = 46,
    kIsHeartEducationArticleAvailable = 47,
    kState = 48,
    kOneTrustUser = 49,
  };

  static platform::db::SchemaPtr schema();
  // A free-standing record with the defaults: the units "cms", "kg", "cms", weight range -1,
  // cloudOpt and optInAnalytics on, the current offset text, created and updated now, the app
  // language as locale.
  UserProfile();
  explicit UserProfile(platform::db::Object object) : Object(std::move(object)) {}

  // The stored profile whose key is the address in lower case; none when there is none or the
  // default database cannot be opened (that failure is logged).
  static std::optional<UserProfile> fetch(const std::string& emailAddress);

  // Sets the address (unchanged), isSynced false, the offset text and updatedTimestamp now, then
  // adds the record replacing the stored one of that key, in one write transaction. The stored
  // record; none when the write failed (logged).
  std::optional<UserProfile> saveLocally(const std::string& emailAddress,
                                         platform::db::Database& database);
  // On a stored record, inside the caller's write transaction: the picture reference, the offset
  // text and updatedTimestamp now; isSynced is left as it was.
  void setProfilePicture(const std::string& picture, platform::db::Database& database);
  // Sets appMigrationStatus of the stored record in one write transaction; false when the write
  // failed ("Failed to update appMigrationStatus: " and the error is logged).
  static bool updateAppMigrationStatus(bool status,
                                       UserProfile& profile,
                                       platform::db::Database& database);

  // --- Keyed lists (inside a write transaction on a stored record)
  // One preference per entry, on for a non-zero value.
  void setPersonalPreferences(const std::map<std::string, int64_t>& preferences);
  std::vector<UserPreference> personalPreferences() const;
  // One PolicyVersion per entry of each dictionary, in array order.
  void setPolicyVersions(const platform::Array& versions);
  // One single-entry dictionary per PolicyVersion, in list order.
  platform::Array policyVersionDictionaries() const;
  // The labels of the policy versions on record, in list order.
  std::vector<std::string> policyVersions() const;
  // The labels, not yet accepted (value 0).
  void setPolicyVersionKeys(const std::vector<std::string>& acceptedKeys);
  // The accepted flag (value 1) of the policy version with that label; false when not on record.
  bool isPolicyVersionAccepted(const std::string& key) const;
  void setStudyPolicies(const std::vector<std::string>& names);
  std::vector<std::string> studyPolicyNames() const;
  // The older app's data-migration choice; none until the user made one.
  std::optional<UserDataMigrate> tandrySync() const;
  void setTandrySync(const UserDataMigrate& choice);
  // Its dictionary form; none without a choice.
  std::optional<platform::Dictionary> tandrySyncDictionary() const;

  // --- Device data formats: tenths rounded down, exponent -1; none for a value that is empty,
  // not a number, not finite or beyond the 64-bit range after the tenfold.
  std::optional<DecimalDataFormatZKM> heightDataFormat() const;
  std::optional<DecimalDataFormatZKM> weightDataFormat() const;
  std::optional<DecimalDataFormatZKM> strideDataFormat() const;

  // The user's name.
  std::string name() const { return string(kName); }
  void setName(const std::string& v) { set(kName, platform::Value(v)); }
  // The country code chosen for the account ("US"); none when not given.
  std::optional<std::string> country() const;
  void setCountry(const std::optional<std::string>& v);
  // The phone's offset from GMT in seconds as decimal text, at the last save.
  std::string userTimeZone() const { return string(kUserTimeZone); }
  void setUserTimeZone(const std::string& v) { set(kUserTimeZone, platform::Value(v)); }
  // Height in centimetres as decimal text, whatever heightUnit says.
  std::string height() const { return string(kHeight); }
  void setHeight(const std::string& v) { set(kHeight, platform::Value(v)); }
  // "cms" or "feet".
  std::string heightUnit() const { return string(kHeightUnit); }
  void setHeightUnit(const std::string& v) { set(kHeightUnit, platform::Value(v)); }
  // Weight in kilograms as decimal text, whatever weightUnit says.
  std::string weight() const { return string(kWeight); }
  void setWeight(const std::string& v) { set(kWeight, platform::Value(v)); }
  // "kg", "lbs" or "st".
  std::string weightUnit() const { return string(kWeightUnit); }
  void setWeightUnit(const std::string& v) { set(kWeightUnit, platform::Value(v)); }
  // The automatic weight filter's range; -1 when none is set.
  int64_t weightRange() const { return integer(kWeightRange); }
  void setWeightRange(int64_t v) { set(kWeightRange, platform::Value(v)); }
  bool isWeightFilteringActive() const { return boolean(kIsWeightFilteringActive); }
  void setIsWeightFilteringActive(bool v) { set(kIsWeightFilteringActive, platform::Value(v)); }
  // The region configuration's temperature unit code.
  int64_t temperatureUnit() const { return integer(kTemperatureUnit); }
  void setTemperatureUnit(int64_t v) { set(kTemperatureUnit, platform::Value(v)); }
  // The opt-in flag of the terms and account settings.
  bool optIn() const { return boolean(kOptIn); }
  void setOptIn(bool v) { set(kOptIn, platform::Value(v)); }
  // Stride length in centimetres as decimal text.
  std::string stride() const { return string(kStride); }
  void setStride(const std::string& v) { set(kStride, platform::Value(v)); }
  // "yyyyMMdd"; empty when not given.
  std::string dateOfBirth() const { return string(kDateOfBirth); }
  void setDateOfBirth(const std::string& v) { set(kDateOfBirth, platform::Value(v)); }
  // "male" or "female".
  std::string gender() const { return string(kGender); }
  void setGender(const std::string& v) { set(kGender, platform::Value(v)); }
  // "cms" or "feet".
  std::string strideUnit() const { return string(kStrideUnit); }
  void setStrideUnit(const std::string& v) { set(kStrideUnit, platform::Value(v)); }
  // The stride is worked out from the height.
  bool strideAuto() const { return boolean(kStrideAuto); }
  void setStrideAuto(bool v) { set(kStrideAuto, platform::Value(v)); }
  // Where the user sends shared reports.
  std::string shareEmail() const { return string(kShareEmail); }
  void setShareEmail(const std::string& v) { set(kShareEmail, platform::Value(v)); }
  // This app's push token as the web service knows it.
  std::string pushToken() const { return string(kPushToken); }
  void setPushToken(const std::string& v) { set(kPushToken, platform::Value(v)); }
  // Programme code of a Brisel monitor.
  std::string briselCode() const { return string(kBriselCode); }
  void setBriselCode(const std::string& v) { set(kBriselCode, platform::Value(v)); }
  // Telehealth programme device code.
  std::string telehealthCode() const { return string(kTelehealthCode); }
  void setTelehealthCode(const std::string& v) { set(kTelehealthCode, platform::Value(v)); }
  // The account's address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The service's picture address, or "ProfilePic.png" once downloaded.
  std::string profilePicture() const { return string(kProfilePicture); }
  void setProfilePicture(const std::string& v) { set(kProfilePicture, platform::Value(v)); }
  // False while a change still has to be uploaded.
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  // The last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
  // Account creation, milliseconds since 1970.
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
  // The account's language code.
  std::string locale() const { return string(kLocale); }
  void setLocale(const std::string& v) { set(kLocale, platform::Value(v)); }
  // The web service asks for the policies again.
  bool forceAcceptPolicy() const { return boolean(kForceAcceptPolicy); }
  void setForceAcceptPolicy(bool v) { set(kForceAcceptPolicy, platform::Value(v)); }
  // Code of the app in which the account was made.
  std::string appOrigin() const { return string(kAppOrigin); }
  void setAppOrigin(const std::string& v) { set(kAppOrigin, platform::Value(v)); }
  // The user has a body-composition monitor.
  bool isBCMUser() const { return boolean(kIsBCMUser); }
  void setIsBCMUser(bool v) { set(kIsBCMUser, platform::Value(v)); }
  // The user is in remote patient monitoring.
  bool rpmUser() const { return boolean(kRpmUser); }
  void setRpmUser(bool v) { set(kRpmUser, platform::Value(v)); }
  // Enrolled in the Halvern remote monitoring programme.
  bool hvOnboarding() const { return boolean(kHvOnboarding); }
  void setHvOnboarding(bool v) { set(kHvOnboarding, platform::Value(v)); }
  // App code of the account.
  std::string app() const { return string(kApp); }
  void setApp(const std::string& v) { set(kApp, platform::Value(v)); }
  // "TDM" for this app; other codes name the older app generation ("TD") or a partner app ("ZQ",
  // "CC").
  std::string appRoot() const { return string(kAppRoot); }
  void setAppRoot(const std::string& v) { set(kAppRoot, platform::Value(v)); }
  // The older app generation's data has been taken over.
  bool appMigrationStatus() const { return boolean(kAppMigrationStatus); }
  void setAppMigrationStatus(bool v) { set(kAppMigrationStatus, platform::Value(v)); }
  // Time-zone text of the policy acceptance.
  std::string policyTimeZone() const { return string(kPolicyTimeZone); }
  void setPolicyTimeZone(const std::string& v) { set(kPolicyTimeZone, platform::Value(v)); }
  // The user keeps data in the cloud.
  bool cloudOpt() const { return boolean(kCloudOpt); }
  void setCloudOpt(bool v) { set(kCloudOpt, platform::Value(v)); }
  // Version of the app that last saved the profile.
  std::string appVersion() const { return string(kAppVersion); }
  void setAppVersion(const std::string& v) { set(kAppVersion, platform::Value(v)); }
  // The user shares the partner ECG app's data.
  bool zqEKGDataShare() const { return boolean(kZqEKGDataShare); }
  void setZqEKGDataShare(bool v) { set(kZqEKGDataShare, platform::Value(v)); }
  // A fully offline account.
  bool isFullOffline() const { return boolean(kIsFullOffline); }
  void setIsFullOffline(bool v) { set(kIsFullOffline, platform::Value(v)); }
  // The opt-in time as the web service gives it.
  int64_t optInDate() const { return integer(kOptInDate); }
  void setOptInDate(int64_t v) { set(kOptInDate, platform::Value(v)); }
  // The user agreed to analytics.
  bool optInAnalytics() const { return boolean(kOptInAnalytics); }
  void setOptInAnalytics(bool v) { set(kOptInAnalytics, platform::Value(v)); }
  // The user's age-group label.
  std::string ageGroup() const { return string(kAgeGroup); }
  void setAgeGroup(const std::string& v) { set(kAgeGroup, platform::Value(v)); }
  // Heart-education articles are offered.
  bool isHeartEducationArticleAvailable() const {
    return boolean(kIsHeartEducationArticleAvailable);
  }
  void setIsHeartEducationArticleAvailable(bool v) {
    set(kIsHeartEducationArticleAvailable, platform::Value(v));
  }
  // State or province.
  std::string state() const { return string(kState); }
  void setState(const std::string& v) { set(kState, platform::Value(v)); }
  // The consents are held by the consent-management platform.
  bool oneTrustUser() const { return boolean(kOneTrustUser); }
  void setOneTrustUser(bool v) { set(kOneTrustUser, platform::Value(v)); }
};

}  // namespace vantaline
