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
          .primaryKey("emailAddress"));
  return schema;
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

}  // namespace vantaline
