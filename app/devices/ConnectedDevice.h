// ConnectedDevice: the stored record of a paired device.
// Only the fields other parts of the app read and write so far are declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/SequenceNumber.h"
#include "platform/db/Object.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class ConnectedDevice : public platform::db::Object {
 public:
  enum Field : size_t {
    kUuid = 0,
    kDeviceSeries = 1,
    kSequenceNumbers = 2,
    kDeviceLocalName = 3,
    kDeviceModel = 4,
    kSerialId = 5,
    kUpdatedTimestamp = 6,
    kIsActive = 7,
    kIsTeleHealth = 8,
    kAutoSync = 9,
    kApp = 10,
  };

  // This app's origin marker; a device is this app's when its app text contains it.
  static constexpr const char* thisAppMarker = "TDM";

  static platform::db::SchemaPtr schema();
  // The key-less record kind "SequenceNumber" the list sequenceNumbers is stored as.
  static platform::db::SchemaPtr sequenceNumberSchema();
  ConnectedDevice() : Object(schema()) {}
  explicit ConnectedDevice(platform::db::Object object) : Object(std::move(object)) {}

  // The peripheral identifier as text.
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  // The device series.
  std::string deviceSeries() const { return string(kDeviceSeries); }
  void setDeviceSeries(const std::string& v) { set(kDeviceSeries, platform::Value(v)); }
  // The sequence number per user number of the device.
  std::vector<SequenceNumber> sequenceNumbers() const;
  void setSequenceNumbers(const std::vector<SequenceNumber>& numbers);
  // The advertised local name, lower-cased.
  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  void setDeviceLocalName(const std::string& v) { set(kDeviceLocalName, platform::Value(v)); }
  // The model code.
  std::string deviceModel() const { return string(kDeviceModel); }
  void setDeviceModel(const std::string& v) { set(kDeviceModel, platform::Value(v)); }
  std::string serialId() const { return string(kSerialId); }
  void setSerialId(const std::string& v) { set(kSerialId, platform::Value(v)); }
  // Time of the last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // 1 while paired, 0 once unpaired.
  int64_t isActive() const { return integer(kIsActive); }
  void setIsActive(int64_t v) { set(kIsActive, platform::Value(v)); }
  bool isTeleHealth() const { return boolean(kIsTeleHealth); }
  void setIsTeleHealth(bool v) { set(kIsTeleHealth, platform::Value(v)); }
  // 1 when automatic transfer is on.
  int64_t autoSync() const { return integer(kAutoSync); }
  void setAutoSync(int64_t v) { set(kAutoSync, platform::Value(v)); }
  // Which app registered the device ("TDM": this one).
  std::string app() const { return string(kApp); }
  void setApp(const std::string& v) { set(kApp, platform::Value(v)); }

  // The records with a non-empty uuid that pass each filter not given as -1: autoSync equal to
  // the argument, isTeleHealth true for teleHealth 1 and false for any other value, isActive
  // equal to the argument; with currentAppOnly, this app's only. Newest updatedTimestamp first;
  // nullopt when none matches.
  static std::optional<std::vector<ConnectedDevice>> devices(int64_t autoSync,
                                                             int64_t isActive,
                                                             int64_t teleHealth,
                                                             bool currentAppOnly,
                                                             platform::db::Database& database);
};

}  // namespace vantaline
