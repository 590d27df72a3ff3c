#include "vitals/activity/Activity.h"

namespace vantaline {

platform::db::SchemaPtr Activity::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Activity")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("startDate", FieldType::integer)
                                   .field("userId", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("steps", FieldType::real)
                                   .field("aerobicSteps", FieldType::real)
                                   .field("distance", FieldType::real)
                                   .field("calories", FieldType::real)
                                   .field("normalSteps", FieldType::real)
                                   .field("joggingSteps", FieldType::real)
                                   .field("fastSteps", FieldType::real)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
