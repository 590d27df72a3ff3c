#include "vitals/weight/Weight.h"

namespace vantaline {

platform::db::SchemaPtr Weight::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Weight")
                                   .field("startDate", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("measurement", FieldType::real)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .field("isHistoricData", FieldType::boolean)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("userId", FieldType::integer)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
