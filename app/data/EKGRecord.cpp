#include "data/EKGRecord.h"

namespace vantaline {

platform::db::SchemaPtr EKGRecord::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGRecord")
                                   .field("uuid", FieldType::string)
                                   .field("measurementDate", FieldType::integer)
                                   .field("duration", FieldType::integer)
                                   .field("isDeleted", FieldType::boolean)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .embedded("device", "EKGDevice")
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("originalPath", FieldType::string)
                                   .embedded("originalFile", "EKGFileObject")
                                   .field("enhancedPath", FieldType::string)
                                   .embedded("enhancedFile", "EKGFileObject")
                                   .field("voiceNotes", FieldType::string));
  return schema;
}

}  // namespace vantaline
