// UserMedication: the stored record of one medication schedule.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class UserMedication : public platform::db::Object {
 public:
  enum Field : size_t {
    kUpdatedTimestamp = 0,
    kSyncTimestamp = 1,
    kId = 2,
  };

  static platform::db::SchemaPtr schema();
  UserMedication() : Object(schema()) {}
  explicit UserMedication(platform::db::Object object) : Object(std::move(object)) {}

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
