// ReminderManager: the notifications of the older-style reminders (the user reminders): it removes
// the pending ones of their kinds and plans them again from the stored reminders.
#pragma once

#include <functional>

namespace vantaline {

class UserReminder;

class ReminderManager {
 public:
  // Removes the pending notifications whose identifier contains "bp", then "medication", "weight"
  // and "restingHeartRate", each kind after the previous one is done, then calls the completion
  // with true. Runs in turn with the other reminder removal chains.
  static void removeAllPendingReminderNotifications(std::function<void(bool)> completion = nullptr);

  // Plans the notifications of the stored user reminders again (the ECG reminder, id 200, aside):
  // a "normal" one is turned off as a "measure" reminder, a "restingHeartRate" one is reset to the
  // default where the region offers no ECG; both are stored as changed and the reminder settings
  // upload is asked for once. An enabled "measure", "medication", "weight", "restingHeartRate" or
  // "medicalAppointment" reminder is planned on its days.
  static void scheduleUserReminderNotifications();
  // Plans one reminder's notifications on its enabled days; none for another kind.
  static void scheduleNotifications(const UserReminder& reminder);
};

}  // namespace vantaline
