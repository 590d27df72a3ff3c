// AddReminderViewModel: the form on which the user creates or edits one reminder: its kind, its
// weekdays, up to ten times of day and, by kind, a medication name and end date or a physician.
// It knows which sections the form shows, keeps the times sorted, validates, tells whether an
// edit changed anything and loads a stored reminder or medication for editing. It also turns the
// form into records (a Reminder, or a UserMedication for the medication kind), deletes them and
// plans a medication's notifications. At most five reminder times of all reminders and
// medications are switched on (a paired watch delivers those); every record built switches its
// times on while the count allows. A database that does not open reads as empty and fails the
// writes; nothing stops. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/Reminder.h"
#include "medication/ReminderTypeOptions.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineViewModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

enum class AddReminderViewType { addReminder, editReminder };

// The record a form edits: none, a medication schedule or a reminder.
using EditedReminder = std::variant<std::monostate, UserMedication, Reminder>;

class AddReminderViewModel {
 public:
  static constexpr int64_t maximumFrequency = 10;
  static constexpr int64_t maximumEnabledTimes = 5;
  // The section keys in table order.
  static const std::vector<std::string>& sectionKeys();

  // One-entry maps of section key to 1 (shown) or 0 (hidden).
  std::vector<platform::Dictionary> addReminderDataSource;
  std::vector<ReminderTime> remindersPerDay;
  std::optional<std::string> medicationName;
  std::optional<std::string> medicineID;
  std::optional<std::string> medicationId;
  int64_t frequencyValue = 1;
  std::optional<std::vector<ReminderTime>> reminderTime;
  int64_t startDate;
  int64_t createdDate;
  int64_t endDate = 0;
  bool noEndDate = true;
  std::vector<std::pair<std::string, int64_t>> weekDaysDict;
  std::vector<ReminderDay> weekDays;
  std::optional<ReminderTypeOption> selectedReminderTypeValue;
  std::optional<std::string> physicianName;
  bool isPhysicianNameChange = false;
  MedicineWeekDay sunday, monday{true}, tuesday, wednesday, thursday, friday, saturday;
  bool checkEndDate = true;
  bool checkEndDateEditStatus = true;
  bool hasChangedWeekDay = false;
  int64_t reminderIndex = 0;
  std::optional<ReminderTypeOption> userSelectedReminderType;
  std::string medicationIDValue;
  AddReminderViewType viewType = AddReminderViewType::addReminder;
  std::string endDateToDisplay;
  // The day the end-date row shows, kept as a date (its text is written in the app language and is
  // never read back); none while the row shows today without a day having been chosen.
  std::optional<platform::Date> endDay;
  EditedReminder userReminder;
  int64_t currentKVEnabledNotificationCount;

  AddReminderViewModel();

  // --- Form structure
  void buildDataSource();
  // The section of the key: the first whose map holds it; 0 when none does.
  size_t section(const std::string& key) const;
  bool isShown(const std::string& key) const;
  void setShown(const std::string& key, bool shown);
  void showMedicationRows(bool show);
  int64_t numberOfRows(int64_t section) const;

  // --- Form editing
  // The weekday of a day name; any other name answers Sunday.
  MedicineWeekDay& day(const std::string& name);
  const MedicineWeekDay& day(const std::string& name) const;
  void toggleDay(int tag);
  bool isAnyDaySelected() const;
  bool isOnlyMondaySelected() const;
  void resetReminderDetails();
  // Adds a time (isNew, room left) or replaces the one at reminderIndex; false, with the equal
  // time replaced in place, when a time of the same display text is on the form.
  bool addReminderTime(platform::Date date, bool isNew);
  std::vector<ReminderDay> makeReminderDays() const;
  void copyFormState(AddReminderViewModel& other) const;

  // --- Validation and change detection
  bool isFormValid() const;
  bool hasChanges(const std::optional<ReminderTypeOption>& type,
                  const std::optional<std::string>& name,
                  int64_t frequency,
                  const std::vector<ReminderTime>& times,
                  bool endDateChanged) const;
  // The end date the form shows (none, or a day) differs from the stored medication's.
  bool endDateChanged() const;

  // "MMM dd, yyyy", then "dd MMM, yyyy" in the current locale; now when neither reads.
  static platform::Date date(const std::string& displayString);
  // The end date as the form shows it, in the app language.
  static std::string displayedEndDate(platform::Date date);
  // The row shows `day` as the medication's end date.
  void showEndDay(platform::Date day);
  // The end of the day the row shows (today when none was chosen), in milliseconds since 1970.
  int64_t endOfShownDay() const;
  // A time of day as the form shows it: short style, in the user's 12- or 24-hour choice.
  static std::string displayedTime(platform::Date date);

  // --- Editing a stored record
  bool loadExistingReminder(const ReminderTypeOption& option);
  void loadUserReminderForEditing();

  // A copy of `basedOn` set to the date's hour and minute, dated today at that time.
  static ReminderTime makeReminderTime(std::optional<platform::Date> date,
                                       const ReminderTime& basedOn);

  // --- Records
  Reminder makeReminder(const std::optional<std::string>& id);
  UserMedication makeUserMedication(const std::optional<std::string>& id);
  // Stores the form's times on the stored reminder; none when the write fails.
  std::optional<Reminder> updateReminder(const Reminder& reminder);
  // Stores a new reminder; false when the write fails.
  static bool saveNewReminder(Reminder& reminder);
  // Stores a medication schedule made on this form; false when the write fails.
  static bool saveMedication(UserMedication& medication);

  // --- Deleting
  // Marked deleted, its notifications removed, the upload and a watch transfer started; false
  // (nothing else done) when the write fails.
  bool deleteReminder(const Reminder& reminder);
  // Ended today and deleted locally, its notifications removed; nothing goes to the cloud.
  bool deleteMedication(const UserMedication& medication);
  void deleteMedicationInCloud(const UserMedication& medication,
                               std::function<void(bool, std::optional<std::string>)> completion);

  // --- Notifications and answers
  void updateMedicationNotifications();
  void scheduleMedicationNotifications(const std::vector<ReminderTime>& times,
                                       int64_t startDate,
                                       int64_t endDate,
                                       const std::vector<ReminderDay>& days,
                                       const std::string& medicationId);
  void handleMedicationSaveResponse(
      const platform::Dictionary& response,
      const std::function<void(bool, std::optional<std::string>)>& completion);

  // The start every notification identifier of a reminder has: its kind's key, "_", the
  // notification key, "_"; of a medication: "reminder_", its id, "_".
  static std::string reminderNotificationPrefix(const Reminder& reminder);
  static std::string medicationNotificationPrefix(const std::string& medicationId);
  // Removes the pending and delivered requests whose identifier starts with the prefix.
  static void removeNotifications(const std::string& prefix,
                                  std::function<void()> completion = nullptr);

 private:
  // Switches the time on while fewer than five are on.
  bool takeEnabledSlot();
  ReminderData makeReminderData(const std::string& type,
                                std::optional<std::pair<int64_t, int64_t>> at);
  static std::string typeName(const ReminderTypeOption& option);
};

}  // namespace vantaline
