// Temperature: the stored record of one temperature reading.
// Only the fields other parts of the app read and write so far are declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class Temperature : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kMeasurementLocalDate = 1,
    kIsHistoricData = 2,
    kUpdatedTimestamp = 3,
    kSyncTimestamp = 4,
  };

  static platform::db::SchemaPtr schema();
  Temperature() : Object(schema()) {}
  explicit Temperature(platform::db::Object object) : Object(std::move(object)) {}

  // Time of the reading, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Local wall-clock time of the reading, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // Read from the device's memory by a read-all transfer.
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
