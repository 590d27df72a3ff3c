// ReminderDataManager: the stored reminders and their notifications. Only the removal of their
// pending notifications at sign-out exists so far.
#pragma once

#include <functional>

namespace vantaline {

class ReminderDataManager {
 public:
  // Removes the pending notifications whose identifier contains "bpNotificationKey", then
  // "weightNotificationKey", "restingHeartRateNotificationKey", "temperatureNotificationKey",
  // "oxygenNotificationKey" and "generalNotificationKey", in this order, then calls the completion.
  static void removeAllPendingReminders(std::function<void()> completion = nullptr);
};

}  // namespace vantaline
