// AddMedicineViewModel: the schedule the add-medicine screen is adding, editing or continuing.
// It turns the screen's entries into an unsaved UserMedication and the list of dictionaries a
// save sends (this medication first, then every other one on the same smart cap with its cap
// cleared), tells whether an edited schedule differs from the stored one, keeps the linked cap's
// state and, after a save, has the reminders of every medication filed again with the saved
// schedule's (the times the watch does not deliver). It never stores a medication: the stored
// record comes back through the cloud synchronisation. Every database look-up opens the user's
// database; one that does not open is logged and finds nothing. Main thread, except
// scheduleReminders, which may run on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// One weekday of the schedule: whether it is taken that day and its skip state.
struct MedicineWeekDay {
  bool enable = false;
  ReminderSkipState skippable = ReminderSkipState::none;
};

class AddMedicineViewModel {
 public:
  // The seven day names in the order every walk over the days takes.
  static const std::vector<std::string>& weekDayNames();

  double timeSelectionViewHeight = 300;
  double calendarViewHeight = 380;
  double frequencyButtonLeadingConstant = 4;
  double frequencyLabelLeadingConstant = -20;
  double footerViewHeightConstant = 180;
  int calendarButtonTagValue = 1000;
  int endDateTagValue = 2000;
  int optInCheckBoxTagValue = 3000;
  int addReminderButtonTagValue = 4000;
  int saveButtonTagValue = 4400;
  bool checkImage = false;
  std::optional<std::string> medicineName;
  std::optional<std::string> medicineID;
  std::optional<std::string> medicationId;
  int64_t frequencyValue = 1;
  std::optional<std::string> medicineImage;
  std::optional<std::string> smartCapID;
  std::optional<std::string> dosage;
  std::optional<std::vector<ReminderTime>> reminderTime;
  int64_t startDate;
  // The last second of the last day (ms); 0: no end date.
  int64_t endDate = 0;
  std::string medicinePicUrl;
  std::optional<std::string> medicinePicData;
  bool medicationPicDeleted = false;
  bool medicinePicEdited = false;
  std::vector<std::pair<std::string, int64_t>> weekDaysDict;
  std::vector<ReminderDay> weekDays;
  bool isImageDeleted = false;
  // Edit: the user unlinked the cap.
  bool isSmartCapLinked = false;
  MedicineWeekDay sunday, monday{true}, tuesday, wednesday, thursday, friday, saturday;
  std::optional<platform::Dictionary> connectedSmartMedicationCap;
  std::optional<SmartCapDevice> existingSmartCap;
  std::string medicationIDValue;
  // Reminder times, over all medications and reminders, the watch delivers.
  int64_t currentKVEnabledNotificationCount;

  AddMedicineViewModel();

  // The day field of that name; a name that is none of the seven answers sunday.
  MedicineWeekDay& day(const std::string& name);
  const MedicineWeekDay& day(const std::string& name) const;

  // The first medicine-list entry with that id, else the id and a non-empty name; else nothing
  // changes.
  void setMedicine(const std::string& id, const std::string& name);
  static platform::Array medicineListEntries(const platform::Array& list, const std::string& id);
  std::vector<ReminderDay> makeReminderDays() const;
  bool canSave() const;
  UserMedication makeUserMedication(const std::optional<std::string>& medicationID);
  // The medication's upload form with its smart cap.
  static platform::Dictionary uploadDictionary(const UserMedication& medication);
  platform::Array uploadDictionaries(const std::optional<std::string>& medicationID);
  // Whether the end date a schedule's form shows differs from the stored one: with "no end date"
  // ticked, exactly when an end date is stored, whatever day was picked before; otherwise as the
  // day picked (or the day shown since loading) was found to differ.
  static bool endDateChanged(bool noEndDate, bool pickedDayDiffers, int64_t storedEndDate);
  // Whether the edited schedule differs from the stored one; `endDateChanged` says whether the
  // end date the screen shows (none, or a day) differs from the stored one.
  bool hasChanges(const std::optional<std::string>& medicationID,
                  const std::vector<ReminderTime>& reminders,
                  bool endDateChanged) const;
  // Files the reminders of every medication again, the saved schedule (these fields) in place of
  // the stored one: the rebuild of MedicationManager::checkPendingReminders.
  void scheduleReminders(const std::vector<ReminderTime>& times,
                         int64_t startDate,
                         int64_t endDate,
                         const std::vector<ReminderDay>& weekDays,
                         const std::string& medicationID) const;
  void loadLinkedCap(const std::string& uuid);
  void refreshSmartCapID();
  std::optional<std::vector<UserMedication>> otherMedicationsOnLinkedCap() const;
  // After a save: the linked cap stored unsynced, or the unlinked one stored inactive; a write
  // that fails is logged.
  void storeCapState();
  static bool hasSelectedDay(const std::vector<std::pair<std::string, int64_t>>& days);

  // The stored schedule of that id.
  static std::optional<UserMedication> storedMedication(const std::optional<std::string>& id);

 private:
  std::optional<std::string> linkedCapUuid() const;
};

}  // namespace vantaline
