#include "account/UserProfile.h"

namespace vantaline {

platform::db::SchemaPtr UserProfile::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserProfile")
                                   .field("emailAddress", FieldType::string)
                                   .field("state", FieldType::string)
                                   .field("oneTrustUser", FieldType::boolean)
                                   .field("locale", FieldType::string)
                                   .field("weightUnit", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

}  // namespace vantaline
