/*
 * Defines the three-field schema of a recording file and converts between such an object and the
 * dictionary form exchanged with the web service.
 */
#include "ecg/EKGFileObject.h"

namespace vantaline {

platform::db::SchemaPtr EKGFileObject::schema() {
  using platform::db::FieldType;
  // The order must match the Field enum, because the accessors address fields by index: `expires`
  // is 0, `key` 1, `url` 2.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGFileObject")
                                   .field("expires", FieldType::integer)
                                   .field("key", FieldType::string)
                                   .field("url", FieldType::string));
  return schema;
}

std::optional<EKGFileObject> EKGFileObject::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* members = value.asDictionary();
  if (!members)
    return std::nullopt;
  // Starts from the schema's defaults, so a missing or mistyped key leaves its field alone instead
  // of failing the read.
  EKGFileObject file;
  if ((*members)["expires"].isNumber())
    file.setExpires((*members)["expires"].integerValue());
  if (const std::string* key = (*members)["key"].asString())
    file.setKey(*key);
  if (const std::string* url = (*members)["url"].asString())
    file.setUrl(*url);
  return file;
}

platform::Dictionary EKGFileObject::toDictionary() const {
  platform::Dictionary out;
  out.set("expires", platform::Value(expires()));
  out.set("key", platform::Value(key()));
  out.set("url", platform::Value(url()));
  return out;
}

}  // namespace vantaline
