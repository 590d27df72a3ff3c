// ReminderData: the stored record of a reminder time.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class ReminderData : public platform::db::Object {
 public:
  enum Field : size_t {
    kId = 0,
  };

  static platform::db::SchemaPtr schema();
  ReminderData() : Object(schema()) {}
  explicit ReminderData(platform::db::Object object) : Object(std::move(object)) {}

  // Identifier; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
};

}  // namespace vantaline
