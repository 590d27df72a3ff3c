// AppleHealthActivity: the stored record of one day's activity read from the health store.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class AppleHealthActivity : public platform::db::Object {
 public:
  enum Field : size_t {
    kUpdatedTimestamp = 0,
    kSyncTimestamp = 1,
  };

  static platform::db::SchemaPtr schema();
  AppleHealthActivity() : Object(schema()) {}
  explicit AppleHealthActivity(platform::db::Object object) : Object(std::move(object)) {}

  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
