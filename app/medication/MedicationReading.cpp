#include "medication/MedicationReading.h"

namespace vantaline {

platform::db::SchemaPtr MedicationReading::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("MedicationReading")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("readingId", FieldType::string));
  return schema;
}

}  // namespace vantaline
