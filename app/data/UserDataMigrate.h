// UserDataMigrate: the state of the data migration from the older app generation, kept inside the
// user's profile: what of the history and of future readings has been taken over, each a
// MigrateObject of per-vital counters ("bp", "activity", "weight" in the dictionary form).
#pragma once

#include <optional>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MigrateObject : public platform::db::Object {
 public:
  enum Field : size_t { kBloodPressure = 0, kActivity = 1, kWeight = 2 };

  static platform::db::SchemaPtr schema();
  MigrateObject() : Object(schema()) {}
  explicit MigrateObject(platform::db::Object object) : Object(std::move(object)) {}
  // "bp", "activity" and "weight"; 0 for a key that is missing or not an integer.
  explicit MigrateObject(const platform::Dictionary& dictionary);

  int64_t bloodPressure() const { return integer(kBloodPressure); }
  int64_t activity() const { return integer(kActivity); }
  int64_t weight() const { return integer(kWeight); }
  platform::Dictionary dictionary() const;
};

class UserDataMigrate : public platform::db::Object {
 public:
  enum Field : size_t { kHistory = 0, kFuture = 1 };

  static platform::db::SchemaPtr schema();
  UserDataMigrate() : Object(schema()) {}
  explicit UserDataMigrate(platform::db::Object object) : Object(std::move(object)) {}
  // "history" and "future", each when it is an object.
  explicit UserDataMigrate(const platform::Dictionary& dictionary);

  std::optional<MigrateObject> history() const;
  std::optional<MigrateObject> future() const;
  // "history" and "future" only for the parts that exist.
  platform::Dictionary dictionary() const;
};

}  // namespace vantaline
