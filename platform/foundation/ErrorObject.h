// ErrorObject: an Error carried inside a Value as an object (where an error travels as the
// optional detail of a callback beside other kinds of detail).
#pragma once

#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

namespace platform {

class ErrorObject : public Object {
 public:
  explicit ErrorObject(Error error) : error_(std::move(error)) {}
  const Error& error() const { return error_; }
  std::string description() const override { return error_.description(); }

 private:
  Error error_;
};

}  // namespace platform
