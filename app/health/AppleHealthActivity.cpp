#include "health/AppleHealthActivity.h"

namespace vantaline {

platform::db::SchemaPtr AppleHealthActivity::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("AppleHealthActivity")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer));
  return schema;
}

}  // namespace vantaline
