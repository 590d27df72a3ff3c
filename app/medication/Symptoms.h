// Symptoms: the stored record of one symptom-diary entry, keyed by its creation time.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class Symptoms : public platform::db::Object {
 public:
  enum Field : size_t {
    kCreatedDate = 0,
    kUpdatedTimestamp = 1,
    kSyncTimestamp = 2,
  };

  static platform::db::SchemaPtr schema();
  Symptoms() : Object(schema()) {}
  explicit Symptoms(platform::db::Object object) : Object(std::move(object)) {}

  // An unsaved entry from a downloaded dictionary; it counts as synchronised now. Never fails.
  static Symptoms make(const platform::Dictionary& cloudDictionary);
  // The entry as the symptom upload sends it.
  platform::Dictionary uploadDictionary() const;
  // The entries with from <= createdDate <= to, ordered by createdDate; none when the table holds
  // no entry at all or the query fails.
  static std::optional<std::vector<Symptoms>> fetch(int64_t from,
                                                    int64_t to,
                                                    bool ascending,
                                                    platform::db::Database& database);

  // When the entry was made, milliseconds since 1970; primary key.
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
