// UserProfileManager: the reminder list a watch-type monitor is given during a transfer.
#include "data/UserReminder.h"
#include "medication/Reminder.h"
#include "medication/ReminderDataManager.h"
#include "medication/UserMedication.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace watchreminders {

UserReminder switchedOn(int64_t hour,
                        int64_t minute,
                        const std::vector<ReminderDay>& days,
                        const std::string& type) {
  UserReminder reminder;
  reminder.setHour(hour);
  reminder.setMinute(minute);
  std::vector<ReminderDay> copies;
  for (const ReminderDay& day : days)
    copies.emplace_back(day.detachedCopy());
  reminder.setDays(copies);
  reminder.setType(type);
  reminder.setEnabled(true);
  return reminder;
}

}  // namespace watchreminders

std::optional<std::vector<UserReminder>> UserProfileManager::watchReminders(bool ascending) {
  const std::vector<UserMedication> medications = UserMedication::activeMedications(ascending);
  const std::vector<Reminder> reminders = Reminder::allReminders(ascending);
  // Nothing that could remind: the watch keeps its own slots.
  if (medications.empty() && reminders.empty())
    return std::nullopt;
  std::vector<UserReminder> list;
  for (const UserMedication& medication : medications)
    for (const ReminderTime& time : medication.reminderTime())
      if (time.isEnabled())
        list.push_back(watchreminders::switchedOn(time.hour(), time.minute(),
                                                  medication.reminderDays(), "medication"));
  // The timed entries the watch reminders list shows; a medical appointment stays on the phone.
  for (const Reminder& reminder : ReminderDataManager::remindersPerTime(reminders))
    for (const ReminderData& entry : reminder.reminderList())
      if (entry.enabled())
        list.push_back(watchreminders::switchedOn(entry.hour(), entry.minute(), entry.days(),
                                                  reminder.type()));
  // Stored reminders that are all off give an empty list, which clears the watch's slots.
  return list;
}

}  // namespace vantaline
