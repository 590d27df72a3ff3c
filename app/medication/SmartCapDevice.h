// SmartCapDevice: the stored record of a smart medication cap of the user, keyed by its local
// name. Records come from a pairing announcement, from the cloud's device list and from a
// medicine's edit; local names and uuids are kept in lower case, as every query asks for them.
// A cap is never deleted: taken off its medicine it stays with isActive 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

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
  // A new, unstored record: empty texts, the product name "Capwell" localised, one user slot,
  // active, automatic sync on, not connected, not synced, updated now.
  SmartCapDevice();
  explicit SmartCapDevice(platform::db::Object object) : Object(std::move(object)) {}
  // A new, unstored record from one element of the cloud's device list (as fromCloudDictionary).
  explicit SmartCapDevice(const platform::Dictionary& cloudDevice);

  // From the dictionary a pairing announces: a key that is missing or of another type keeps the
  // default ("app" "TDM"); "name" is the display name. Never fails.
  static SmartCapDevice fromPairingDictionary(const platform::Dictionary& dictionary);
  // From one element of the cloud's device list: its "attributes" read as a pairing dictionary
  // but without "connectedStatus", synced, updated at its "modifiedDate" (0 without one). Without
  // an "attributes" dictionary only the update time is taken.
  static SmartCapDevice fromCloudDictionary(const platform::Dictionary& dictionary);
  // The body of the cap as the web service takes it (the local name lower-cased, "macAddress"
  // always empty, the serial also as "userSerialNumber").
  platform::Dictionary uploadDictionary() const;

  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  std::string uuid() const { return string(kUuid); }
  std::string macAddress() const { return string(kMacAddress); }
  std::string deviceModel() const { return string(kDeviceModel); }
  std::string displayName() const { return string(kDisplayName); }
  std::string serialId() const { return string(kSerialId); }
  std::string name() const { return string(kName); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  std::string modelName() const { return string(kModelName); }
  int64_t userNumberInDevice() const { return integer(kUserNumberInDevice); }
  int64_t isActive() const { return integer(kIsActive); }
  void setIsActive(int64_t v) { set(kIsActive, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  int64_t autoSync() const { return integer(kAutoSync); }
  // 0: not connected; -1: not the medicine's own cap; a pairing may announce any other value.
  int64_t connectedStatus() const { return integer(kConnectedStatus); }
  void setConnectedStatus(int64_t v) { set(kConnectedStatus, platform::Value(v)); }
  std::string app() const { return string(kApp); }

  // Sets the flag and stores the record over one of the same local name. Inside a write
  // transaction of the database.
  void storeSyncState(bool synced, platform::db::Database& database);

  // The records whose isSynced is not true, from the user's database opened on the calling
  // thread; empty, and logged, when it does not open.
  static std::vector<SmartCapDevice> unsyncedCaps();
  // The cap whose local name is the lower-cased name.
  static std::optional<SmartCapDevice> cap(const std::string& localName,
                                           platform::db::Database& database);
  // The most recently updated cap whose uuid is the lower-cased uuid.
  static std::optional<SmartCapDevice> capWithUuid(const std::string& uuid,
                                                   platform::db::Database& database);
  // The same in the user's database opened on the calling thread, as an unmanaged copy.
  static std::optional<SmartCapDevice> capWithUuid(const std::string& uuid);
  // Stores the record (local name and uuid lower-cased) over one of the same local name, without
  // change notifications. False, and logged, when the record has no local name (it would replace
  // another nameless cap) or the write fails.
  static bool save(SmartCapDevice cap);
  static bool save(SmartCapDevice cap, platform::db::Database& database);
  // Takes the cap of that uuid off its medicine: a copy with isActive 0, not synced, stored over
  // it. False when no cap has the uuid or the write fails (logged).
  static bool releaseFromMedicine(const std::string& uuid);
  // Marks the cap of that local name synced, without change notifications, when any cap is
  // unsynced; nothing otherwise.
  static void markSynced(const std::string& localName);

  static std::string lowercased(std::string text);
};

}  // namespace vantaline
