// ConnectedDevice: the stored record of one device of the signed-in user (a device paired in this
// app, one the cloud lists for the user, one brought over from the older app, or the sonic
// thermometer), keyed by its advertised local name in lower case. It holds what finds the device
// again, what the catalogue says about its model, the user slots that belong to the user, where
// the last transfer stopped, whether automatic transfer is on, whether the cloud holds the record
// in its current state, and which app registered it ("TDM" is this app).
//
// Every selection of devices goes through the queries below. Each works on the database it is
// given, on the caller's thread, and returns live records of that database; names and texts reach
// the database as query arguments only. Where a query reports an empty selection as none, callers
// test for none; the others answer an empty list.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/SequenceNumber.h"
#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class ConnectedDevice : public platform::db::Object {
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
    kIsTeleHealth,
    kMetaData,
    kPriorityOfTransfer,
    kAutoSync,
    kMajorValue,
    kMinorValue,
    kProximityUUID,
    kDci,
    kApp,
    kResume,
    kDeviceSeries,
    kUserNumberList,
    kDevicePairedWithMultiUsers,
    kSequenceNumbers,
    kDeviceType,
  };

  // This app's origin marker.
  static constexpr const char* thisAppMarker = "TDM";
  // The marker selected by devicesWithZQMarker.
  static constexpr const char* zqMarker = "ZQ";
  // The sonic thermometer's local name (and uuid): "MODEL_TQ_415D_K" lower-cased.
  static constexpr const char* thermometerLocalName = "model_tq_415d_k";

  // A local name in the form records keep it: lower-cased (ASCII letters).
  static std::string lowercasedLocalName(const std::string& localName);

  static platform::db::SchemaPtr schema();
  // The key-less record kind "SequenceNumber" the list sequenceNumbers is stored as.
  static platform::db::SchemaPtr sequenceNumberSchema();

  // A new record not yet stored: `name` the localised "korvane_item_title", `updatedTimestamp`
  // now, the other fields at their defaults (see schema()).
  ConnectedDevice();
  explicit ConnectedDevice(platform::db::Object object) : Object(std::move(object)) {}

  // --- Fields ---
  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  void setDeviceLocalName(const std::string& v) { set(kDeviceLocalName, platform::Value(v)); }
  // The Bluetooth identifier; empty means the device is not reachable.
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  std::string macAddress() const { return string(kMacAddress); }
  std::string deviceModel() const { return string(kDeviceModel); }
  void setDeviceModel(const std::string& v) { set(kDeviceModel, platform::Value(v)); }
  std::string displayName() const { return string(kDisplayName); }
  void setDisplayName(const std::string& v) { set(kDisplayName, platform::Value(v)); }
  std::string serialId() const { return string(kSerialId); }
  void setSerialId(const std::string& v) { set(kSerialId, platform::Value(v)); }
  // The catalogue name of the model.
  std::string name() const { return string(kName); }
  void setName(const std::string& v) { set(kName, platform::Value(v)); }
  // Last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  std::string modelName() const { return string(kModelName); }
  void setModelName(const std::string& v) { set(kModelName, platform::Value(v)); }
  int64_t userNumberInDevice() const { return integer(kUserNumberInDevice); }
  void setUserNumberInDevice(int64_t v) { set(kUserNumberInDevice, platform::Value(v)); }
  // 1 while paired, 0 once unpaired (the record stays).
  int64_t isActive() const { return integer(kIsActive); }
  void setIsActive(int64_t v) { set(kIsActive, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  bool isTeleHealth() const { return boolean(kIsTeleHealth); }
  void setIsTeleHealth(bool v) { set(kIsTeleHealth, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  int64_t priorityOfTransfer() const { return integer(kPriorityOfTransfer); }
  void setPriorityOfTransfer(int64_t v) { set(kPriorityOfTransfer, platform::Value(v)); }
  // 1 when automatic transfer is on.
  int64_t autoSync() const { return integer(kAutoSync); }
  void setAutoSync(int64_t v) { set(kAutoSync, platform::Value(v)); }
  int64_t majorValue() const { return integer(kMajorValue); }
  void setMajorValue(int64_t v) { set(kMajorValue, platform::Value(v)); }
  int64_t minorValue() const { return integer(kMinorValue); }
  void setMinorValue(int64_t v) { set(kMinorValue, platform::Value(v)); }
  std::string proximityUUID() const { return string(kProximityUUID); }
  void setProximityUUID(const std::string& v) { set(kProximityUUID, platform::Value(v)); }
  // -1 until the device reports it.
  int64_t dci() const { return integer(kDci); }
  void setDci(int64_t v) { set(kDci, platform::Value(v)); }
  // The origin marker.
  std::string app() const { return string(kApp); }
  void setApp(const std::string& v) { set(kApp, platform::Value(v)); }
  // The text form of the library's resume after the last transfer.
  std::string resume() const { return string(kResume); }
  void setResume(const std::string& v) { set(kResume, platform::Value(v)); }
  // "ppw" for monitors that also send a pulse-wave series.
  std::string deviceSeries() const { return string(kDeviceSeries); }
  void setDeviceSeries(const std::string& v) { set(kDeviceSeries, platform::Value(v)); }
  void setUserNumberList(const std::vector<int64_t>& numbers);
  bool devicePairedWithMultiUsers() const { return boolean(kDevicePairedWithMultiUsers); }
  void setDevicePairedWithMultiUsers(bool v) {
    set(kDevicePairedWithMultiUsers, platform::Value(v));
  }
  // The number of the last record transferred, per user slot.
  std::vector<SequenceNumber> sequenceNumbers() const;
  void setSequenceNumbers(const std::vector<SequenceNumber>& numbers);
  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }

  // --- Derived values ---
  // userNumberList as plain integers, in stored order.
  std::vector<int64_t> userNumbers() const;
  // The values of sequenceNumbers ordered by user slot (a stable sort).
  std::vector<int64_t> sequenceNumberValues() const;
  // sequenceNumbers as user slot -> value; a later entry for the same slot wins.
  std::map<int64_t, int64_t> sequenceNumberByUser() const;
  // The device group and included group read from the local name: -1 for a name without the
  // group digits.
  int32_t deviceGroupID() const { return groupIdentifier("deviceGroupIDKey"); }
  int32_t deviceGroupIncludedGroupID() const {
    return groupIdentifier("deviceGroupIncludedGroupIDKey");
  }
  int32_t groupIdentifier(const std::string& key) const;

  // --- Filling and storing ---
  // Fills the record from a device-information dictionary (the values under "attributes" when it
  // has such a dictionary; "sequenceNumber" from the outer level). An entry of an unexpected type
  // counts as absent. None changes nothing. Writes nothing.
  void update(const std::optional<platform::Dictionary>& from);
  // Sets updatedTimestamp to now and adds the record, or writes its changed fields over the
  // stored one with the same key, in its own write on the database that notifies no observer.
  platform::Result<void> markUpdated(platform::db::Database& database);
  // What a transfer learnt (the transfer-information dictionary): identifiers, the resume of its
  // "scanData", the sequence numbers per user slot; then isSynced false, updatedTimestamp now,
  // added or updated. Inside the caller's write on the database, on an unstored copy.
  void update(const platform::Dictionary& fromTransferInfo, platform::db::Database& database);
  // Inside the caller's write: autoSync 0, isSynced false, updatedTimestamp now, added or updated.
  void disableAutoSync(platform::db::Database& database);
  // The body the cloud upload and the unpair flow send.
  platform::Dictionary toDictionary() const;

  // --- Queries ---
  // The integer arguments take -1 for "any value". currentAppOnly keeps this app's records (app
  // containing "TDM"). Newest first: by updatedTimestamp, descending.
  static std::optional<ConnectedDevice> device(const std::string& localName,
                                               bool currentAppOnly,
                                               platform::db::Database& database);
  // Active, with a uuid.
  static std::optional<ConnectedDevice> activeDevice(const std::string& localName,
                                                     bool currentAppOnly,
                                                     platform::db::Database& database);
  // Active; an empty uuid allowed.
  static std::optional<ConnectedDevice> activeDevice(const std::string& localName,
                                                     platform::db::Database& database);
  // Active, with a uuid, the local name containing the text as given (case-sensitive).
  static std::vector<ConnectedDevice> activeDevices(const std::string& localNameContaining,
                                                    platform::db::Database& database);
  // The newest active record with a uuid whose app is exactly "TDM".
  static std::optional<ConnectedDevice> activeDevicesOfThisApp(platform::db::Database& database);
  // The oldest-updated active record with a uuid whose app contains "TDM" (ascending
  // updatedTimestamp); none when no record matches.
  static std::optional<ConnectedDevice> firstActiveDeviceOfThisApp(
      platform::db::Database& database);
  // With a uuid; teleHealth 1 selects telehealth records, any other value but -1 the others.
  static std::optional<std::vector<ConnectedDevice>> devices(int autoSync,
                                                             int isActive,
                                                             int teleHealth,
                                                             bool currentAppOnly,
                                                             platform::db::Database& database);
  // activeOnly 1: active with a uuid (this app's with currentAppOnly); any other value: every
  // record. Never the thermometer. Then the records whose device group is groupID and, unless
  // includedGroupID is empty, whose included group is includedGroupID (decimal texts).
  static std::optional<std::vector<ConnectedDevice>> pairedDevices(
      const std::string& includedGroupID,
      const std::string& groupID,
      int activeOnly,
      bool currentAppOnly,
      platform::db::Database& database);
  // Active records of other apps; without the ECG feature the combined blood-pressure and ECG
  // monitor (group 0, included group 337) is left out. None when no record of other apps is
  // active.
  static std::optional<std::vector<ConnectedDevice>> activeDevicesFromOtherApps(
      platform::db::Database& database);
  static std::optional<std::vector<ConnectedDevice>> devicesWithZQMarker(
      platform::db::Database& database);
  static std::optional<std::vector<ConnectedDevice>> ppwDevices(platform::db::Database& database);
  // Every record not synced (any app, active or not), from the user's database opened on the
  // calling thread; empty, and logged, when it cannot be opened.
  static std::vector<ConnectedDevice> unsyncedDevices();
  // The included group of the lower-cased name is 336, 592 or 80.
  static bool isKorvaneWatch(const std::string& localName);
  // In its own write: isActive 0, isSynced false on the record of that name. False when no record
  // has the name or the write failed.
  static bool deactivate(const std::string& localName, platform::db::Database& database);
};

}  // namespace vantaline
