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
