// EKGFileObject: one recording file of an ECG record as the web service keeps it (kept inside its
// EKGRecord): the storage key, the download address and the address's expiry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"

namespace vantaline {

class EKGFileObject : public platform::db::Object {
 public:
  enum Field : size_t {
    kExpires = 0,
    kKey = 1,
    kUrl = 2,
  };

  static platform::db::SchemaPtr schema();
  EKGFileObject() : Object(schema()) {}
  explicit EKGFileObject(platform::db::Object object) : Object(std::move(object)) {}
  // The description under a key of a web-service dictionary ("expires", "key", "url"); nothing
  // when the value is not a dictionary.
  static std::optional<EKGFileObject> fromDictionary(const platform::Value& value);
  // "expires", "key" and "url".
  platform::Dictionary toDictionary() const;

  // Expiry of the download address, as the web service gives it.
  int64_t expires() const { return integer(kExpires); }
  void setExpires(int64_t v) { set(kExpires, platform::Value(v)); }
  // The file's storage key, also its file name.
  std::string key() const { return string(kKey); }
  void setKey(const std::string& v) { set(kKey, platform::Value(v)); }
  // The download address.
  std::string url() const { return string(kUrl); }
  void setUrl(const std::string& v) { set(kUrl, platform::Value(v)); }
};

}  // namespace vantaline
