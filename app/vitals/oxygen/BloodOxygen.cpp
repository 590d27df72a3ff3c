#include "vitals/oxygen/BloodOxygen.h"

namespace vantaline {

platform::db::SchemaPtr BloodOxygen::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("BloodOxygen")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer));
  return schema;
}

}  // namespace vantaline
