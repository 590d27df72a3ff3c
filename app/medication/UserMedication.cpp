#include "medication/UserMedication.h"

namespace vantaline {

platform::db::SchemaPtr UserMedication::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserMedication")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("id", FieldType::string));
  return schema;
}

}  // namespace vantaline
