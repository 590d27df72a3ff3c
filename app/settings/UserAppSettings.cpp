#include "settings/UserAppSettings.h"

namespace vantaline {

platform::db::SchemaPtr UserAppSettings::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserAppSettings")
                                   .field("emailAddress", FieldType::string)
                                   .field("afibDetectionNotification", FieldType::boolean)
                                   .primaryKey("emailAddress"));
  return schema;
}

}  // namespace vantaline
