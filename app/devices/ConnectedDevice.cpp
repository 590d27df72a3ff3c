/*
 * Maps paired-device records between the database layer and the app. The two schemas fix the
 * position of the stored fields, and the accessors read and write by those positions, so schema
 * and positions must change together. The static query builds one predicate from the requested
 * filters and lets the database filter and sort.
 */
#include "devices/ConnectedDevice.h"

#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

// The order of the field() calls must match the Field enum, because the getters go by index:
// isActive is the eighth entry and is read as kIsActive = 7. A new field therefore belongs at the
// end of both. The static is built once and shared by later calls.
platform::db::SchemaPtr ConnectedDevice::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ConnectedDevice")
                                   .field("uuid", FieldType::string)
                                   .field("deviceSeries", FieldType::string)
                                   .embedded("sequenceNumbers", "SequenceNumber", true)
                                   .field("deviceLocalName", FieldType::string)
                                   .field("deviceModel", FieldType::string)
                                   .field("serialId", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isActive", FieldType::integer, platform::Value(1))
                                   .field("isTeleHealth", FieldType::boolean)
                                   .field("autoSync", FieldType::integer, platform::Value(1))
                                   .field("app", FieldType::string));
  return schema;
}

// The defaults are taken from a default-constructed SequenceNumber, so struct and stored record
// cannot drift apart. The order, user then value, is what the indexes 0 and 1 below rely on.
platform::db::SchemaPtr ConnectedDevice::sequenceNumberSchema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("SequenceNumber")
          .field("user", FieldType::integer, platform::Value(SequenceNumber().user))
          .field("value", FieldType::integer, platform::Value(SequenceNumber().value)));
  return schema;
}

std::vector<SequenceNumber> ConnectedDevice::sequenceNumbers() const {
  std::vector<SequenceNumber> out;
  for (const platform::db::Object& entry : embeddedObjects(kSequenceNumbers))
    out.push_back(SequenceNumber{entry.integer(0), entry.integer(1)});
  return out;
}

void ConnectedDevice::setSequenceNumbers(const std::vector<SequenceNumber>& numbers) {
  std::vector<platform::db::Object> entries;
  for (const SequenceNumber& number : numbers) {
    platform::db::Object entry(sequenceNumberSchema());
    entry.set(size_t{0}, platform::Value(number.user));
    entry.set(size_t{1}, platform::Value(number.value));
    entries.push_back(entry);
  }
  setEmbedded(kSequenceNumbers, entries);
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::devices(
    int64_t autoSync,
    int64_t isActive,
    int64_t teleHealth,
    bool currentAppOnly,
    platform::db::Database& database) {
  using platform::db::field;
  platform::db::Predicate condition = field("uuid") != platform::Value("");
  if (autoSync != -1)
    condition = condition && field("autoSync") == platform::Value(autoSync);
  if (teleHealth != -1)
    condition = condition && field("isTeleHealth") == platform::Value(teleHealth == 1);
  if (isActive != -1)
    condition = condition && field("isActive") == platform::Value(isActive);
  if (currentAppOnly)
    condition = condition && platform::db::Predicate::contains("app", thisAppMarker);
  auto found = database.objects<ConnectedDevice>()
                   .filter(condition)
                   .sorted("updatedTimestamp", false)
                   .toVector();
  // A returned vector thus has at least one element, and callers test the optional instead of the
  // size.
  if (found.empty())
    return std::nullopt;
  return found;
}

}  // namespace vantaline
