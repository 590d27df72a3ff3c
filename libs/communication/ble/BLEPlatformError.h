// BLEPlatformError: a platform error carried as an object inside the argument list of a state
// machine event, where values must be objects. It holds the error unchanged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class BLEPlatformError : public platform::Object {
 public:
  explicit BLEPlatformError(platform::Error error) : error_(std::move(error)) {}
  const platform::Error& error() const { return error_; }
  std::string description() const override { return error_.description(); }

  // The error as an argument: the object, or the null object when there is no error.
  static platform::Value wrap(const std::optional<platform::Error>& error) {
    if (!error)
      return platform::Value::null();
    return platform::Value(std::make_shared<BLEPlatformError>(*error));
  }
  // The error an argument carries; none for the null object or anything else.
  static std::optional<platform::Error> unwrap(const platform::Value& value) {
    if (auto e = value.objectAs<BLEPlatformError>())
      return e->error();
    return std::nullopt;
  }

 private:
  platform::Error error_;
};

}  // namespace velmo
