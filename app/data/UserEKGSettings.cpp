#include "data/UserEKGSettings.h"

#include "base/CurrentUserEmail.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

platform::db::SchemaPtr UserEKGSettings::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserEKGSettings")
          .field("emailAddress", FieldType::string)
          .link("reminders", "UserReminder")
          .field("deviceType", FieldType::string, platform::Value("KVQDeviceTypeUnknown"))
          .field("maxDuration", FieldType::integer, platform::Value(int64_t{30}))
          .field("isVoiceNotes", FieldType::boolean)
          .field("mainsFilter", FieldType::integer)
          .field("paperSize", FieldType::string, platform::Value("A4"))
          .field("filterType", FieldType::integer)
          .field("leadsConfig", FieldType::integer, platform::Value(int64_t{1}))
          .field("updatedTimestamp", FieldType::integer)
          .primaryKey("emailAddress"));
  return schema;
}

std::optional<UserEKGSettings> UserEKGSettings::current() {
  const std::string email = storedUserEmail();
  if (email.empty())
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "UserEKGSettings",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  return (*database)
      ->objects<UserEKGSettings>()
      .filter(platform::db::FieldRef("emailAddress") == platform::Value(email))
      .first();
}

std::optional<UserReminder> UserEKGSettings::reminders() const {
  auto linked = linkedObject(kReminders);
  if (!linked)
    return std::nullopt;
  return UserReminder(std::move(*linked));
}

void UserEKGSettings::setReminders(const std::optional<UserReminder>& reminder) {
  setLink(kReminders, reminder ? std::optional<platform::db::Object>(*reminder) : std::nullopt);
}

}  // namespace vantaline
