#include "data/UserMedicalConditions.h"

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"

namespace vantaline {
namespace medicalconditionsform {

constexpr std::pair<const char*, UserMedicalConditions::Field> kValueKeys[] = {
    {"bloodpressuresys", UserMedicalConditions::kSystolic},
    {"bloodpressuredia", UserMedicalConditions::kDiastolic},
    {"hdl", UserMedicalConditions::kHdl},
    {"totalcholestrol", UserMedicalConditions::kTotalCholestrol},
};

bool isValueKey(const std::string& key) {
  for (const auto& entry : kValueKeys)
    if (key == entry.first)
      return true;
  return false;
}

}  // namespace medicalconditionsform
using namespace medicalconditionsform;

platform::db::SchemaPtr MedicalCondition::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("MedicalCondition")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::boolean));
  return schema;
}

platform::db::SchemaPtr UserMedicalConditions::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserMedicalConditions")
                                   .field("emailAddress", FieldType::string)
                                   .field("systolic", FieldType::integer)
                                   .field("diastolic", FieldType::integer)
                                   .field("hdl", FieldType::integer)
                                   .field("totalCholestrol", FieldType::integer)
                                   .embedded("conditions", "MedicalCondition", true)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isSynced", FieldType::boolean)
                                   .optionalField("metaData", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

UserMedicalConditions::UserMedicalConditions(const platform::Dictionary& dictionary)
    : Object(schema()) {
  for (const auto& [key, field] : kValueKeys)
    if (dictionary.get(key).isNumber())
      set(field, platform::Value(dictionary.get(key).longLongValue()));
  std::vector<platform::db::Object> conditions;
  for (const auto& [key, value] : dictionary) {
    if (isValueKey(key) || !value.isNumber())
      continue;
    MedicalCondition condition;
    condition.set(MedicalCondition::kKey, platform::Value(key));
    condition.set(MedicalCondition::kValue, platform::Value(value.longLongValue() != 0));
    conditions.push_back(condition);
  }
  setEmbedded(kConditions, conditions);
}

std::optional<UserMedicalConditions> UserMedicalConditions::find(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserMedicalConditions: the database did not open");
    return std::nullopt;
  }
  auto found = (*database)->object<UserMedicalConditions>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return UserMedicalConditions(found->detachedCopy());
}

std::optional<UserMedicalConditions> UserMedicalConditions::save(
    const platform::Dictionary& dictionary,
    const std::string& emailAddress,
    platform::db::Database& database,
    bool isSynced) {
  UserMedicalConditions record(dictionary);
  record.setEmailAddress(emailAddress);
  record.setIsSynced(isSynced);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  if (database.isInWriteTransaction()) {
    database.add(record, platform::db::UpdatePolicy::all);
    return record;
  }
  auto written = database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "UserMedicalConditions: not saved");
    return std::nullopt;
  }
  return record;
}

std::optional<platform::Dictionary> UserMedicalConditions::uploadDictionary(
    const std::string& emailAddress) {
  auto record = find(emailAddress);
  if (!record)
    return std::nullopt;
  platform::Dictionary out;
  for (const auto& [key, field] : kValueKeys)
    out.set(key, record->integer(field));
  const platform::Array* entries = record->value(kConditions).asArray();
  if (entries) {
    for (const platform::Value& entry : *entries)
      if (const platform::Dictionary* values = entry.asDictionary())
        out.set(values->get("key").stringOr(""), values->get("value").boolValue() ? 1 : 0);
  } else {
    for (const auto& entry : record->embeddedObjects(kConditions))
      out.set(entry.string(MedicalCondition::kKey),
              entry.boolean(MedicalCondition::kValue) ? 1 : 0);
  }
  return out;
}

}  // namespace vantaline
