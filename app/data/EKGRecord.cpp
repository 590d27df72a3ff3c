/*
 * Defines how an ECG record is stored and what a new one starts with. The schema is built once and
 * shared by every record the constructor makes. The optional-text helpers reach fields by their
 * index in that schema, while stamp() resets the two timestamps that tell whether a record waits
 * for upload.
 */
#include "data/EKGRecord.h"

#include "base/Milliseconds.h"
#include "data/UserProfile.h"

namespace vantaline {

namespace {

// The fields the ECG lists test and read, led by the stored order they list in: an index of these
// answers the lists without reading the records.
std::vector<std::string> ekgRecordListedFields() {
  // The stored order has to stay first for the index to give the rows in list order. A field that
  // a list newly tests or reads belongs here too, or the index alone can no longer answer that
  // list.
  return {platform::db::RecordSchema::storedOrder,
          "isDeleted",
          "deviceType",
          "starredByUser",
          "isGuestUser",
          "determination",
          "overReads",
          "uuid",
          "measurementDate",
          "measurementLocalDate"};
}

}  // namespace

platform::db::SchemaPtr EKGRecord::schema() {
  using platform::db::FieldType;
  // A field's position is the index by which value() and set() reach it, so a field inserted in
  // the middle shifts all later ones, and the indexes used for them must move along. Names in
  // ekgRecordListedFields() must also follow a rename here.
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
                                   .field("voiceNotes", FieldType::string)
                                   .embedded("audioFile", "EKGFileObject")
                                   .embedded("ekgImage", "EKGFileObject")
                                   .field("timeZoneOffset", FieldType::integer)
                                   .field("filesDirectory", FieldType::string)
                                   .embedded("config", "EKGRecordingConfig")
                                   .embedded("evaluationResult", "EKGEvaluation")
                                   .field("starredByUser", FieldType::boolean)
                                   .field("transferDate", FieldType::integer)
                                   .optionalField("latitude", FieldType::string)
                                   .optionalField("longitude", FieldType::string)
                                   .optionalField("zipCode", FieldType::string)
                                   .field("timeZone", FieldType::string)
                                   .field("notes", FieldType::string)
                                   .field("metaData", FieldType::string)
                                   .optionalField("app", FieldType::string)
                                   .embedded("categories", "EKGCategories")
                                   .field("isGuestUser", FieldType::boolean)
                                   .field("isHealthAppSynced", FieldType::boolean)
                                   .embedded("overReads", "EKGOverReads", true)
                                   .field("createdDate", FieldType::integer)
                                   .optionalField("deviceType", FieldType::string)
                                   .optionalField("determination", FieldType::string)
                                   .primaryKey("uuid")
                                   .compoundIndex(ekgRecordListedFields()));
  return schema;
}

// A new record takes the current offset text and the current time. The primary key uuid is not
// assigned here, so the code that creates the record has to supply it.
EKGRecord::EKGRecord() : Object(schema()) {
  setTimeZone(currentOffsetText());
  setUpdatedTimestamp(currentTimeMilliseconds());
}

// None when the field holds no text; an empty text comes back as an empty text, not as none.
std::optional<std::string> EKGRecord::optionalText(size_t index) const {
  const std::string* s = value(index).asString();
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

// No value is written as an empty Value, which optionalText reads back as none. This suits fields
// declared with optionalField, such as latitude or zipCode.
void EKGRecord::setOptionalText(size_t index, const std::optional<std::string>& v) {
  set(index, v ? platform::Value(*v) : platform::Value());
}

// Marks the record as changed locally: with syncTimestamp 0 it lies behind updatedTimestamp, the
// state DownloadedRecords treats as waiting for upload. Stamped at 5000, the record survives a
// download whose cloud time is 4000 but is replaced by one of 6000. A change made without this
// call leaves the old timestamps, so a synchronised record would still look synchronised and a
// download could overwrite the change.
void EKGRecord::stamp() {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
}

}  // namespace vantaline
