// EKGRecord: the stored record of one ECG recording.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class EKGRecord : public platform::db::Object {
 public:
  enum Field : size_t {
    kUuid = 0,
    kMeasurementDate = 1,
    kDuration = 2,
    kIsDeleted = 3,
    kMeasurementLocalDate = 4,
    kDevice = 5,
    kUpdatedTimestamp = 6,
    kSyncTimestamp = 7,
  };

  static platform::db::SchemaPtr schema();
  EKGRecord() : Object(schema()) {}
  explicit EKGRecord(platform::db::Object object) : Object(std::move(object)) {}

  // Identifier of the recording.
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  // When the recording was stored at its end, milliseconds since 1970.
  int64_t measurementDate() const { return integer(kMeasurementDate); }
  void setMeasurementDate(int64_t v) { set(kMeasurementDate, platform::Value(v)); }
  // Length of the recording in milliseconds.
  int64_t duration() const { return integer(kDuration); }
  void setDuration(int64_t v) { set(kDuration, platform::Value(v)); }
  // Deleted by the user; kept until uploaded.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  // Local wall-clock time of the recording, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // The recorder.
  std::optional<platform::db::Object> device() const { return embeddedObject(kDevice); }
  void setDevice(const std::optional<platform::db::Object>& v) { setEmbedded(kDevice, v); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
