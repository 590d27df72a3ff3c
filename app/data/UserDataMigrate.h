// UserDataMigrate: the user's choice of the older app generation's cloud data that the service is
// to move over, kept inside the user's profile and sent in its body under "tandrySync": one
// MigrateObject for the readings already taken (history) and one for readings still to come
// (future). A MigrateObject holds one flag per kind ("bp", "activity", "weight" in the dictionary
// form): 1 when the kind is chosen; any other value reads as not chosen.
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
  void setBloodPressure(int64_t flag) { set(kBloodPressure, platform::Value(flag)); }
  void setActivity(int64_t flag) { set(kActivity, platform::Value(flag)); }
  void setWeight(int64_t flag) { set(kWeight, platform::Value(flag)); }
  // Always the three keys, with the flags as integers.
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
  void setHistory(const MigrateObject& history);
  void setFuture(const MigrateObject& future);
  // "history" and "future" only for the parts that exist.
  platform::Dictionary dictionary() const;
};

}  // namespace vantaline
