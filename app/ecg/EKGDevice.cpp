/*
 * Gives the recording device its database schema and converts it from and to a dictionary. The
 * same six keys appear in all three places, so a field that is added or renamed has to be changed
 * in each.
 */
#include "ecg/EKGDevice.h"

#include "ecg/EKGRecordParts.h"

namespace vantaline {

platform::db::SchemaPtr EKGDevice::schema() {
  using platform::db::FieldType;
  // Built on the first call and shared by all later ones; initialisation of a local static is
  // thread-safe.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("EKGDevice")
          .field("deviceType", FieldType::string, platform::Value(KVQDeviceTypeUnknown))
          .field("hardwareRevision", FieldType::string)
          .field("firmwareRevision", FieldType::string)
          .field("serialNumber", FieldType::string)
          .field("batteryLevel", FieldType::real)
          .field("uuid", FieldType::string));
  return schema;
}

// Only a value that is not a dictionary gives none; a dictionary lacking some of the keys still
// gives a device.
std::optional<EKGDevice> EKGDevice::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* members = value.asDictionary();
  if (!members)
    return std::nullopt;
  using ekgparts::text;
  EKGDevice device;
  device.setDeviceType(text(*members, "deviceType"));
  device.setHardwareRevision(text(*members, "hardwareRevision"));
  device.setFirmwareRevision(text(*members, "firmwareRevision"));
  device.setSerialNumber(text(*members, "serialNumber"));
  device.setBatteryLevel(ekgparts::floatOrText(*members, "batteryLevel"));
  device.setUuid(text(*members, "uuid"));
  return device;
}

platform::Dictionary EKGDevice::toDictionary() const {
  platform::Dictionary out;
  out.set("deviceType", platform::Value(deviceType()));
  out.set("hardwareRevision", platform::Value(hardwareRevision()));
  out.set("firmwareRevision", platform::Value(firmwareRevision()));
  out.set("serialNumber", platform::Value(serialNumber()));
  // Goes out as text, not as a number, which is why fromDictionary() reads this key through
  // floatOrText().
  out.set("batteryLevel", platform::Value(ekgparts::shortestDecimal(batteryLevel())));
  out.set("uuid", platform::Value(uuid()));
  return out;
}

}  // namespace vantaline
