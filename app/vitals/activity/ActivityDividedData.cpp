#include "vitals/activity/ActivityDividedData.h"

namespace vantaline {

platform::db::SchemaPtr ActivityDividedData::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ActivityDividedData")
                                   .embedded("measurementDetails", "ListInt", true));
  return schema;
}

}  // namespace vantaline
