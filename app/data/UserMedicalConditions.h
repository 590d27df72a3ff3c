// UserMedicalConditions: the user's medical conditions for the health report, keyed by the e-mail
// address: blood pressure, HDL and total cholesterol values (0 = none) and a yes/no list of named
// conditions. Its dictionary form travels with the profile ("medicalConditions").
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
  // A new record (no address) from the profile's "medicalConditions" section: "hdl",
  // "bloodpressuresys", "bloodpressuredia" and "totalcholestrol" as texts (their leading integer;
  // any other type leaves 0); every other entry a condition, on when non-zero, kept only when all
  // of them are whole numbers (true and false count as 1 and 0).
  explicit UserMedicalConditions(const platform::Dictionary& dictionary);

  static std::optional<UserMedicalConditions> find(const std::string& emailAddress);
  // The conditions become one per entry, on when its integer is not 0, in the entries' order.
  void replaceConditions(const platform::Dictionary& conditions);
  // Stores the downloaded section as the record of that address with that sync flag, inside the
  // write transaction already open on the database or in one of its own (no notifications). A
  // stored record still waiting for upload is newer than the download and stays: it is the
  // answer. None (the stored record unchanged) when the write fails.
  static std::optional<UserMedicalConditions> saveDownloaded(const platform::Dictionary& dictionary,
                                                             const std::string& emailAddress,
                                                             platform::db::Database& database,
                                                             bool isSynced);
  // Stores an edited record as that address's, waiting for upload (stamped now), without
  // notifications; the error (logged) when the write fails.
  static platform::Result<UserMedicalConditions> saveLocal(UserMedicalConditions record,
                                                           const std::string& emailAddress,
                                                           platform::db::Database& database);
  // The stored record of that address as the profile's "medicalConditions" section: the four
  // numbers as decimal texts, then each condition's key to 1 or 0 (a later one of the same key
  // wins). A condition keyed like one of the numbers is not sent (logged): the number wins.
  // None when no record is stored or the database does not open.
  static std::optional<platform::Dictionary> dictionary(const std::string& emailAddress);

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  int64_t systolic() const { return integer(kSystolic); }
  int64_t diastolic() const { return integer(kDiastolic); }
  int64_t hdl() const { return integer(kHdl); }
  int64_t totalCholestrol() const { return integer(kTotalCholestrol); }
};

}  // namespace vantaline
