// UserProfile: the stored record of the user's profile, keyed by the lower-cased e-mail address.
// It declares the fields that other parts of the app read and write.
// PolicyVersion: one policy version on record for the user, embedded in the profile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class PolicyVersion : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };

  static platform::db::SchemaPtr schema();
  PolicyVersion() : Object(schema()) {}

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

class UserProfile : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kState = 1,
    kOneTrustUser = 2,
    kLocale = 3,
    kWeightUnit = 4,
    kCountry = 5,
    kPolicyVersionList = 6,
    kCloudOpt = 7,
    kAppVersion = 8,
    kIsFullOffline = 9,
    kOptInAnalytics = 10,
    kIsHeartEducationArticleAvailable = 11,
    kOptIn = 12,
    kCreatedDate = 13,
    kDateOfBirth = 14,
    kPushToken = 15,
    kIsSynced = 16,
    // --- Sign-in routing fields ---
    kWeightRange = 17,
    kIsWeightFilteringActive = 18,
    kForceAcceptPolicy = 19,
    kStudyPolicy = 20,
    kAppRoot = 21,
    kAppMigrationStatus = 22,
    kZqEKGDataShare = 23,
    // --- End of the sign-in routing fields ---
    // --- Account settings fields
    kName = 24,
    kProfilePicture = 25,
    // --- End of the account settings fields
  };

  static platform::db::SchemaPtr schema();
  UserProfile() : Object(schema()) {}
  explicit UserProfile(platform::db::Object object) : Object(std::move(object)) {}

  // The stored profile whose key is the address in lower case; none when there is none or the
  // default database cannot be opened.
  static std::optional<UserProfile> fetch(const std::string& emailAddress);

  // The lower-cased e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The user's state or province.
  std::string state() const { return string(kState); }
  void setState(const std::string& v) { set(kState, platform::Value(v)); }
  // The user's consents are kept by the consent-management client.
  bool oneTrustUser() const { return boolean(kOneTrustUser); }
  void setOneTrustUser(bool v) { set(kOneTrustUser, platform::Value(v)); }
  // The user's language code.
  std::string locale() const { return string(kLocale); }
  void setLocale(const std::string& v) { set(kLocale, platform::Value(v)); }
  // "lbs", "kg" or "st".
  std::string weightUnit() const { return string(kWeightUnit); }
  void setWeightUnit(const std::string& v) { set(kWeightUnit, platform::Value(v)); }
  // The country code chosen for the account ("US"), none when not given.
  std::optional<std::string> country() const;
  void setCountry(const std::optional<std::string>& v);
  // The labels of the policy versions on record for the user.
  std::vector<std::string> policyVersions() const;
  void setPolicyVersions(const std::vector<std::string>& keys);
  // The user keeps data in the cloud.
  bool cloudOpt() const { return boolean(kCloudOpt); }
  void setCloudOpt(bool v) { set(kCloudOpt, platform::Value(v)); }
  // The version of the app that last saved the profile.
  std::string appVersion() const { return string(kAppVersion); }
  void setAppVersion(const std::string& v) { set(kAppVersion, platform::Value(v)); }
  // The account is a fully offline account.
  bool isFullOffline() const { return boolean(kIsFullOffline); }
  void setIsFullOffline(bool v) { set(kIsFullOffline, platform::Value(v)); }
  // The user agreed to analytics.
  bool optInAnalytics() const { return boolean(kOptInAnalytics); }
  void setOptInAnalytics(bool v) { set(kOptInAnalytics, platform::Value(v)); }
  // Heart-education articles are offered to the user.
  bool isHeartEducationArticleAvailable() const {
    return boolean(kIsHeartEducationArticleAvailable);
  }
  void setIsHeartEducationArticleAvailable(bool v) {
    set(kIsHeartEducationArticleAvailable, platform::Value(v));
  }
  // The user agreed to marketing.
  bool optIn() const { return boolean(kOptIn); }
  void setOptIn(bool v) { set(kOptIn, platform::Value(v)); }
  // When the account was made, milliseconds since 1970.
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
  // The date of birth as "yyyyMMdd"; empty when not given.
  std::string dateOfBirth() const { return string(kDateOfBirth); }
  void setDateOfBirth(const std::string& v) { set(kDateOfBirth, platform::Value(v)); }
  // The push-notification token last known for the user.
  std::string pushToken() const { return string(kPushToken); }
  void setPushToken(const std::string& v) { set(kPushToken, platform::Value(v)); }
  // False while a change of the profile still has to be uploaded.
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }

  // --- Sign-in routing fields ---
  // The automatic weight filter's range; -1 when none is set.
  int64_t weightRange() const { return integer(kWeightRange); }
  void setWeightRange(int64_t v) { set(kWeightRange, platform::Value(v)); }
  bool isWeightFilteringActive() const { return boolean(kIsWeightFilteringActive); }
  void setIsWeightFilteringActive(bool v) { set(kIsWeightFilteringActive, platform::Value(v)); }
  // The web service asks the user to accept the policies again.
  bool forceAcceptPolicy() const { return boolean(kForceAcceptPolicy); }
  void setForceAcceptPolicy(bool v) { set(kForceAcceptPolicy, platform::Value(v)); }
  // The names of the study policies the user agreed to, in list order.
  std::vector<std::string> studyPolicyNames() const;
  void setStudyPolicies(const std::vector<std::string>& names);
  // The app-root code of the account: "TDM" for this app; other codes name the older app
  // generation ("TD") or a partner app ("ZQ", "CC") through which the account came.
  std::string appRoot() const { return string(kAppRoot); }
  void setAppRoot(const std::string& v) { set(kAppRoot, platform::Value(v)); }
  // The user's data of the older app generation has been taken over.
  bool appMigrationStatus() const { return boolean(kAppMigrationStatus); }
  void setAppMigrationStatus(bool v) { set(kAppMigrationStatus, platform::Value(v)); }
  // The user agreed to share the partner ECG app's data.
  bool zqEKGDataShare() const { return boolean(kZqEKGDataShare); }
  void setZqEKGDataShare(bool v) { set(kZqEKGDataShare, platform::Value(v)); }
  // The accepted flag (value 1) of the policy version with that label; false when not on record.
  bool isPolicyVersionAccepted(const std::string& key) const;
  // --- End of the sign-in routing fields ---

  // --- Account settings fields
  // The user's name as entered in the account settings.
  std::string name() const { return string(kName); }
  void setName(const std::string& v) { set(kName, platform::Value(v)); }
  // The stored picture reference: "ProfilePic.png" for a picture kept in Documents, else empty.
  std::string profilePicture() const { return string(kProfilePicture); }
  void setProfilePicture(const std::string& v) { set(kProfilePicture, platform::Value(v)); }
  // --- End of the account settings fields
};

}  // namespace vantaline
