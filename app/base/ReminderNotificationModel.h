// ReminderNotificationModel: a due reminder occurrence offered for skipping (its kind, the skip
// state of its day when it was found, its time and weekday), and ReminderViewModelDelegate, the
// screen that shows the skip question for one.
#pragma once

#include <string>

namespace vantaline {

// The kinds of reminders; the raw value is the case name.
enum class ReminderType {
  normal,
  measure,
  medication,
  weight,
  restingHeartRate,
  temperature,
  oxygen,
  cardio,
  medicalAppointment
};

// How one day of a reminder stands towards skipping: offered normally, skipped by the user, or
// never offered.
enum class ReminderSkipState { none, skipByUser, ignoreToSkip };

struct ReminderNotificationModel {
  ReminderType type = ReminderType::normal;
  ReminderSkipState reminderSkipState = ReminderSkipState::none;
  int hour = 0;
  int minute = 0;
  // The weekday name of the occurrence.
  std::string day;
};

class ReminderViewModelDelegate {
 public:
  virtual ~ReminderViewModelDelegate() = default;
  // Asks whether to skip the occurrence of the model.
  virtual void showReminderSkipPopup(const ReminderNotificationModel& model) = 0;
};

}  // namespace vantaline
