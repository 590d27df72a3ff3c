#include "data/Temperature.h"

namespace vantaline {

platform::db::SchemaPtr Temperature::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Temperature")
                                   .field("startDate", FieldType::integer)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .field("isHistoricData", FieldType::boolean)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("temperature", FieldType::real)
                                   .field("temperatureUnit", FieldType::integer)
                                   .field("temperatureInCelsius", FieldType::real)
                                   .field("userId", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .primaryKey("startDate"));
  return schema;
}

}  // namespace vantaline
