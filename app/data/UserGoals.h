// UserGoals: the user's goals record (steps, sleep, weight, blood pressure), keyed by the user's
// e-mail address. Its dictionary forms travel with the profile ("goals"): decimal texts both
// ways. A goal below 1 is a goal not set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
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
  // Every goal unset, stamped now, not synced.
  UserGoals();
  explicit UserGoals(platform::db::Object object) : Object(std::move(object)) {}
  // From the profile's "goals" section; only text values are read: "steps" and "sleep" by their
  // leading whole number, "weight" as a whole decimal number, "sys" and "dia" as whole integers.
  // Anything else keeps the field's default. The caller sets the address and the sync mark.
  explicit UserGoals(const platform::Dictionary& dictionary);

  // The record whose key is the address; none when absent.
  static std::optional<UserGoals> fetch(const std::string& emailAddress,
                                        platform::db::Database& database);
  // The signed-in user's goals from the calling thread's default database; none without a
  // record or when the database does not open (logged).
  static std::optional<UserGoals> current(const std::string& emailAddress);
  // "steps", "sleep", "weight" ("70.0") as texts and, when both are at least 1, "sys" and "dia";
  // none without a record or an openable database.
  static std::optional<platform::Dictionary> uploadDictionary(const std::string& emailAddress);
  // Stores the record under the address, stamped now and waiting for upload, adding it or
  // replacing every field of the stored one, in one write that notifies no observer. A write
  // that does not commit is logged and answered as the error.
  static platform::Result<UserGoals> save(UserGoals goals,
                                          const std::string& emailAddress,
                                          platform::db::Database& database);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  int64_t steps() const { return integer(kSteps); }
  void setSteps(int64_t v) { set(kSteps, platform::Value(v)); }
  // The sleep goal in minutes.
  int64_t sleepGoal() const { return integer(kSleep); }
  void setSleepGoal(int64_t v) { set(kSleep, platform::Value(v)); }
  // The weight goal in kilograms; 0 without one.
  double weight() const { return real(kWeight); }
  void setWeight(double v) { set(kWeight, platform::Value(v)); }
  int64_t systolic() const { return integer(kSystolic); }
  void setSystolic(int64_t v) { set(kSystolic, platform::Value(v)); }
  int64_t diastolic() const { return integer(kDiastolic); }
  void setDiastolic(int64_t v) { set(kDiastolic, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
};

}  // namespace vantaline
