// ReminderManager: the older-style reminder notifications; it removes them at sign-out and plans
// them again from the stored reminders.
#pragma once

#include <functional>

namespace vantaline {

class ReminderManager {
 public:
  // Removes the pending notifications whose identifier contains "bp", then "medication", "weight"
  // and "restingHeartRate", each kind after the previous one is done, then calls the completion.
  static void removeAllPendingReminders(std::function<void()> completion = nullptr);

  // Plans the notifications of the stored older-style reminders again (the ECG reminder, id
  // "200", aside): a "normal" one is turned off as a "measure" reminder; an enabled "measure",
  // "medication", "weight", "restingHeartRate" or "medicalAppointment" one is planned on its
  // days. When a record was turned off, the reminder upload is asked for once.
  static void refreshReminders();
};

}  // namespace vantaline
