/*
 * Describes the stored fields of a series to the database, in the order in which the accessors
 * address them.
 */
#include "vitals/bloodpressure/PPWData.h"

namespace vantaline {

platform::db::SchemaPtr PPWData::schema() {
  using platform::db::FieldType;
  // Built once and shared by all objects. The order must match the Field enum: "ppw" stands fifth
  // because kPpw is 4, and a field inserted midway would shift those behind it.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("PPWData")
                                   .field("date", FieldType::integer)
                                   .field("timeZone", FieldType::integer)
                                   .field("localTime", FieldType::integer)
                                   .field("userNo", FieldType::integer)
                                   .field("ppw", FieldType::list)
                                   .field("measurementInternalError", FieldType::integer)
                                   .field("deviceInternalError", FieldType::integer)
                                   .field("numberOfMeasurements", FieldType::integer));
  return schema;
}

}  // namespace vantaline
