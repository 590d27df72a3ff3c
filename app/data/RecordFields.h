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

}  // namespace vantaline
