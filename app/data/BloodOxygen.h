// BloodOxygen: the stored record of one blood-oxygen reading, keyed by its start
// (startDate): a reading stored again with the same start replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class BloodOxygen : public platform::db::Object {
 public:
  enum Field : size_t {
    kUpdatedTimestamp = 0,
    kSyncTimestamp = 1,
    kStartDate = 2,
    kMeasurementLocalDate = 3,
    kSpo2 = 4,
    kPulse = 5,
    kUserId = 6,
    kTimeZone = 7,
    kIsDeleted = 8,
  };

  static platform::db::SchemaPtr schema();
  BloodOxygen() : Object(schema()) {}
  explicit BloodOxygen(platform::db::Object object) : Object(std::move(object)) {}

  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // Time of the reading, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Local wall-clock time of the reading, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // Oxygen saturation in percent and pulse rate in beats a minute.
  int64_t spo2() const { return integer(kSpo2); }
  void setSpo2(int64_t v) { set(kSpo2, platform::Value(v)); }
  int64_t pulse() const { return integer(kPulse); }
  void setPulse(int64_t v) { set(kPulse, platform::Value(v)); }
  // The device user the reading belongs to.
  int64_t userId() const { return integer(kUserId); }
  void setUserId(int64_t v) { set(kUserId, platform::Value(v)); }
  // Offset from GMT in seconds at the time of the reading, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  // Kept for the record but left out of the valid readings.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
};

}  // namespace vantaline
