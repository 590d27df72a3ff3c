// SmartCapDevice: the stored record of a smart medication cap of the user, keyed by its local
// name in lower case. The cloud's device list brings the caps the user registered; the device
// upload sends those not synced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class SmartCapDevice : public platform::db::Object {
 public:
  enum Field : size_t {
    kDeviceLocalName = 0,
    kUuid,
    kMacAddress,
    kDeviceModel,
    kDisplayName,
    kSerialId,
    kName,
    kUpdatedTimestamp,
    kModelName,
    kUserNumberInDevice,
    kIsActive,
    kIsSynced,
    kMetaData,
    kAutoSync,
    kConnectedStatus,
    kApp,
  };

  static platform::db::SchemaPtr schema();
  SmartCapDevice() : Object(schema()) {}
  explicit SmartCapDevice(platform::db::Object object) : Object(std::move(object)) {}
  // A new, unstored record from one device dictionary of the cloud's device list (the values of
  // its "attributes" dictionary; entries of another type are left at their defaults). The cloud
  // holds it as it is, so it is synced.
  explicit SmartCapDevice(const platform::Dictionary& cloudDevice);

  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  std::string uuid() const { return string(kUuid); }
  std::string deviceModel() const { return string(kDeviceModel); }
  std::string displayName() const { return string(kDisplayName); }
  std::string serialId() const { return string(kSerialId); }
  std::string name() const { return string(kName); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  std::string modelName() const { return string(kModelName); }
  int64_t userNumberInDevice() const { return integer(kUserNumberInDevice); }
  int64_t isActive() const { return integer(kIsActive); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t autoSync() const { return integer(kAutoSync); }
  // 0: not connected.
  int64_t connectedStatus() const { return integer(kConnectedStatus); }
  void setConnectedStatus(int64_t v) { set(kConnectedStatus, platform::Value(v)); }
  std::string app() const { return string(kApp); }

  // The records whose isSynced is not true, from the user's database opened on the calling
  // thread; empty, and logged, when it does not open.
  static std::vector<SmartCapDevice> unsyncedDevices();
  // The record whose local name equals the lower-cased name, from the user's database opened on
  // the calling thread.
  static std::optional<SmartCapDevice> device(const std::string& localName);
};

}  // namespace vantaline
