/*
 * Defines the stored layout of one switch record and a factory that fills both of its fields.
 */
#include "data/VitalsTracking.h"

namespace vantaline {

platform::db::SchemaPtr VitalsTracking::schema() {
  using platform::db::FieldType;
  // Field order must match the Field enum, whose numbers the accessors pass as indexes.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("VitalsTracking")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::boolean));
  return schema;
}

VitalsTracking VitalsTracking::make(const std::string& key, bool value) {
  VitalsTracking record;
  record.setKey(key);
  record.setValue(value);
  return record;
}

}  // namespace vantaline
