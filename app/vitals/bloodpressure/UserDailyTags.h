// UserDailyTags: the user's answers to the daily tag questions of one day, keyed by the day
// (startDate, local midnight in milliseconds since 1970). Each answer is a UserDailyTag, a tag key
// with a yes or no; the answers of a day have no order of their own (setTags keeps them in key
// order, a downloaded day in the cloud's order).
//
// The cloud form of a day is {"tag": {key: answer}, "tagDate": startDate}: answers are sent as
// booleans and received as integers (non-zero = yes). A downloaded day whose "tagDate" is not an
// integer is stored under 0.
//
// Synchronisation with the profile: a local save clears isSynced; the upload sends the cloud form
// of every day fetchUnsynced() returned and, once the answer came, markSynced(batch) marks only the
// days whose stored updatedTimestamp is still the one handed out, so a day changed while its
// upload was in flight stays pending. saveDownloaded() replaces stored days with the cloud's copy
// but leaves a day alone that is still waiting for upload; it goes up first and comes back with the
// next download. Each local save raises updatedTimestamp past the stored one, so a change within
// the same millisecond still counts as a change.
//
// A database that cannot be opened, or a write that fails, is answered as none or false and logged
// under "Vantaline/UserDailyTags"; it never stops the app.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// One answer of a day: the tag's key and the user's yes or no. It has no key of its own and lives
// only inside a day's list.
class UserDailyTag : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kValue = 1 };

  static platform::db::SchemaPtr schema();
  UserDailyTag();
  UserDailyTag(const std::string& key, bool value);
  explicit UserDailyTag(platform::db::Object object) : Object(std::move(object)) {}

  std::string key() const { return string(kKey); }
  bool value() const { return boolean(kValue); }
};

class UserDailyTags : public platform::db::Object, public LocalChangeFields<UserDailyTags> {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kTags = 1,
    kUpdatedTimestamp = 2,
    kIsSynced = 3,
    kMetaData = 4,
  };

  static platform::db::SchemaPtr schema();
  // A new day: startDate 0, no answers, updatedTimestamp now, not synced.
  UserDailyTags();
  explicit UserDailyTags(platform::db::Object object) : Object(std::move(object)) {}
  // A day of the cloud form (see above), marked synced; a "tag" that is not an object of integers
  // gives no answers.
  explicit UserDailyTags(const platform::Dictionary& dictionary);

  // The cloud form: "tag" maps each answer's key to its answer (a later answer of the same key
  // wins), "tagDate" is startDate.
  platform::Dictionary toDictionary() const;

  // Replaces the answers by those of the mapping.
  void setTags(const std::map<std::string, bool>& answers);
  std::vector<UserDailyTag> tags() const;

  // Stores the record as today's answers on `database`: startDate the start of today in the
  // phone's time zone, updatedTimestamp now (past the stored day's), isSynced false, added in one
  // silent write that replaces a stored record of the day. The stored record, or none when the
  // write failed.
  std::optional<UserDailyTags> saveToday(platform::db::Database& database);

  // Unmanaged copies of the days waiting for upload (isSynced not true), in stored order, from
  // the default database; none when it cannot be opened.
  static std::optional<std::vector<UserDailyTags>> fetchUnsynced();
  // The days from `from` to `to` (both included, milliseconds) sorted by startDate; none when no
  // day is stored at all (or the handle is no longer valid).
  static std::optional<std::vector<UserDailyTags>> fetch(int64_t from,
                                                         int64_t to,
                                                         bool ascending,
                                                         platform::db::Database& database);
  // Sets isSynced; on a stored record inside a write transaction.
  void markSynced();
  // After a successful upload of `uploaded` (as fetchUnsynced() handed them out): marks, in one
  // silent write on the default database, each stored day whose updatedTimestamp is unchanged
  // since. True when the write committed.
  static bool markSynced(const std::vector<UserDailyTags>& uploaded);
  // Stores the days of a download (the response's "data" list; elements that are no object are
  // skipped), each in its own silent write, replacing the stored day unless that one is waiting
  // for upload. True when every write committed.
  static bool saveDownloaded(const platform::Array& days);

  // The day: local midnight at its start, milliseconds since 1970; the primary key.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
};

}  // namespace vantaline
