// Sleep: the stored record of one sleep period.
// Only the fields other parts of the app read and write so far are declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class Sleep : public platform::db::Object {
 public:
  enum Field : size_t {
    kBodyMotionLevel = 0,
    kUpdatedTimestamp = 1,
    kSyncTimestamp = 2,
  };

  static platform::db::SchemaPtr schema();
  Sleep() : Object(schema()) {}
  explicit Sleep(platform::db::Object object) : Object(std::move(object)) {}

  // Body-motion levels, one integer list per division.
  std::vector<platform::db::Object> bodyMotionLevel() const {
    return embeddedObjects(kBodyMotionLevel);
  }
  void setBodyMotionLevel(const std::vector<platform::db::Object>& v) {
    setEmbedded(kBodyMotionLevel, v);
  }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
