#include "ecg/EKGDevice.h"

namespace vantaline {

platform::db::SchemaPtr EKGDevice::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("EKGDevice").field("deviceType", FieldType::string));
  return schema;
}

}  // namespace vantaline
