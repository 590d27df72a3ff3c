// Sleep: the stored record of one sleep period, keyed by its start: a period stored again with
// the same start replaces the stored one.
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
    kStartDate = 3,
    kEndDate = 4,
    kUserId = 5,
    kTimeZone = 6,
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
  // Start and end of the period, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  int64_t endDate() const { return integer(kEndDate); }
  void setEndDate(int64_t v) { set(kEndDate, platform::Value(v)); }
  // The device user the period belongs to.
  int64_t userId() const { return integer(kUserId); }
  void setUserId(int64_t v) { set(kUserId, platform::Value(v)); }
  // Offset from GMT in seconds at the start of the period, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
};

}  // namespace vantaline
