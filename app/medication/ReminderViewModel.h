// ReminderViewModel: tells the reminder screens that a new reading arrived, so that a reminder
// waiting for that kind of reading can be cancelled. Posts "reminderSyncActionCancel" only while
// the app is active.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantaline {

// The kinds of reminders.
enum class ReminderType { measure, weight, temperature, oxygen };

std::string reminderTypeName(ReminderType type);

class ReminderViewModel {
 public:
  // Posts "reminderSyncActionCancel" with the user info "TYPE" (the type's name, "" for none)
  // and "savedAnyNewReading" on the calling thread, when the app is active.
  static void postReminderSyncActionCancelNow(std::optional<ReminderType> type,
                                              bool savedAnyNewReading);
  // The same, 0.6 s later on the main queue.
  static void postReminderSyncActionCancel(std::optional<ReminderType> type,
                                           bool savedAnyNewReading);

  // Whether the app is active (neither in the background nor inactive). The app shell installs
  // the answer; until it does, the app counts as active.
  static void setApplicationActiveCheck(std::function<bool()> check);
  static bool isApplicationActive();
};

}  // namespace vantaline
