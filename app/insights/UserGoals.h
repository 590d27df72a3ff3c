// UserGoals: the user's goals record (steps, sleep, weight, blood pressure), keyed by the user's
// e-mail address. Its dictionary forms travel with the profile ("goals"): numbers or decimal
// texts down, decimal texts up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class UserGoals : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kSteps = 1,
    kSleep = 2,
    kWeight = 3,
    kSystolic = 4,
    kDiastolic = 5,
    kUpdatedTimestamp = 6,
    kIsSynced = 7,
    kMetaData = 8,
  };

  static platform::db::SchemaPtr schema();
  UserGoals() : Object(schema()) {}
  explicit UserGoals(platform::db::Object object) : Object(std::move(object)) {}
  // "steps", "sleep", "weight", "sys" (or "systolic"), "dia" (or "diastolic"), each a number or
  // a decimal text; others keep their defaults.
  explicit UserGoals(const platform::Dictionary& dictionary);

  // The record whose key is the address; none when absent.
  static std::optional<UserGoals> fetch(const std::string& emailAddress,
                                        platform::db::Database& database);
  // "steps", "sleep", "weight" as decimal texts and, when both are at least 1, "sys" and "dia";
  // none without a record or an openable database.
  static std::optional<platform::Dictionary> uploadDictionary(const std::string& emailAddress);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  int64_t steps() const { return integer(kSteps); }
  void setSteps(int64_t v) { set(kSteps, platform::Value(v)); }
  int64_t sleepGoal() const { return integer(kSleep); }
  void setSleepGoal(int64_t v) { set(kSleep, platform::Value(v)); }
  // The weight goal in kilograms; 0 without one.
  double weight() const { return real(kWeight); }
  void setWeight(double v) { set(kWeight, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
};

}  // namespace vantaline
