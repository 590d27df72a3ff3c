#include "data/UserAppSettings.h"

#include "logging/CrashReporter.h"
#include "platform/db/Database.h"

namespace vantaline {

platform::db::SchemaPtr UserAppSettings::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserAppSettings")
          .field("emailAddress", FieldType::string)
          .field("afibDetectionNotification", FieldType::boolean)
          .field("notification", FieldType::boolean, platform::Value(true))
          .field("insightsNotification", FieldType::boolean, platform::Value(true))
          .field("syncCompleteNotification", FieldType::boolean, platform::Value(true))
          .field("nightMode", FieldType::boolean)
          .field("isSynced", FieldType::boolean)
          .field("updatedTimestamp", FieldType::integer)
          .embedded("tracking", "VitalsTracking", true)
          .field("dailyReport", FieldType::boolean, platform::Value(true))
          .primaryKey("emailAddress"));
  return schema;
}

namespace appsettingsform {

// A flag given as a Bool, a number or a decimal text.
std::optional<bool> appSettingsFlagOf(const platform::Value& value) {
  if (value.isNumber())
    return value.isBool() ? value.boolValue() : value.longLongValue() != 0;
  if (const std::string* text = value.asString())
    return *text != "0" && !text->empty();
  return std::nullopt;
}

}  // namespace appsettingsform
using namespace appsettingsform;

UserAppSettings::UserAppSettings(const platform::Dictionary& dictionary) : Object(schema()) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  const std::pair<const char*, Field> flags[] = {
      {"afibDetectionNotification", kAfibDetectionNotification},
      {"notification", kNotification},
      {"insightsNotification", kInsightsNotification},
      {"syncCompleteNotification", kSyncCompleteNotification},
      {"nightMode", kNightMode},
  };
  for (const auto& [key, field] : flags)
    if (auto flag = appSettingsFlagOf(dictionary.get(key)))
      set(field, platform::Value(*flag));
}

std::optional<platform::Dictionary> UserAppSettings::uploadDictionary(
    const std::string& emailAddress) {
  auto settings = find(emailAddress);
  if (!settings)
    return std::nullopt;
  return platform::Dictionary{
      {"notification", settings->notification() ? 1 : 0},
      {"syncCompleteNotification", settings->syncCompleteNotification() ? "1" : "0"},
      {"insightsNotification", settings->insightsNotification() ? "1" : "0"},
      {"nightMode", settings->nightMode() ? 1 : 0},
      {"dailyReport", settings->dailyReport() ? 1 : 0},
      {"afibDetectionNotification", settings->afibDetectionNotification() ? 1 : 0}};
}

std::optional<UserAppSettings> UserAppSettings::find(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    CrashReporter::shared().recordError(database.error());
    return std::nullopt;
  }
  auto found = (*database)->object<UserAppSettings>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return found;
}

std::vector<VitalsTracking> UserAppSettings::tracking() const {
  // Read from the stored dictionaries, so a record whose database handle has gone still reads.
  std::vector<VitalsTracking> tracking;
  for (const platform::Value& entry : list(kTracking)) {
    if (const platform::Dictionary* fields = entry.asDictionary())
      tracking.emplace_back(
          platform::db::Object::fromDictionary(VitalsTracking::schema(), *fields));
    else if (auto object = std::dynamic_pointer_cast<platform::db::Object>(entry.asObject()))
      tracking.emplace_back(*object);
  }
  return tracking;
}

void UserAppSettings::setTracking(const std::vector<VitalsTracking>& list) {
  setEmbedded(kTracking, std::vector<platform::db::Object>(list.begin(), list.end()));
}

}  // namespace vantaline
