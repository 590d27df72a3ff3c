/*
 * Keeps one record of medical conditions per address and converts it to and from the profile's
 * section, where four fixed keys carry numbers as texts and the remaining keys are yes/no
 * conditions. A download enters through saveDownloaded and the dictionary constructor, an edit
 * through saveLocal, and dictionary builds the section for upload. The sync flag decides between
 * the two sources: an edit clears it, and while it is clear a download does not replace the
 * record.
 */
#include "data/UserMedicalConditions.h"

#include <climits>
#include "base/Milliseconds.h"
#include "logging/LogManager.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {
namespace medicalconditionsform {

// The one list of keys that hold numbers, used in both directions: the constructor reads by it,
// dictionary writes by it, and isValueKey keeps these keys out of the conditions. A number added
// here is handled in all three places.
constexpr std::pair<const char*, UserMedicalConditions::Field> kValueKeys[] = {
    {"bloodpressuresys", UserMedicalConditions::kSystolic},
    {"bloodpressuredia", UserMedicalConditions::kDiastolic},
    {"hdl", UserMedicalConditions::kHdl},
    {"totalcholestrol", UserMedicalConditions::kTotalCholestrol},
};

// The leading decimal integer after leading blanks, with an optional sign; 0 without one.
int64_t sectionInteger(const std::string& text) {
  size_t at = text.find_first_not_of(" \t\n\r");
  if (at == std::string::npos)
    return 0;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-')
    negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Up to 922337203685477579, ten times the value plus 9 still fits, so the multiplication
    // cannot overflow. Above that the reading stops and the digits taken so far are the result,
    // which can also be negated without overflow.
    if (value > (INT64_MAX - 9) / 10)
      break;
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

// A whole number of the section (a Boolean counts as 1 or 0).
bool isWholeNumber(const platform::Value& value) {
  if (value.isBool() || value.isInteger())
    return true;
  // A number stored as a double passes when it equals its integer form: 2.0 does, 2.5 does not. A
  // text is no number and fails.
  return value.isNumber() && value.doubleValue() == static_cast<double>(value.longLongValue());
}

bool isValueKey(const std::string& key) {
  for (const auto& entry : kValueKeys)
    if (key == entry.first)
      return true;
  return false;
}

// The record's conditions (key, on) in order, from a stored or a detached record.
std::vector<std::pair<std::string, bool>> conditionEntries(const UserMedicalConditions& record) {
  std::vector<std::pair<std::string, bool>> out;
  // The list comes in two forms, as an array of dictionaries or as embedded objects, and the array
  // is tried first. An empty array is a valid answer and ends here too. Elements that are not
  // dictionaries are skipped.
  if (const platform::Array* entries = record.value(UserMedicalConditions::kConditions).asArray()) {
    for (const platform::Value& entry : *entries)
      if (const platform::Dictionary* values = entry.asDictionary())
        out.emplace_back(values->get("key").stringOr(""), values->get("value").boolValue());
    return out;
  }
  for (const auto& entry : record.embeddedObjects(UserMedicalConditions::kConditions))
    out.emplace_back(entry.string(MedicalCondition::kKey), entry.boolean(MedicalCondition::kValue));
  return out;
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
  setUpdatedTimestamp(currentTimeMilliseconds());
  // A number key whose value is not a text is passed over and its field keeps the default; the
  // loop below skips that key as well, so it does not turn into a condition.
  for (const auto& [key, field] : kValueKeys)
    if (const std::string* text = dictionary.get(key).asString())
      set(field, platform::Value(sectionInteger(*text)));
  platform::Dictionary conditions;
  for (const auto& [key, value] : dictionary) {
    if (isValueKey(key))
      continue;
    // One unsuitable entry discards the whole list, not just itself. For hdl "55", smoker true and
    // note "x", the record keeps HDL 55 and has no conditions. The conditions are collected first
    // and stored only after the loop, so no partial list is left behind.
    if (!isWholeNumber(value)) {
      setEmbedded(kConditions, std::vector<platform::db::Object>());
      return;
    }
    // Booleans become 1 or 0 because replaceConditions judges each entry by its integer.
    conditions.set(key,
                   value.isBool() ? platform::Value(int64_t{value.boolValue() ? 1 : 0}) : value);
  }
  replaceConditions(conditions);
}

void UserMedicalConditions::replaceConditions(const platform::Dictionary& conditions) {
  std::vector<platform::db::Object> list;
  for (const auto& [key, value] : conditions) {
    MedicalCondition condition;
    condition.set(MedicalCondition::kKey, platform::Value(key));
    // Any non-zero integer means on, so 2 is stored as true and goes out as 1 in the next upload.
    condition.set(MedicalCondition::kValue, platform::Value(value.longLongValue() != 0));
    list.push_back(condition);
  }
  setEmbedded(kConditions, list);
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
  // The caller gets a detached copy: changing it does not alter the stored record, and saveLocal
  // is the way to write the changes back.
  return UserMedicalConditions(found->detachedCopy());
}

std::optional<UserMedicalConditions> UserMedicalConditions::saveDownloaded(
    const platform::Dictionary& dictionary,
    const std::string& emailAddress,
    platform::db::Database& database,
    bool isSynced) {
  // This check must come before the new record is built and added, since the add replaces every
  // field and would wipe out an edit that has not been uploaded. With no stored record, or a
  // synced one, the download goes ahead.
  if (auto stored = database.object<UserMedicalConditions>(platform::Value(emailAddress));
      stored && !UserMedicalConditions(*stored).isSynced()) {
    platform::Log::write(platform::LogLevel::Info, "UserMedicalConditions",
                         "a download leaves the record waiting for upload");
    return UserMedicalConditions(stored->detachedCopy());
  }
  UserMedicalConditions record(dictionary);
  record.setEmailAddress(emailAddress);
  // Passing false makes the downloaded record count as waiting for upload, so later downloads
  // leave it in place until the flag is set.
  record.setIsSynced(isSynced);
  // Inside a transaction opened by the caller the record is only added; whether it lasts depends
  // on the caller's commit, and a failure there is not reported by this method.
  if (database.isInWriteTransaction()) {
    database.add(record, platform::db::UpdatePolicy::all);
    return record;
  }
  auto written =
      database.writeSilently([&] { database.add(record, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "UserMedicalConditions: not saved");
    return std::nullopt;
  }
  return record;
}

platform::Result<UserMedicalConditions> UserMedicalConditions::saveLocal(
    UserMedicalConditions record,
    const std::string& emailAddress,
    platform::db::Database& database) {
  // Detaching a stored record lets the address, stamp and flag be set outside a write. They are
  // set after the copy, so whatever the caller had in these three fields is overridden.
  UserMedicalConditions stored(record.isManaged() ? record.detachedCopy()
                                                  : platform::db::Object(record));
  stored.setEmailAddress(emailAddress);
  stored.setUpdatedTimestamp(currentTimeMilliseconds());
  stored.setIsSynced(false);
  auto written =
      database.writeSilently([&] { database.add(stored, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addError(written.error(), "UserMedicalConditions: the record was not saved");
    return tl::unexpected(written.error());
  }
  return stored;
}

std::optional<platform::Dictionary> UserMedicalConditions::dictionary(
    const std::string& emailAddress) {
  auto record = find(emailAddress);
  if (!record)
    return std::nullopt;
  platform::Dictionary out;
  // All four numbers are sent, an unset one as "0". They go in as texts and the conditions as
  // integers, the same forms the dictionary constructor expects, so a section survives the round
  // trip.
  for (const auto& [key, field] : kValueKeys)
    out.set(key, platform::Value(std::to_string(record->integer(field))));
  for (const auto& [key, on] : conditionEntries(*record)) {
    if (isValueKey(key)) {
      platform::Log::write(platform::LogLevel::Warning, "UserMedicalConditions",
                           "a condition named like a number is not sent: " + key);
      continue;
    }
    out.set(key, platform::Value(int64_t{on ? 1 : 0}));
  }
  return out;
}

}  // namespace vantaline
