// Object: the base of class instances that travel inside a Value (event arguments, objects in
// result dictionaries). Code that receives one checks its class with dynamic_pointer_cast.
#pragma once

#include <string>

namespace platform {

class Object {
 public:
  virtual ~Object() = default;
  // Text for logs and descriptions.
  virtual std::string description() const { return "<Object>"; }
};

}  // namespace platform
