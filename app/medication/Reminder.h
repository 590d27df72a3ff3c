// Reminder: the stored record of one reminder kind with its times of day (ReminderData, each with
// its own weekdays). Keyed by id: the cloud's id for a downloaded reminder, a new UUID for one made
// on the phone. A deletion is kept (isDeleted) until it reached the cloud.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "medication/ReminderData.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class Reminder : public platform::db::Object {
 public:
  enum Field : size_t {
    kPhysician = 0,
    kUpdatedTimestamp = 1,
    kSyncTimestamp = 2,
    kId = 3,
    kType = 4,
    kIsDeleted = 5,
    kStartDate = 6,
    kReminderList = 7,
    kCreatedDate = 8,
  };

  static platform::db::SchemaPtr schema();
  // A new record: no id, "measure", no times, changed now and never synchronised.
  Reminder();
  explicit Reminder(platform::db::Object object) : Object(std::move(object)) {}

  // The stored reminders not marked deleted, by startDate in the given direction; none, logged,
  // when the user's database does not open.
  static std::vector<Reminder> allReminders(bool ascending);

  // A received reminder: "id", "type" (default "measure", also given to every time of
  // "reminderList"), "deleteFlag" (a non-zero integer or a text of one), "reminderDate",
  // "createdDate", "physician", each read only in its own kind. It counts as synchronised now.
  static Reminder fromDictionary(const platform::Dictionary& dictionary);
  // The upload form: the fields above ("deleteFlag" as the text "1" or "0"), the times in list
  // order, "app", "deviceType", "platform", and "appVersion" and "phoneIdentifier" when the
  // bundle and the phone give them.
  platform::Dictionary toDictionary() const;

  // An unmanaged copy with unmanaged copies of its times and their weekdays.
  Reminder detachedWithTimes() const;

  // The number of switched-on times.
  size_t enabledReminderDataCount() const;

  // Inside the caller's write transaction: the times replaced by `list` in its order, the
  // physician when one is given; stored as changed now and not yet synchronised.
  void update(const std::vector<ReminderData>& list,
              const std::optional<std::string>& physician,
              platform::db::Database& database);
  // Deleted, changed now and not yet synchronised; the record stays until the upload.
  void markDeleted();

  // The physician the reminder names.
  std::string physician() const { return string(kPhysician); }
  void setPhysician(const std::string& v) { set(kPhysician, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // The identity the cloud names the record by; primary key.
  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  // The raw value of a ReminderType.
  std::string type() const { return string(kType); }
  void setType(const std::string& v) { set(kType, platform::Value(v)); }
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  // The reminder's date, milliseconds since 1970; the order of reminder lists.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  std::vector<ReminderData> reminderList() const;
  void setReminderList(const std::vector<ReminderData>& list);
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
};

}  // namespace vantaline
