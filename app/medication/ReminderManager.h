// ReminderManager: the vital-reminder notifications; it removes them at sign-out.
#pragma once

#include <functional>

namespace vantaline {

class ReminderManager {
 public:
  // Removes the pending notifications whose identifier contains "bp", then "medication", "weight"
  // and "restingHeartRate", each kind after the previous one is done, then calls the completion.
  static void removeAllPendingReminders(std::function<void()> completion = nullptr);
};

}  // namespace vantaline
