// UserEKGSettings: the stored record of the user's ECG settings, keyed by the e-mail address. It
// declares the fields that other parts of the app read and write: the ECG reading reminder, the
// chosen recorder and the recording settings (length, voice notes, filters, paper, lead mode).
#pragma once

#include <optional>
#include <string>

#include "data/UserReminder.h"
#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class UserEKGSettings : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kReminders = 1,
    kDeviceType = 2,
    kMaxDuration = 3,
    kIsVoiceNotes = 4,
    kMainsFilter = 5,
    kPaperSize = 6,
    kFilterType = 7,
    kLeadsConfig = 8,
    kUpdatedTimestamp = 9,
    kMetaData = 10,
  };

  static platform::db::SchemaPtr schema();
  // A new record: 30 s, no voice notes, 60 Hz, A4, original filter, no recorder chosen, single
  // lead, stamped with the creation time.
  UserEKGSettings();
  // The signed-in user's settings in the default database; none when there are none or the
  // database cannot be opened.
  static std::optional<UserEKGSettings> current();
  // Stores the record (every field, its reminder too) under its own e-mail address, or under the
  // signed-in user's when it has none; the stored record, or the error.
  static platform::Result<UserEKGSettings> save(UserEKGSettings settings);
  // The signed-in user's first settings, from the "userEKGSettings" entry of the default-settings
  // dictionary (a missing key or a value of another type keeps the new record's). Nothing when
  // the user has settings already.
  static void createDefault(const platform::Dictionary& defaults);
  // Change the signed-in user's stored settings; nothing without settings.
  static void saveDeviceType(const std::string& deviceType);
  static void saveLeadsConfig(bool sixLeads);
  // Whether the user's chosen recorder is one other than the combined monitor.
  static bool isNonTessaroDeviceSelected();
  explicit UserEKGSettings(platform::db::Object object) : Object(std::move(object)) {}

  // The user's e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The ECG reading reminder, when one was set.
  std::optional<UserReminder> reminders() const;
  void setReminders(const std::optional<UserReminder>& reminder);
  // The chosen ECG recorder ("KVQDeviceTypeTessaroOne" for the combined blood-pressure and ECG
  // monitor's, "KVQDeviceTypeMobile", ...); "KVQDeviceTypeUnknown" until the user chooses one.
  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
  // The longest recording, in seconds.
  int64_t maxDuration() const { return integer(kMaxDuration); }
  bool isVoiceNotes() const { return boolean(kIsVoiceNotes); }
  int64_t mainsFilter() const { return integer(kMainsFilter); }
  std::string paperSize() const { return string(kPaperSize); }
  int64_t filterType() const { return integer(kFilterType); }
  // 1 single-lead, 2 six-lead recording.
  int64_t leadsConfig() const { return integer(kLeadsConfig); }
  void setLeadsConfig(int64_t v) { set(kLeadsConfig, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
};

}  // namespace vantaline
