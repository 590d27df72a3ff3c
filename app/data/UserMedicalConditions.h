// UserMedicalConditions: the user's medical conditions for the health report, keyed by the e-mail
// address: blood pressure, HDL and total cholesterol values (0 = none) and a yes/no list of named
// conditions. Its dictionary form travels with the profile ("medicalConditions").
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

class MedicalCondition : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };
  static platform::db::SchemaPtr schema();
  MedicalCondition() : Object(schema()) {}
};

class UserMedicalConditions : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kSystolic = 1,
    kDiastolic = 2,
    kHdl = 3,
    kTotalCholestrol = 4,
    kConditions = 5,
    kUpdatedTimestamp = 6,
    kIsSynced = 7,
    kMetaData = 8,
  };

  static platform::db::SchemaPtr schema();
  UserMedicalConditions() : Object(schema()) {}
  explicit UserMedicalConditions(platform::db::Object object) : Object(std::move(object)) {}
  // The upload form read back: "bloodpressuresys", "bloodpressuredia", "hdl", "totalcholestrol";
  // every other numeric entry is a condition, on when non-zero.
  explicit UserMedicalConditions(const platform::Dictionary& dictionary);

  static std::optional<UserMedicalConditions> find(const std::string& emailAddress);
  // Builds the record from the dictionary with that address and sync flag and adds or updates it,
  // inside the write transaction already open on the database or in one of its own. None (the
  // stored record unchanged) when the write fails.
  static std::optional<UserMedicalConditions> save(const platform::Dictionary& dictionary,
                                                   const std::string& emailAddress,
                                                   platform::db::Database& database,
                                                   bool isSynced);
  static std::optional<platform::Dictionary> uploadDictionary(const std::string& emailAddress);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  int64_t systolic() const { return integer(kSystolic); }
};

}  // namespace vantaline
