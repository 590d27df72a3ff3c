// Error: the platform's error value (domain, code, user info), and Result<T>, a value or an Error.
// Exception: what the code raises for programming errors, named by a string as the system names
// them ("IllegalStateException", ...), with a reason.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <tl/expected.hpp>

#include "platform/foundation/Value.h"

namespace platform {

class Error {
 public:
  Error() = default;
  Error(std::string domain, int64_t code, Value userInfo = Value())
      : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}
  // An error whose user info carries a localized description.
  static Error withDescription(std::string domain, int64_t code, std::string description);

  const std::string& domain() const { return domain_; }
  int64_t code() const { return code_; }
  const Value& userInfo() const { return userInfo_; }
  // The user info's "NSLocalizedDescription", or a generic sentence naming domain and code.
  std::string localizedDescription() const;
  std::string description() const;

  friend bool operator==(const Error& a, const Error& b) {
    return a.domain_ == b.domain_ && a.code_ == b.code_ && a.userInfo_ == b.userInfo_;
  }

 private:
  std::string domain_;
  int64_t code_ = 0;
  Value userInfo_;
};

template <typename T>
using Result = tl::expected<T, Error>;
using Unexpected = tl::unexpected<Error>;

inline Unexpected fail(Error e) {
  return Unexpected(std::move(e));
}
inline Unexpected fail(std::string domain, int64_t code, std::string description) {
  return Unexpected(Error::withDescription(std::move(domain), code, std::move(description)));
}

class Exception : public std::exception {
 public:
  Exception(std::string name, std::string reason, Value userInfo = Value())
      : name_(std::move(name)),
        reason_(std::move(reason)),
        userInfo_(std::move(userInfo)),
        what_(name_ + ": " + reason_) {}
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }
  const Value& userInfo() const { return userInfo_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string name_;
  std::string reason_;
  Value userInfo_;
  std::string what_;
};

std::ostream& operator<<(std::ostream& os, const Error& e);

}  // namespace platform
