#include "medication/SmartCapDevice.h"

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

namespace smartcaprecords {

std::shared_ptr<platform::db::Database> userDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("SmartCapDevice: ",
                       "The user's database did not open: " + database.error().description());
    return nullptr;
  }
  return *database;
}

std::string lowercased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace smartcaprecords

platform::db::SchemaPtr SmartCapDevice::schema() {
  using platform::Value;
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("SmartCapDevice")
                                   .field("deviceLocalName", FieldType::string)
                                   .field("uuid", FieldType::string)
                                   .field("macAddress", FieldType::string)
                                   .field("deviceModel", FieldType::string)
                                   .field("displayName", FieldType::string)
                                   .field("serialId", FieldType::string)
                                   .field("name", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("modelName", FieldType::string)
                                   .field("userNumberInDevice", FieldType::integer, Value(1))
                                   .field("isActive", FieldType::integer, Value(1))
                                   .field("isSynced", FieldType::boolean, Value(false))
                                   .field("metaData", FieldType::string)
                                   .field("autoSync", FieldType::integer, Value(0))
                                   .field("connectedStatus", FieldType::integer, Value(0))
                                   .field("app", FieldType::string)
                                   .primaryKey("deviceLocalName"));
  return schema;
}

SmartCapDevice::SmartCapDevice(const platform::Dictionary& cloudDevice) : Object(schema()) {
  const platform::Value attributesValue = cloudDevice.get("attributes");
  const platform::Dictionary& values =
      attributesValue.isDictionary() ? *attributesValue.asDictionary() : cloudDevice;
  auto text = [&](const char* key, size_t field, bool lower = false) {
    const platform::Value* value = values.find(key);
    if (value && value->isString())
      set(field, platform::Value(lower ? smartcaprecords::lowercased(*value->asString())
                                       : *value->asString()));
  };
  auto integer = [&](const char* key, size_t field) {
    const platform::Value* value = values.find(key);
    if (value && value->isInteger())
      set(field, platform::Value(value->longLongValue()));
  };
  text("deviceLocalName", kDeviceLocalName, true);
  text("uuid", kUuid);
  text("deviceSerialID", kSerialId);
  text("deviceModel", kDeviceModel);
  text("modelName", kModelName);
  text("name", kName);
  text("displayName", kDisplayName);
  text("metaData", kMetaData);
  text("app", kApp);
  integer("isActive", kIsActive);
  integer("userNumberInDevice", kUserNumberInDevice);
  integer("autoSync", kAutoSync);
  set(kIsSynced, platform::Value(true));
  set(kUpdatedTimestamp, platform::Value(currentTimeMilliseconds()));
}

std::vector<SmartCapDevice> SmartCapDevice::unsyncedDevices() {
  using platform::db::field;
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return {};
  return database->objects<SmartCapDevice>()
      .filter(field("isSynced") != platform::Value(true))
      .toVector();
}

std::optional<SmartCapDevice> SmartCapDevice::device(const std::string& localName) {
  using platform::db::field;
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return std::nullopt;
  return database->objects<SmartCapDevice>()
      .filter(field("deviceLocalName") == platform::Value(smartcaprecords::lowercased(localName)))
      .first();
}

}  // namespace vantaline
