// UserGoals: the user's goals record, keyed by the user's e-mail address. The profile set-up check
// of the sign-in asks only whether it exists.
#pragma once

#include <optional>
#include <string>

#include "platform/db/Object.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class UserGoals : public platform::db::Object {
 public:
  enum Field : size_t { kEmailAddress = 0 };

  static platform::db::SchemaPtr schema();
  UserGoals() : Object(schema()) {}
  explicit UserGoals(platform::db::Object object) : Object(std::move(object)) {}

  // The record whose key is the address; none when absent.
  static std::optional<UserGoals> fetch(const std::string& emailAddress,
                                        platform::db::Database& database);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
};

}  // namespace vantaline
