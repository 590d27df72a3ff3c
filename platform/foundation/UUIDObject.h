// UUIDObject: a UUID as an object, for the places where a UUID travels inside a Value (an entry of
// a result dictionary). Value compares objects by identity; compare the UUIDs themselves with ==
// on UUIDObject. Its description is the UUID's text.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/UUID.h"

namespace platform {

class UUIDObject : public Object {
 public:
  explicit UUIDObject(UUID uuid) : uuid_(uuid) {}

  const UUID& uuid() const { return uuid_; }
  std::string description() const override { return uuid_.uuidString(); }

  friend bool operator==(const UUIDObject& a, const UUIDObject& b) { return a.uuid_ == b.uuid_; }

 private:
  UUID uuid_;
};

}  // namespace platform
