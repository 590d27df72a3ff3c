// Accessors that several records keep alike, each over the record's own field numbers (its
// Field enum names them: kUpdatedTimestamp, ...). A record derives from platform::db::Object and
// from the set it has. Main thread or the record's database thread, as the record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// A user's own setting that the profile uploads: its last local change and whether the cloud
// holds it (kUpdatedTimestamp, kIsSynced, kMetaData).
template <class Record>
class LocalChangeFields {
 public:
  // Time of the last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return self().integer(Record::kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { self().set(Record::kUpdatedTimestamp, platform::Value(v)); }
  // The record is the cloud's copy or has been uploaded.
  bool isSynced() const { return self().boolean(Record::kIsSynced); }
  void setIsSynced(bool v) { self().set(Record::kIsSynced, platform::Value(v)); }
  // Reserved.
  std::string metaData() const { return self().string(Record::kMetaData); }

 private:
  const Record& self() const { return static_cast<const Record&>(*this); }
  Record& self() { return static_cast<Record&>(*this); }
};

// A record a device keeps of a stretch of a day (kUpdatedTimestamp, kSyncTimestamp, kStartDate,
// kUserId, kTimeZone).
template <class Record>
class DeviceStretchFields {
 public:
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return self().integer(Record::kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { self().set(Record::kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return self().integer(Record::kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { self().set(Record::kSyncTimestamp, platform::Value(v)); }
  // Start of the stretch, milliseconds since 1970.
  int64_t startDate() const { return self().integer(Record::kStartDate); }
  void setStartDate(int64_t v) { self().set(Record::kStartDate, platform::Value(v)); }
  // The device user the stretch belongs to.
  int64_t userId() const { return self().integer(Record::kUserId); }
  void setUserId(int64_t v) { self().set(Record::kUserId, platform::Value(v)); }
  // Offset from GMT in seconds at the start of the stretch, as decimal text.
  std::string timeZone() const { return self().string(Record::kTimeZone); }
  void setTimeZone(const std::string& v) { self().set(Record::kTimeZone, platform::Value(v)); }

 private:
  const Record& self() const { return static_cast<const Record&>(*this); }
  Record& self() { return static_cast<Record&>(*this); }
};

// A reading a device sent, or the user entered, kept as one record (kStartDate,
// kSequenceNumber, kUserNumberInDevice, kDeviceLocalName, kDeviceModel, kDeviceSerialID,
// kTransferDate, kTimeZone, kIsHealthAppSynced, kUpdatedTimestamp, kSyncTimestamp,
// kCreatedDate).
template <class Record>
class DeviceReadingFields {
 public:
  // Measurement time, milliseconds since 1970; the primary key.
  int64_t startDate() const { return self().integer(Record::kStartDate); }
  void setStartDate(int64_t v) { self().set(Record::kStartDate, platform::Value(v)); }
  // The device's sequence number of the reading.
  int64_t sequenceNumber() const { return self().integer(Record::kSequenceNumber); }
  void setSequenceNumber(int64_t v) { self().set(Record::kSequenceNumber, platform::Value(v)); }
  // The device's user slot the reading belongs to.
  int64_t userNumberInDevice() const { return self().integer(Record::kUserNumberInDevice); }
  void setUserNumberInDevice(int64_t v) {
    self().set(Record::kUserNumberInDevice, platform::Value(v));
  }
  // The device's Bluetooth local name, its display name and its serial identifier.
  std::string deviceLocalName() const { return self().string(Record::kDeviceLocalName); }
  void setDeviceLocalName(const std::string& v) {
    self().set(Record::kDeviceLocalName, platform::Value(v));
  }
  std::string deviceModel() const { return self().string(Record::kDeviceModel); }
  void setDeviceModel(const std::string& v) {
    self().set(Record::kDeviceModel, platform::Value(v));
  }
  std::string deviceSerialID() const { return self().string(Record::kDeviceSerialID); }
  void setDeviceSerialID(const std::string& v) {
    self().set(Record::kDeviceSerialID, platform::Value(v));
  }
  // When the reading reached the phone, milliseconds since 1970.
  int64_t transferDate() const { return self().integer(Record::kTransferDate); }
  void setTransferDate(int64_t v) { self().set(Record::kTransferDate, platform::Value(v)); }
  // Offset from GMT in seconds of the measurement's local time, as decimal text.
  std::string timeZone() const { return self().string(Record::kTimeZone); }
  void setTimeZone(const std::string& v) { self().set(Record::kTimeZone, platform::Value(v)); }
  // Written to the health store.
  bool isHealthAppSynced() const { return self().boolean(Record::kIsHealthAppSynced); }
  void setIsHealthAppSynced(bool v) { self().set(Record::kIsHealthAppSynced, platform::Value(v)); }
  // Last local change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return self().integer(Record::kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { self().set(Record::kUpdatedTimestamp, platform::Value(v)); }
  // Upload bookkeeping, milliseconds since 1970 (see the record's own rules).
  int64_t syncTimestamp() const { return self().integer(Record::kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { self().set(Record::kSyncTimestamp, platform::Value(v)); }
  // Creation time of the record, milliseconds since 1970.
  int64_t createdDate() const { return self().integer(Record::kCreatedDate); }
  void setCreatedDate(int64_t v) { self().set(Record::kCreatedDate, platform::Value(v)); }

 private:
  const Record& self() const { return static_cast<const Record&>(*this); }
  Record& self() { return static_cast<Record&>(*this); }
};

}  // namespace vantaline
