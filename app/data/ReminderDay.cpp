#include "data/ReminderDay.h"

namespace vantaline {

platform::db::SchemaPtr ReminderDay::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ReminderDay")
                                   .field("id", FieldType::string)
                                   .field("skippable", FieldType::boolean)
                                   .field("day", FieldType::string)
                                   .field("enable", FieldType::boolean)
                                   .primaryKey("id"));
  return schema;
}

}  // namespace vantaline
