#include "data/UserProfile.h"

#include <algorithm>
#include <cctype>

#include "platform/db/Database.h"

namespace vantaline {
namespace userprofilerecord {

// The embedded records of a list field, read with their own schema: a profile read after its
// database handle is gone holds them as plain dictionaries, which need no registry lookup.
std::vector<platform::db::Object> embeddedEntries(const platform::db::Object& owner,
                                                  size_t index,
                                                  const platform::db::SchemaPtr& schema) {
  const platform::Array* entries = owner.value(index).asArray();
  if (!entries)
    return {};
  bool plain = true;
  for (const auto& entry : *entries)
    plain = plain && entry.isDictionary();
  if (!plain)
    return owner.embeddedObjects(index);
  std::vector<platform::db::Object> out;
  for (const auto& entry : *entries)
    out.push_back(platform::db::Object::fromDictionary(schema, *entry.asDictionary()));
  return out;
}

}  // namespace userprofilerecord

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
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserProfile")
          .field("emailAddress", FieldType::string)
          .field("state", FieldType::string)
          .field("oneTrustUser", FieldType::boolean)
          .field("locale", FieldType::string)
          .field("weightUnit", FieldType::string)
          .optionalField("country", FieldType::string)
          .embedded("policyVersionList", "PolicyVersion", true)
          .field("cloudOpt", FieldType::boolean, platform::Value(true))
          .field("appVersion", FieldType::string)
          .field("isFullOffline", FieldType::boolean)
          .field("optInAnalytics", FieldType::boolean, platform::Value(true))
          .field("isHeartEducationArticleAvailable", FieldType::boolean)
          .field("optIn", FieldType::boolean)
          .field("createdDate", FieldType::integer)
          .field("dateOfBirth", FieldType::string)
          .field("pushToken", FieldType::string)
          .field("isSynced", FieldType::boolean)
          .field("weightRange", FieldType::integer, platform::Value(int64_t{-1}))
          .field("isWeightFilteringActive", FieldType::boolean)
          .field("forceAcceptPolicy", FieldType::boolean)
          .embedded("studyPolicy", "StudyPolicy", true)
          .field("appRoot", FieldType::string)
          .field("appMigrationStatus", FieldType::boolean)
          .field("zqEKGDataShare", FieldType::boolean)
          // --- Account settings fields
          .field("name", FieldType::string)
          .field("profilePicture", FieldType::string)
          // --- End of the account settings fields
          .primaryKey("emailAddress"));
  return schema;
}

std::optional<UserProfile> UserProfile::fetch(const std::string& emailAddress) {
  std::string key = emailAddress;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto found = (*database)->object<UserProfile>(platform::Value(key));
  if (!found)
    return std::nullopt;
  return found;
}

std::optional<std::string> UserProfile::country() const {
  const platform::Value& v = value(kCountry);
  if (const std::string* text = v.asString())
    return *text;
  return std::nullopt;
}

void UserProfile::setCountry(const std::optional<std::string>& v) {
  set(kCountry, v ? platform::Value(*v) : platform::Value());
}

std::vector<std::string> UserProfile::policyVersions() const {
  std::vector<std::string> keys;
  for (const auto& entry :
       userprofilerecord::embeddedEntries(*this, kPolicyVersionList, PolicyVersion::schema()))
    keys.push_back(entry.string(PolicyVersion::kKey));
  return keys;
}

void UserProfile::setPolicyVersions(const std::vector<std::string>& keys) {
  std::vector<platform::db::Object> entries;
  for (const auto& key : keys) {
    PolicyVersion entry;
    entry.set(PolicyVersion::kKey, platform::Value(key));
    entries.push_back(entry);
  }
  setEmbedded(kPolicyVersionList, entries);
}

std::vector<std::string> UserProfile::studyPolicyNames() const {
  std::vector<std::string> names;
  for (const auto& entry :
       userprofilerecord::embeddedEntries(*this, kStudyPolicy, StudyPolicy::schema()))
    names.push_back(entry.string(StudyPolicy::kName));
  return names;
}

void UserProfile::setStudyPolicies(const std::vector<std::string>& names) {
  std::vector<platform::db::Object> entries;
  for (const auto& name : names) {
    StudyPolicy entry;
    entry.set(StudyPolicy::kName, platform::Value(name));
    entries.push_back(entry);
  }
  setEmbedded(kStudyPolicy, entries);
}

bool UserProfile::isPolicyVersionAccepted(const std::string& key) const {
  for (const auto& entry :
       userprofilerecord::embeddedEntries(*this, kPolicyVersionList, PolicyVersion::schema()))
    if (entry.string(PolicyVersion::kKey) == key)
      return entry.integer(PolicyVersion::kValue) == 1;
  return false;
}

}  // namespace vantaline
