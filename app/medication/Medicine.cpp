#include "medication/Medicine.h"

namespace vantaline {

platform::db::SchemaPtr Medicine::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Medicine")
                                   .field("medicineID", FieldType::string)
                                   .field("medicineName", FieldType::string)
                                   .field("metaData", FieldType::string)
                                   .primaryKey("medicineID"));
  return schema;
}

}  // namespace vantaline
