#include "devices/connectivity/ConnectedDevice.h"

namespace vantaline {

platform::db::SchemaPtr ConnectedDevice::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ConnectedDevice")
                                   .field("uuid", FieldType::string)
                                   .field("deviceSeries", FieldType::string)
                                   .embedded("sequenceNumbers", "SequenceNumber", true));
  return schema;
}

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

}  // namespace vantaline
