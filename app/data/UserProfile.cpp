/*
 * Holds the user's profile record, one per e-mail address, and the conversions between its stored
 * fields and the forms callers work with. Plain values go straight to fields, while preferences,
 * policy versions and study policies are embedded lists whose setters build a complete new list
 * and replace the old one. Methods that write differ in who owns the transaction: saveLocally and
 * updateAppMigrationStatus open their own, whereas setting the picture with a database relies on
 * the caller's. Saving locally refreshes the time zone and the stamp and clears the sync mark.
 */
#include "data/UserProfile.h"

#include <algorithm>
#include <cctype>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "data/UserDataMigrate.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline {
namespace userprofilerecord {

std::string lowerCased(std::string text) {
  // The lambda takes an unsigned char because tolower is undefined for negative values. It works
  // byte by byte, so it suits ASCII addresses and does not handle multi-byte letters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace userprofilerecord

std::string currentOffsetText() {
  // The text is the offset from GMT in seconds at this moment, daylight saving included: "7200"
  // for two hours ahead, "-18000" for five hours behind. It is a snapshot and not a zone name,
  // which is why the saving methods write it anew.
  return std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Date::now()));
}

// The match is exact and case-sensitive: "lbs" is 0, "kg" 1 and "st" 2, while anything else, "KG"
// and an empty text included, gives 3. Callers that use the result as an index need to allow for
// four values.
int weightUnitIndex(const std::string& weightUnit) {
  if (weightUnit == "lbs")
    return 0;
  if (weightUnit == "kg")
    return 1;
  return weightUnit == "st" ? 2 : 3;
}

platform::db::SchemaPtr UserPreference::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserPreference")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::boolean));
  return schema;
}

platform::db::SchemaPtr PolicyVersion::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("PolicyVersion")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::integer));
  return schema;
}

platform::db::SchemaPtr StudyPolicy::schema() {
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("StudyPolicy").field("name", platform::db::FieldType::string));
  return schema;
}

platform::db::SchemaPtr UserProfile::schema() {
  using platform::db::FieldType;
  // Built once and shared. Embedded fields name their record type by text, so "UserPreference",
  // "PolicyVersion" and "StudyPolicy" must match the names in the schemas above. A third argument
  // of true goes with the fields handled as lists; tandrySync, without it, holds a single object.
  // A few fields start with a value of their own, such as weightRange at -1 and both cloudOpt and
  // optInAnalytics at true, so a new profile is not all blanks and zeros.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserProfile")
          .field("name", FieldType::string)
          .optionalField("country", FieldType::string)
          .field("userTimeZone", FieldType::string)
          .field("height", FieldType::string)
          .field("heightUnit", FieldType::string, platform::Value("cms"))
          .field("weight", FieldType::string)
          .field("weightUnit", FieldType::string, platform::Value("kg"))
          .field("weightRange", FieldType::integer, platform::Value(int64_t{-1}))
          .field("isWeightFilteringActive", FieldType::boolean)
          .field("temperatureUnit", FieldType::integer)
          .field("optIn", FieldType::boolean)
          .field("stride", FieldType::string)
          .field("dateOfBirth", FieldType::string)
          .field("gender", FieldType::string)
          .field("strideUnit", FieldType::string, platform::Value("cms"))
          .field("strideAuto", FieldType::boolean)
          .embedded("personalPreferences", "UserPreference", true)
          .field("shareEmail", FieldType::string)
          .field("pushToken", FieldType::string)
          .field("briselCode", FieldType::string)
          .field("telehealthCode", FieldType::string)
          .field("emailAddress", FieldType::string)
          .field("profilePicture", FieldType::string)
          .field("isSynced", FieldType::boolean)
          .field("updatedTimestamp", FieldType::integer)
          .field("metaData", FieldType::string)
          .field("createdDate", FieldType::integer)
          .field("locale", FieldType::string)
          .embedded("policyVersionList", "PolicyVersion", true)
          .field("forceAcceptPolicy", FieldType::boolean)
          .embedded("studyPolicy", "StudyPolicy", true)
          .field("appOrigin", FieldType::string)
          .embedded("tandrySync", "UserDataMigrate")
          .field("isBCMUser", FieldType::boolean)
          .field("rpmUser", FieldType::boolean)
          .field("hvOnboarding", FieldType::boolean)
          .field("app", FieldType::string)
          .field("appRoot", FieldType::string)
          .field("appMigrationStatus", FieldType::boolean)
          .field("policyTimeZone", FieldType::string)
          .field("cloudOpt", FieldType::boolean, platform::Value(true))
          .field("appVersion", FieldType::string)
          .field("zqEKGDataShare", FieldType::boolean)
          .field("isFullOffline", FieldType::boolean)
          .field("optInDate", FieldType::integer)
          .field("optInAnalytics", FieldType::boolean, platform::Value(true))
          .field("ageGroup", FieldType::string)
          .field("isHeartEducationArticleAvailable", FieldType::boolean)
          .field("state", FieldType::string)
          .field("oneTrustUser", FieldType::boolean)
          .primaryKey("emailAddress"));
  return schema;
}

UserProfile::UserProfile() : Object(schema()) {
  setUserTimeZone(currentOffsetText());
  // The clock is read separately for each stamp, so the two can differ by a millisecond; equal
  // stamps are no test for a profile that was never changed.
  setUpdatedTimestamp(currentTimeMilliseconds());
  setCreatedDate(currentTimeMilliseconds());
  setLocale(appLocalizedLanguage());
}

std::optional<UserProfile> UserProfile::fetch(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserProfile: the database did not open");
    return std::nullopt;
  }
  auto found = (*database)->object<UserProfile>(
      platform::Value(userprofilerecord::lowerCased(emailAddress)));
  if (!found)
    return std::nullopt;
  return found;
}

std::optional<UserProfile> UserProfile::saveLocally(const std::string& emailAddress,
                                                    platform::db::Database& database) {
  // These setters change this object before the write, so after a failed write it still carries
  // the new address and stamp and the cleared sync mark although nothing was stored. The write is
  // a plain one, unlike the silent writes used for goals and medical conditions.
  setEmailAddress(emailAddress);
  setIsSynced(false);
  setUserTimeZone(currentOffsetText());
  setUpdatedTimestamp(currentTimeMilliseconds());
  auto written = database.write([&] { database.add(*this, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "UserProfile: the profile was not saved");
    return std::nullopt;
  }
  return *this;
}

void UserProfile::setProfilePicture(const std::string& picture, platform::db::Database& database) {
  setProfilePicture(picture);
  setUserTimeZone(currentOffsetText());
  setUpdatedTimestamp(currentTimeMilliseconds());
  // The add has no write around it, so the caller must already have a write transaction open on
  // this database and commit it. The sync mark stays as it was.
  database.add(*this, platform::db::UpdatePolicy::all);
}

bool UserProfile::updateAppMigrationStatus(bool status,
                                           UserProfile& profile,
                                           platform::db::Database& database) {
  // The setter itself runs inside the write and no add follows, so the change reaches the database
  // only when the profile passed in is the stored record and not a detached copy. The stamp and
  // the sync mark are not updated.
  auto written = database.write([&] { profile.setAppMigrationStatus(status); });
  if (!written) {
    LogManager::addLog("UserProfile: ",
                       "Failed to update appMigrationStatus: " + written.error().description());
    return false;
  }
  return true;
}

void UserProfile::setPersonalPreferences(const std::map<std::string, int64_t>& preferences) {
  std::vector<platform::db::Object> entries;
  for (const auto& [key, value] : preferences) {
    UserPreference entry;
    entry.set(UserPreference::kKey, platform::Value(key));
    // Only on or off survives: 5 is stored as true. The map gives the entries in key order, with
    // each key once.
    entry.set(UserPreference::kValue, platform::Value(value != 0));
    entries.push_back(entry);
  }
  setEmbedded(kPersonalPreferences, entries);
}

std::vector<UserPreference> UserProfile::personalPreferences() const {
  std::vector<UserPreference> out;
  // The schema is handed over so that the entries can be read by the field numbers of
  // UserPreference.
  for (auto& entry : embeddedObjects(kPersonalPreferences, UserPreference::schema()))
    out.emplace_back(std::move(entry));
  return out;
}

void UserProfile::setPolicyVersions(const platform::Array& versions) {
  std::vector<platform::db::Object> entries;
  for (const platform::Value& item : versions) {
    const platform::Dictionary* dictionary = item.asDictionary();
    if (!dictionary)
      continue;
    // Every pair of every dictionary becomes its own entry: [{"a": 1, "b": 2}, {"c": 1}] gives
    // three entries. Items that are not dictionaries are skipped. A key found in two dictionaries
    // is stored twice, and isPolicyVersionAccepted then goes by the first.
    for (const auto& [key, value] : *dictionary) {
      PolicyVersion entry;
      entry.set(PolicyVersion::kKey, platform::Value(key));
      entry.set(PolicyVersion::kValue, platform::Value(value.longLongValue()));
      entries.push_back(entry);
    }
  }
  setEmbedded(kPolicyVersionList, entries);
}

platform::Array UserProfile::policyVersionDictionaries() const {
  platform::Array out;
  // Each entry comes back as a dictionary with a single pair, so the example of three entries
  // returns as three dictionaries. The grouping is lost, but feeding the result to
  // setPolicyVersions stores the same entries again.
  for (const auto& entry : embeddedObjects(kPolicyVersionList, PolicyVersion::schema()))
    out.push_back(platform::Value(platform::Dictionary{
        {entry.string(PolicyVersion::kKey), entry.integer(PolicyVersion::kValue)}}));
  return out;
}

std::vector<std::string> UserProfile::policyVersions() const {
  std::vector<std::string> keys;
  for (const auto& entry : embeddedObjects(kPolicyVersionList, PolicyVersion::schema()))
    keys.push_back(entry.string(PolicyVersion::kKey));
  return keys;
}

void UserProfile::setPolicyVersionKeys(const std::vector<std::string>& acceptedKeys) {
  platform::Array versions;
  for (const auto& key : acceptedKeys)
    versions.push_back(platform::Value(platform::Dictionary{{key, int64_t{0}}}));
  setPolicyVersions(versions);
}

bool UserProfile::isPolicyVersionAccepted(const std::string& key) const {
  // The first entry with the key decides, and only the value 1 counts as accepted; 0, 2 or a
  // missing key all answer false.
  for (const auto& entry : embeddedObjects(kPolicyVersionList, PolicyVersion::schema()))
    if (entry.string(PolicyVersion::kKey) == key)
      return entry.integer(PolicyVersion::kValue) == 1;
  return false;
}

std::vector<std::string> UserProfile::studyPolicyNames() const {
  std::vector<std::string> names;
  for (const auto& entry : embeddedObjects(kStudyPolicy, StudyPolicy::schema()))
    names.push_back(entry.string(StudyPolicy::kName));
  return names;
}

void UserProfile::setStudyPolicies(const std::vector<std::string>& names) {
  std::vector<platform::db::Object> entries;
  // Order and duplicates are kept as given, and an empty list of names clears the stored policies.
  for (const auto& name : names) {
    StudyPolicy entry;
    entry.set(StudyPolicy::kName, platform::Value(name));
    entries.push_back(entry);
  }
  setEmbedded(kStudyPolicy, entries);
}

std::optional<UserDataMigrate> UserProfile::tandrySync() const {
  // The choice may be held as a dictionary of values or as an embedded object, and both are
  // rebuilt through fromDictionary into a UserDataMigrate. The result is thus a new object:
  // changes to it reach the profile only through setTandrySync.
  const platform::Value& stored = value(kTandrySync);
  if (const platform::Dictionary* values = stored.asDictionary())
    return UserDataMigrate(
        platform::db::Object::fromDictionary(UserDataMigrate::schema(), *values));
  if (auto embedded = embeddedObject(kTandrySync))
    return UserDataMigrate(
        platform::db::Object::fromDictionary(UserDataMigrate::schema(), embedded->toDictionary()));
  return std::nullopt;
}

void UserProfile::setTandrySync(const UserDataMigrate& choice) {
  // Wrapping the choice in an optional passes it as a single object, where the list fields pass a
  // vector.
  setEmbedded(kTandrySync, std::optional<platform::db::Object>(choice));
}

std::optional<platform::Dictionary> UserProfile::tandrySyncDictionary() const {
  if (auto choice = tandrySync())
    return choice->dictionary();
  return std::nullopt;
}

std::optional<DecimalDataFormatZKM> UserProfile::heightDataFormat() const {
  // The stored text is read together with its unit, so the height and its unit have to be changed
  // as a pair; a new unit alone would give the same digits another meaning. Weight and stride
  // follow the same rule.
  return DecimalDataFormatZKM::inTenths(height(),
                                        DecimalDataFormatZKM::lengthUnitCode(heightUnit()));
}

std::optional<DecimalDataFormatZKM> UserProfile::weightDataFormat() const {
  return DecimalDataFormatZKM::inTenths(weight(),
                                        DecimalDataFormatZKM::weightUnitCode(weightUnit()));
}

std::optional<DecimalDataFormatZKM> UserProfile::strideDataFormat() const {
  return DecimalDataFormatZKM::inTenths(stride(),
                                        DecimalDataFormatZKM::lengthUnitCode(strideUnit()));
}

std::optional<std::string> UserProfile::country() const {
  // A null field gives none, while an empty text is returned as a value, so the two states stay
  // distinct.
  if (const std::string* text = value(kCountry).asString())
    return *text;
  return std::nullopt;
}

// No value is written as null, which fits because country is the one optional field in the schema.
void UserProfile::setCountry(const std::optional<std::string>& v) {
  set(kCountry, v ? platform::Value(*v) : platform::Value());
}

}  // namespace vantaline
