// ListInt: a key-less record holding one list of integers, so that other records can store lists
// of integer lists (a list of ListInt). A new one holds an empty list.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class ListInt : public platform::db::Object {
 public:
  enum Field : size_t { kValue = 0 };

  static platform::db::SchemaPtr schema();
  ListInt() : Object(schema()) {}
  explicit ListInt(platform::db::Object object) : Object(std::move(object)) {}
  // A record whose "value" is the integers given.
  static ListInt make(const std::vector<int64_t>& values);

  // The stored field "value".
  std::vector<int64_t> values() const;
  void setValues(const std::vector<int64_t>& values);
};

}  // namespace vantaline
