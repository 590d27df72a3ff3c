#include "data/UserWatchSettings.h"

#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Localization.h"

namespace vantaline {
namespace watchsettingsform {

bool watchFlagOf(const platform::Value& value) {
  return value.isBool() ? value.boolValue() : value.longLongValue() != 0;
}

}  // namespace watchsettingsform
using namespace watchsettingsform;

platform::db::SchemaPtr WatchNotification::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("WatchNotification")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::integer));
  return schema;
}

platform::db::SchemaPtr UserWatchSettings::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserWatchSettings")
                                   .field("emailAddress", FieldType::string)
                                   .field("is24Hour", FieldType::boolean)
                                   .field("distanceUnit", FieldType::integer)
                                   .field("dateFormat", FieldType::integer)
                                   .embedded("notifications", "WatchNotification", true)
                                   .field("sleepStartTime", FieldType::string)
                                   .field("sleepStopTime", FieldType::string)
                                   .field("isAutoSleep", FieldType::boolean)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isSynced", FieldType::boolean)
                                   .optionalField("metaData", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

UserWatchSettings::UserWatchSettings(const platform::Dictionary& dictionary) : Object(schema()) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  if (dictionary.get("is24Hour").isNumber())
    set(kIs24Hour, platform::Value(watchFlagOf(dictionary.get("is24Hour"))));
  if (dictionary.get("distanceUnit").isNumber())
    set(kDistanceUnit, platform::Value(dictionary.get("distanceUnit").longLongValue()));
  if (dictionary.get("dateFormat").isNumber())
    set(kDateFormat, platform::Value(dictionary.get("dateFormat").longLongValue()));
  if (const std::string* start = dictionary.get("sleepStartTime").asString())
    set(kSleepStartTime, platform::Value(*start));
  if (const std::string* stop = dictionary.get("sleepStopTime").asString())
    set(kSleepStopTime, platform::Value(*stop));
  if (dictionary.get("autoSleep").isNumber())
    set(kIsAutoSleep, platform::Value(watchFlagOf(dictionary.get("autoSleep"))));
  if (const platform::Dictionary* notifications = dictionary.get("notification").asDictionary())
    setNotifications(*notifications);
}

SelectedTimeMeridian UserWatchSettings::meridian(int64_t hour) const {
  if (is24Hour())
    return {"", false};
  const bool am = hour < 12;
  return {localized(am ? "def_am" : "def_pm"), am};
}

std::optional<UserWatchSettings> UserWatchSettings::find(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserWatchSettings: the database did not open");
    return std::nullopt;
  }
  auto found = (*database)->object<UserWatchSettings>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return UserWatchSettings(found->detachedCopy());
}

std::optional<platform::Dictionary> UserWatchSettings::uploadDictionary(
    const std::string& emailAddress) {
  auto settings = find(emailAddress);
  if (!settings)
    return std::nullopt;
  platform::Dictionary out{{"is24Hour", settings->boolean(kIs24Hour) ? 1 : 0},
                           {"distanceUnit", settings->integer(kDistanceUnit)},
                           {"dateFormat", settings->integer(kDateFormat)},
                           {"sleepStartTime", settings->string(kSleepStartTime)},
                           {"sleepStopTime", settings->string(kSleepStopTime)},
                           {"autoSleep", settings->boolean(kIsAutoSleep) ? 1 : 0}};
  platform::Value existing =
      platform::UserDefaults::standard()->objectForKey("existingNotificationSettings");
  if (existing.isPresent())
    out.set("notification", existing);
  return out;
}

std::map<std::string, int64_t> UserWatchSettings::notificationSettings() const {
  std::map<std::string, int64_t> out;
  const platform::Array* entries = value(kNotifications).asArray();
  if (entries) {
    for (const platform::Value& entry : *entries)
      if (const platform::Dictionary* values = entry.asDictionary())
        out[values->get("key").stringOr("")] = values->get("value").longLongValue() != 0 ? 1 : 0;
    return out;
  }
  for (const auto& entry : embeddedObjects(kNotifications))
    out[entry.string(WatchNotification::kKey)] =
        entry.integer(WatchNotification::kValue) != 0 ? 1 : 0;
  return out;
}

void UserWatchSettings::setNotifications(const platform::Dictionary& notifications) {
  std::vector<platform::db::Object> entries;
  for (const auto& [key, value] : notifications) {
    if (!value.isNumber())
      continue;
    WatchNotification entry;
    entry.set(WatchNotification::kKey, platform::Value(key));
    entry.set(WatchNotification::kValue, platform::Value(value.longLongValue()));
    entries.push_back(entry);
  }
  setEmbedded(kNotifications, entries);
}

}  // namespace vantaline
