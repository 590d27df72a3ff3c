#include "medication/Reminder.h"

namespace vantaline {

platform::db::SchemaPtr Reminder::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Reminder")
                                   .field("physician", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("id", FieldType::string));
  return schema;
}

}  // namespace vantaline
