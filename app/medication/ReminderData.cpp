#include "medication/ReminderData.h"

namespace vantaline {

platform::db::SchemaPtr ReminderData::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("ReminderData").field("id", FieldType::string).primaryKey("id"));
  return schema;
}

}  // namespace vantaline
