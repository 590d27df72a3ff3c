#include "data/UserReminder.h"

namespace vantaline {

platform::db::SchemaPtr UserReminder::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserReminder")
                                   .field("enabled", FieldType::boolean)
                                   .field("type", FieldType::string)
                                   .link("days", "ReminderDay", true)
                                   .field("hour", FieldType::integer)
                                   .field("minute", FieldType::integer)
                                   .field("id", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .primaryKey("id"));
  return schema;
}

std::vector<ReminderDay> UserReminder::days() const {
  std::vector<ReminderDay> days;
  for (platform::db::Object& day : linkedObjects(kDays))
    days.emplace_back(std::move(day));
  return days;
}

void UserReminder::setDays(const std::vector<ReminderDay>& days) {
  setLinks(kDays, std::vector<platform::db::Object>(days.begin(), days.end()));
}

}  // namespace vantaline
