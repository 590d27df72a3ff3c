// Reminder: the stored record of a reminder.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class Reminder : public platform::db::Object {
 public:
  enum Field : size_t {
    kPhysician = 0,
    kUpdatedTimestamp = 1,
    kSyncTimestamp = 2,
    kId = 3,
  };

  static platform::db::SchemaPtr schema();
  Reminder() : Object(schema()) {}
  explicit Reminder(platform::db::Object object) : Object(std::move(object)) {}

  // The physician the reminder names.
  std::string physician() const { return string(kPhysician); }
  void setPhysician(const std::string& v) { set(kPhysician, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // The identity the cloud names the record by.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
};

}  // namespace vantaline
