// ConnectedDeviceManager: the paired devices the web service lists for a user who signs in on this
// phone, stored as synced device records.
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "sync/CloudDeviceImport.h"

namespace vantaline {
namespace clouddevices {

std::string textEntry(const platform::Dictionary& values, const char* key) {
  const std::string* text = values.get(key).asString();
  return text ? *text : std::string();
}

// A device record from the upload form the service keeps; none without a local name.
std::optional<ConnectedDevice> deviceFromCloud(const platform::Dictionary& values) {
  const std::string localName = textEntry(values, "deviceLocalName");
  if (localName.empty())
    return std::nullopt;
  ConnectedDevice device;
  device.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(localName));
  device.setUuid(textEntry(values, "uuid"));
  device.setSerialId(textEntry(values, "deviceSerialID"));
  device.setModelName(textEntry(values, "modelName"));
  device.setDeviceModel(textEntry(values, "deviceModel"));
  device.setDisplayName(textEntry(values, "name"));
  device.setProximityUUID(textEntry(values, "proximityUuid"));
  device.setApp(textEntry(values, "app"));
  device.setResume(textEntry(values, "resume"));
  if (values.get("deviceSeries").isString())
    device.setDeviceSeries(textEntry(values, "deviceSeries"));
  const std::pair<const char*, void (ConnectedDevice::*)(int64_t)> integers[] = {
      {"isActive", &ConnectedDevice::setIsActive},
      {"autoSync", &ConnectedDevice::setAutoSync},
      {"minor", &ConnectedDevice::setMinorValue},
      {"major", &ConnectedDevice::setMajorValue},
      {"dci", &ConnectedDevice::setDci},
      {"userNumberInDevice", &ConnectedDevice::setUserNumberInDevice},
  };
  for (const auto& [key, setter] : integers)
    if (values.get(key).isNumber())
      (device.*setter)(values.get(key).longLongValue());
  device.setIsSynced(true);
  return device;
}

}  // namespace clouddevices

void ConnectedDeviceManager::saveDevices(const platform::Array& cloudDevices) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "ConnectedDevice: the listed devices were not stored");
    return;
  }
  auto written = (*database)->write([&] {
    for (const platform::Value& entry : cloudDevices)
      if (const platform::Dictionary* values = entry.asDictionary())
        if (auto device = clouddevices::deviceFromCloud(*values))
          (*database)->add(*device, platform::db::UpdatePolicy::all);
  });
  if (!written)
    LogManager::addError(written.error(), "ConnectedDevice: the listed devices were not stored");
}

// The cloud layer stores a sign-in's device list through the registry.
const bool cloudDeviceImportInstalled = [] {
  cloudDeviceImport().saveDevices = [](const platform::Array& devices) {
    ConnectedDeviceManager::saveDevices(devices);
  };
  return true;
}();

}  // namespace vantaline
