// UserTimePref: a user's morning and evening measurement windows, one record per user keyed by
// the e-mail address: the hour and minute at which each window begins and ends. A new record has
// both windows at 00:00 to 00:00; a user without a record gets the default windows of the
// morning and evening classification (BloodPressureDataManager::isMorningReading).
//
// The cloud form (the object under "userTimePref" in the user profile) holds the eight time
// fields as decimal texts; reading it takes a field only from a text (its leading integer, 0
// without digits) and leaves it 0 for a missing key or a value of another kind. Neither the record
// nor its cloud reader checks the ranges of hours and minutes.
//
// A local save clears isSynced, a downloaded copy sets it and never replaces a local change still
// waiting for upload; the profile upload sends the stored values and marks the record synced. Every
// operation opens the default database on the calling thread; when it cannot be opened, or a write
// fails, the operation answers none or false and logs the failure under "Vantaline/UserTimePref".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/RecordFields.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class UserTimePref : public platform::db::Object, public LocalChangeFields<UserTimePref> {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kMorningStartHours = 1,
    kMorningStartMinutes = 2,
    kMorningEndHours = 3,
    kMorningEndMinutes = 4,
    kEveningStartHours = 5,
    kEveningStartMinutes = 6,
    kEveningEndHours = 7,
    kEveningEndMinutes = 8,
    kUpdatedTimestamp = 9,
    kIsSynced = 10,
    kMetaData = 11,
  };

  static platform::db::SchemaPtr schema();
  // A new record: both windows 00:00 to 00:00, updatedTimestamp now, not synced.
  UserTimePref();
  explicit UserTimePref(platform::db::Object object) : Object(std::move(object)) {}
  // A new unmanaged record with the time fields of the cloud form (see above).
  explicit UserTimePref(const platform::Dictionary& dictionary);

  // The cloud form of the stored record of that user; none when there is no such record or the
  // database cannot be opened.
  static std::optional<platform::Dictionary> dictionary(const std::string& forEmail);
  // The stored record of that user, read on the calling thread; none when there is none or the
  // database cannot be opened.
  static std::optional<UserTimePref> fetch(const std::string& emailAddress);
  // Stores the record's windows as the user's local change: emailAddress, updatedTimestamp now and
  // isSynced false, added in one silent write that replaces a stored record of the user. True when
  // the write committed.
  bool save(const std::string& email);
  // Stores a downloaded cloud form as the user's record, marked synced, in one silent write that
  // replaces the stored record, unless the stored record is a local change not yet uploaded (it
  // is kept). True when the write committed.
  static bool saveDownloaded(const platform::Dictionary& dictionary, const std::string& email);

  // The user's e-mail address; the primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // Hour (0 to 23) and minute (0 to 59) at which the morning window begins and ends.
  int64_t morningStartHours() const { return integer(kMorningStartHours); }
  void setMorningStartHours(int64_t v) { set(kMorningStartHours, platform::Value(v)); }
  int64_t morningStartMinutes() const { return integer(kMorningStartMinutes); }
  void setMorningStartMinutes(int64_t v) { set(kMorningStartMinutes, platform::Value(v)); }
  int64_t morningEndHours() const { return integer(kMorningEndHours); }
  void setMorningEndHours(int64_t v) { set(kMorningEndHours, platform::Value(v)); }
  int64_t morningEndMinutes() const { return integer(kMorningEndMinutes); }
  void setMorningEndMinutes(int64_t v) { set(kMorningEndMinutes, platform::Value(v)); }
  // The same for the evening window, which may run past midnight.
  int64_t eveningStartHours() const { return integer(kEveningStartHours); }
  void setEveningStartHours(int64_t v) { set(kEveningStartHours, platform::Value(v)); }
  int64_t eveningStartMinutes() const { return integer(kEveningStartMinutes); }
  void setEveningStartMinutes(int64_t v) { set(kEveningStartMinutes, platform::Value(v)); }
  int64_t eveningEndHours() const { return integer(kEveningEndHours); }
  void setEveningEndHours(int64_t v) { set(kEveningEndHours, platform::Value(v)); }
  int64_t eveningEndMinutes() const { return integer(kEveningEndMinutes); }
  void setEveningEndMinutes(int64_t v) { set(kEveningEndMinutes, platform::Value(v)); }
};

}  // namespace vantaline
