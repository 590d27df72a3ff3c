#include "vitals/activity/Activity.h"

namespace vantaline {

platform::db::SchemaPtr Activity::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Activity")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer));
  return schema;
}

}  // namespace vantaline
