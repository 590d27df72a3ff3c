#include "vitals/sleep/Sleep.h"

namespace vantaline {

platform::db::SchemaPtr Sleep::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Sleep")
                                   .embedded("bodyMotionLevel", "ListInt", true)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("startDate", FieldType::integer)
                                   .field("endDate", FieldType::integer)
                                   .field("userId", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
