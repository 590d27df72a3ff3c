// UserMedication: the stored record of one medication schedule of the signed-in user: which
// medicine, how many doses a day, on which weekdays and at which times, from when to when. Keyed by
// id (medicineID + "_" + startDate). A schedule is never removed: a deletion ends it today and is
// kept (isDeleted) so that the cloud learns of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class UserMedication : public platform::db::Object {
 public:
  enum Field : size_t {
    kId = 0,
    kMedicineID = 1,
    kMedicineName = 2,
    kDosage = 3,
    kMedicationPicture = 4,
    kFrequencyDay = 5,
    kStartDate = 6,
    kUpdatedTimestamp = 7,
    kSyncTimestamp = 8,
    kEndDate = 9,
    kTimeZone = 10,
    kReminderDays = 11,
    kReminderTime = 12,
    kSmartCapId = 13,
    kIsImageSynced = 14,
    kIsImageDeleted = 15,
    kIsDeleted = 16,
    kDeleteMedicationPicture = 17,
    kCreatedDate = 18,
  };

  static platform::db::SchemaPtr schema();
  // Empty texts and lists, changed now, never synchronised, in the current zone.
  UserMedication();
  explicit UserMedication(platform::db::Object object) : Object(std::move(object)) {}

  // A schedule received from the cloud. Values of another kind count as missing.
  static UserMedication fromDictionary(const platform::Dictionary& dictionary);
  // A schedule made from a medication reminder of the older reminder list.
  static UserMedication fromReminder(const platform::Dictionary& reminder);
  // The upload form ("deleteFlag" the text "1" or "0"); the picture, the cap and the sync state
  // are not sent.
  platform::Dictionary toDictionary() const;

  // An unmanaged copy with unmanaged copies of its weekdays and times.
  UserMedication detachedWithLists() const;

  // --- Queries. Records of a given database belong to it; the ones that open the user's
  // database themselves answer unmanaged copies. A database that does not open is logged and
  // gives no records.
  // Active at `now`: started, not ended (endDate 0 or not before now), not deleted; by startDate.
  static std::vector<UserMedication> activeMedications(bool ascending);
  // Overlapping [from, to]: startDate <= to and (endDate >= from or endDate 0).
  static std::vector<UserMedication> medications(int64_t from,
                                                 int64_t to,
                                                 bool ascending,
                                                 bool includeDeleted,
                                                 platform::db::Database& database);
  static std::optional<UserMedication> medication(const std::string& id,
                                                  platform::db::Database& database);
  // Ended before now (endDate set) or deleted; by startDate.
  static std::vector<UserMedication> discontinuedMedications(bool ascending);
  static std::vector<UserMedication> discontinuedMedications(bool ascending,
                                                             platform::db::Database& database);
  // The other schedules linked to the cap (compared without regard to case).
  static std::vector<UserMedication> medications(const std::string& sharingSmartCap,
                                                 const std::string& except,
                                                 platform::db::Database& database);
  // Of the schedules active now with that medicine id (or name, ignoring case), the one that
  // started last.
  static std::optional<UserMedication> activeMedication(const std::string& medicineID,
                                                        platform::db::Database& database);
  static std::optional<UserMedication> activeMedicationNamed(const std::string& name,
                                                             platform::db::Database& database);
  // Changed after `since`, not synchronised since, picture not uploaded.
  static std::vector<UserMedication> medicationsWithUnsyncedImages(int64_t since);

  // Stores downloaded schedules (counted as synchronised now), then rebuilds the medication
  // reminders when some came, or when no reminder is pending. False when the database did not open
  // or a schedule could not be written.
  static bool saveMedications(const platform::Array& dictionaries);

  // The number of switched-on reminder times.
  int64_t enabledReminderTimeCount() const;
  // Inside the caller's write for a stored schedule: one weekday entry per item, on when its
  // value is not 0.
  void setReminderDays(const std::vector<std::pair<std::string, int64_t>>& days);
  // Inside the caller's write for a stored schedule: ends today (its last second), deleted.
  void markDeleted();
  void markImageSynced();
  // Stores the schedule with the flag in the user's database.
  bool setImageSynced(bool synced);
  // The picture stored under that file name in the documents folder; none for a name that is
  // not a single file name, a missing file or one that is no picture.
  static std::optional<platform::graphics::Image> medicationImage(const std::string& named);

  // Active at the moment (ms).
  bool isActive(int64_t at) const;

  std::string id() const { return string(kId); }
  void setId(const std::string& v) { set(kId, platform::Value(v)); }
  std::string medicineID() const { return string(kMedicineID); }
  void setMedicineID(const std::string& v) { set(kMedicineID, platform::Value(v)); }
  std::string medicineName() const { return string(kMedicineName); }
  void setMedicineName(const std::string& v) { set(kMedicineName, platform::Value(v)); }
  std::string dosage() const { return string(kDosage); }
  void setDosage(const std::string& v) { set(kDosage, platform::Value(v)); }
  std::string medicationPicture() const { return string(kMedicationPicture); }
  void setMedicationPicture(const std::string& v) { set(kMedicationPicture, platform::Value(v)); }
  int64_t frequencyDay() const { return integer(kFrequencyDay); }
  void setFrequencyDay(int64_t v) { set(kFrequencyDay, platform::Value(v)); }
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970; 0 waits for upload.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // 0: no end.
  int64_t endDate() const { return integer(kEndDate); }
  void setEndDate(int64_t v) { set(kEndDate, platform::Value(v)); }
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  std::vector<ReminderDay> reminderDays() const;
  void setReminderDays(const std::vector<ReminderDay>& days);
  // In dose order.
  std::vector<ReminderTime> reminderTime() const;
  void setReminderTime(const std::vector<ReminderTime>& times);
  std::string smartCapId() const { return string(kSmartCapId); }
  void setSmartCapId(const std::string& v) { set(kSmartCapId, platform::Value(v)); }
  bool isImageSynced() const { return boolean(kIsImageSynced); }
  void setIsImageSynced(bool v) { set(kIsImageSynced, platform::Value(v)); }
  bool isImageDeleted() const { return boolean(kIsImageDeleted); }
  void setIsImageDeleted(bool v) { set(kIsImageDeleted, platform::Value(v)); }
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
  bool deleteMedicationPicture() const { return boolean(kDeleteMedicationPicture); }
  void setDeleteMedicationPicture(bool v) { set(kDeleteMedicationPicture, platform::Value(v)); }
  int64_t createdDate() const { return integer(kCreatedDate); }
  void setCreatedDate(int64_t v) { set(kCreatedDate, platform::Value(v)); }
};

// Sorts by date, ascending; equal dates keep their order.
void sortReminderTimesByDate(std::vector<ReminderTime>& times);

}  // namespace vantaline
