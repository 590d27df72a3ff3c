// Sleep: the stored record of one sleep period, keyed by its start: a period stored again with
// the same start replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/db/Object.h"

namespace vantaline {

// The stretch is the sleep period.
class Sleep : public platform::db::Object, public DeviceStretchFields<Sleep> {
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
  // End of the period, milliseconds since 1970.
  int64_t endDate() const { return integer(kEndDate); }
  void setEndDate(int64_t v) { set(kEndDate, platform::Value(v)); }
};

}  // namespace vantaline
