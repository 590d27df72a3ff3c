// VitalsTracking: one of the user's per-vital switches, a key-less record in the tracking list of
// UserAppSettings. key names the vital ("bp", "ekg", "overview", ...); value is whether the user
// keeps it on.
#pragma once

#include <string>

#include "platform/db/Object.h"

namespace vantaline {

class VitalsTracking : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };

  static platform::db::SchemaPtr schema();
  VitalsTracking() : Object(schema()) {}
  explicit VitalsTracking(platform::db::Object object) : Object(std::move(object)) {}
  static VitalsTracking make(const std::string& key, bool value);

  std::string key() const { return string(kKey); }
  void setKey(const std::string& v) { set(kKey, platform::Value(v)); }
  bool value() const { return boolean(kValue); }
  void setValue(bool v) { set(kValue, platform::Value(v)); }
};

}  // namespace vantaline
