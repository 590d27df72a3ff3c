#include "data/BloodOxygen.h"

namespace vantaline {

platform::db::SchemaPtr BloodOxygen::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("BloodOxygen")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("startDate", FieldType::integer)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .field("spo2", FieldType::integer)
                                   .field("pulse", FieldType::integer)
                                   .field("userId", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("isDeleted", FieldType::boolean)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
