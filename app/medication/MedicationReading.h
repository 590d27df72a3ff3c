// MedicationReading: the stored record of one medication intake.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class MedicationReading : public platform::db::Object {
 public:
  enum Field : size_t {
    kUpdatedTimestamp = 0,
    kSyncTimestamp = 1,
    kReadingId = 2,
  };

  static platform::db::SchemaPtr schema();
  MedicationReading() : Object(schema()) {}
  explicit MedicationReading(platform::db::Object object) : Object(std::move(object)) {}

  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // The identity the cloud names the record by.
  std::string readingId() const { return string(kReadingId); }
  void setReadingId(const std::string& v) { set(kReadingId, platform::Value(v)); }
};

}  // namespace vantaline
