// UserReminder: the stored record of one reminder of the user: whether it is on, its kind
// ("normal", "measure", "medication" or another), its weekdays and its time of day. The identity
// is an integer; 200 is the ECG recording reminder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class UserReminder : public platform::db::Object {
 public:
  enum Field : size_t {
    kEnabled = 0,
    kType = 1,
    kDays = 2,
    kHour = 3,
    kMinute = 4,
    kId = 5,
    kUpdatedTimestamp = 6,
    kSyncTimestamp = 7,
    kMetaData = 8,
  };
  static constexpr int64_t ecgReminderId = 200;

  static platform::db::SchemaPtr schema();
  // A new record: id 100, 12:00, "measure", no days, off, changed now and never synchronised.
  UserReminder();
  explicit UserReminder(platform::db::Object object) : Object(std::move(object)) {}

  // Every stored reminder by id in the given direction; none (not an empty list) when none is
  // stored, or, logged, when the user's database does not open.
  static std::optional<std::vector<UserReminder>> allReminders(bool ascending);
  // The same without the ECG recording reminder.
  static std::optional<std::vector<UserReminder>> remindersExceptECG(bool ascending);
  // Reminders changed after `since` and synchronised before it (none, logged, when the database
  // does not open).
  static std::vector<UserReminder> pendingReminders(int64_t since);

  // The bundle's "DefaultReminders", in its order: "id", "hour", "minute" (integers, else 0),
  // "type" (else empty), "enabled" (else off) and "days" (each day to its Bool, each with a new
  // id). Empty when the table is missing or no array; entries that are no dictionary are skipped.
  static std::vector<UserReminder> bundledDefaults();

  // The cloud's form: "reminderID", "hour", "minute", "name" (the type), "enabled" (1 or 0) and
  // "days" (each day to 1 or 0). A key missing or of another kind reads as 0, 0, 0, "measure",
  // off and no days; a received reminder counts as synchronised.
  static UserReminder fromCloudDictionary(const platform::Dictionary& dictionary);
  platform::Dictionary toCloudDictionary() const;
  // {"reminderList": the reminders except the ECG one, by ascending id, in the cloud's form}.
  static platform::Dictionary uploadDictionary();

  // These run inside a write transaction of `database` the caller opened.
  // Stores the record stamped changed now; synchronised as well when `touch`.
  static void save(UserReminder& reminder, bool touch, platform::db::Database& database);
  static void markUploaded(UserReminder& reminder, platform::db::Database& database);
  // Marks every stored reminder synchronised in one write without change notifications; a failing
  // write is logged.
  static void markAllUploaded(platform::db::Database& database);
  // Off, as a measuring reminder.
  void disable();
  // Off, measuring, 10:00, on Mondays only.
  void resetToDefault();

  bool enabled() const { return boolean(kEnabled); }
  void setEnabled(bool v) { set(kEnabled, platform::Value(v)); }
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
  std::vector<ReminderDay> days() const;
  void setDays(const std::vector<ReminderDay>& days);
  int64_t hour() const { return integer(kHour); }
  void setHour(int64_t v) { set(kHour, platform::Value(v)); }
  int64_t minute() const { return integer(kMinute); }
  void setMinute(int64_t v) { set(kMinute, platform::Value(v)); }
  // Identifier; primary key.
  int64_t id() const { return integer(kId); }
  void setId(int64_t v) { set(kId, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // Free text kept with the record.
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
};

}  // namespace vantaline
