/*
 * Describes how the user's profile and its accepted policy versions are laid out in the database,
 * and reads and writes the parts that need more than a plain field access. A profile is found by
 * its lower-cased address, and its policy versions are embedded records that the accessors turn
 * into plain strings and back.
 */
#include "account/UserProfile.h"

#include <algorithm>
#include <cctype>

#include "platform/db/Database.h"

namespace vantaline {

// Built at the first call and shared from then on; initialising a function's static variable is
// thread-safe in C++.
platform::db::SchemaPtr PolicyVersion::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("PolicyVersion")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::integer));
  return schema;
}

platform::db::SchemaPtr UserProfile::schema() {
  using platform::db::FieldType;
  // The order of the fields matters: the Field constants are positions in this list (kEmailAddress
  // 0, kState 1, up to kWeightUnit 4), so a field inserted among them would shift the later ones.
  // New profiles start with cloudOpt and optInAnalytics true.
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
          // --- Account settings fields
          .field("name", FieldType::string)
          .field("profilePicture", FieldType::string)
          // --- End of the account settings fields
          .primaryKey("emailAddress"));
  return schema;
}

// None stands both for a database that does not open and for an address without a record; callers
// cannot tell the two apart.
std::optional<UserProfile> UserProfile::fetch(const std::string& emailAddress) {
  std::string key = emailAddress;
  // The primary key is stored in lower case, so an address typed with capitals must be lowered to
  // match. The unsigned char parameter matters because std::tolower is undefined for negative
  // values.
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

// None means the stored value is not text, such as the null that setCountry() writes for an unset
// country. Empty text is returned as it is, so callers that need a real code test for it too.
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
  // Keeps the stored order, which need not run from oldest to newest; the "value" of an entry is
  // not returned.
  for (const auto& entry : embeddedObjects(kPolicyVersionList))
    keys.push_back(entry.string(PolicyVersion::kKey));
  return keys;
}

// Builds the whole list anew from the keys given, duplicates included. Only the key of each entry
// is set, so a "value" held by an earlier entry is not carried over.
void UserProfile::setPolicyVersions(const std::vector<std::string>& keys) {
  std::vector<platform::db::Object> entries;
  for (const auto& key : keys) {
    PolicyVersion entry;
    entry.set(PolicyVersion::kKey, platform::Value(key));
    entries.push_back(entry);
  }
  setEmbedded(kPolicyVersionList, entries);
}

}  // namespace vantaline
