#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

platform::db::SchemaPtr BloodPressure::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("BloodPressure")
                                   .field("startDate", FieldType::integer)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .field("deviceSeries", FieldType::string)
                                   .optionalField("ekgID", FieldType::string)
                                   .field("errorCode", FieldType::integer)
                                   .field("errorCodeNightMode", FieldType::integer)
                                   .field("isHistoricData", FieldType::boolean)
                                   .field("isHealthAppSynced", FieldType::boolean)
                                   .field("isHealthAppHistoricData", FieldType::boolean)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("systolic", FieldType::integer)
                                   .field("diastolic", FieldType::integer)
                                   .field("pulse", FieldType::integer)
                                   .field("userId", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("isDeleted", FieldType::boolean)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
