// ReminderViewModel: tells the reminder screens that a new reading arrived, so that a reminder
// waiting for that kind of reading can be cancelled. Posts "reminderSyncActionCancel" only while
// the app is active. Notification scheduling asks it whether one day of a reminder is to be
// skipped, and the background-transfer notice whether a reminder waits for the new reading. It
// is the action delegate of the reminder skip question.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/ReminderNotificationModel.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class ReminderDay;

std::string reminderTypeName(ReminderType type);
// The type of a raw value; none for any other text.
std::optional<ReminderType> reminderTypeFromName(const std::string& name);

class ReminderViewModel : public CustomAlertViewActionDelegate {
 public:
  ~ReminderViewModel() override = default;

  // The skip question's buttons (the pop-up of tag 58 holding a ReminderNotificationModel): the
  // skip itself is kept in the reminders' skip states, which this view model does not hold, so
  // neither button changes anything here.
  void positiveButtonActionInView(CustomAlertView&) override {}

  // Whether that day's notification of a reminder of the type at hour:minute is not to be
  // created: never for a day that is not skippable; for a skippable day, the answer of the
  // reminder use case of the type, which this view model does not hold, so false.
  virtual bool canSkipReminder(ReminderType type,
                               const ReminderDay& day,
                               int hour,
                               int minute) const;
  // Whether a reminder of the type waits for the new reading, so that it can be skipped; the
  // reminder screens install the answer, none until they do.
  static bool hasPendingReminderSkip(ReminderType type);
  static void setPendingReminderSkipCheck(std::function<bool(ReminderType)> check);
  // After 0.6 s on the main queue, when the app is active: takes and removes
  // "reminderSkipVitalCategory" and hands it to the installed skip handler.
  static void handlePendingReminderSkip();
  static void setReminderSkipHandler(std::function<void(int64_t category)> handler);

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
