// ReminderViewModel: the skipping of measurement reminders after a reading. It holds the use case
// of each kind a reading can satisfy, decides whether a reminder's occurrence lies within the
// window after the latest reading of its kind, keeps the skip states of the reminders' weekdays,
// finds the occurrence to offer for skipping, and answers the notification planning whether an
// occurrence is skipped. Posting "reminderSyncActionCancel" (0.6 s after a reading, only while
// the app is active) starts the check: the dashboard's view model asks the skip question through
// its delegate, or returns expired skip states to none and plans the reminders again. It is the
// action delegate of the skip question (tag 58).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ReminderNotificationModel.h"
#include "medication/ReminderUseCaseInterface.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "ui/CustomAlertView.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class ReminderDay;

std::string reminderTypeName(ReminderType type);
// The type of a raw value; none for any other text.
std::optional<ReminderType> reminderTypeFromName(const std::string& name);
// The reminder a device category's readings answer (blood pressure 0, weight 1, oxygen 6,
// temperature 19); none for any other category.
std::optional<ReminderType> reminderTypeForDeviceCategory(int64_t category);

enum class ReminderSkipDecision { withinWindow, notApplicable, stateNotAllowed, otherDay };

class ReminderViewModel : public CustomAlertViewActionDelegate {
 public:
  static constexpr int skipPopupTag = 58;

  ReminderViewModel() = default;
  ~ReminderViewModel() override;
  ReminderViewModel(const ReminderViewModel&) = delete;
  ReminderViewModel& operator=(const ReminderViewModel&) = delete;

  // Shows the skip question; may be absent.
  std::weak_ptr<ReminderViewModelDelegate> delegate;

  // The use cases by kind, made on first use: measure, weight, oxygen and temperature.
  const std::map<ReminderType, std::shared_ptr<ReminderUseCaseInterface>>& reminders() const;

  // Whether the occurrence of `day` at hour:minute lies, still ahead, on the day of the use case's
  // latest reading and at least one second and less than its window after it.
  ReminderSkipDecision skipDecision(const ReminderDay& day,
                                    int hour,
                                    int minute,
                                    const std::vector<ReminderSkipState>& allowedStates,
                                    const ReminderUseCaseInterface& useCase) const;
  // Inside the caller's write transaction of `database`: the skip states of the first stored
  // reminder of the type (by start date). Marking sets `newState` on the days within the window
  // and on those the window does not apply to; otherwise days the window does not apply to return
  // to none. Days of another weekday or of a state not allowed keep theirs. Without a use case
  // for the type every day takes the base value.
  void updateSkipStates(const std::string& type,
                        const std::vector<ReminderSkipState>& allowedStates,
                        bool markSkipped,
                        ReminderSkipState newState,
                        platform::db::Database& database) const;
  // Inside the caller's write transaction: every day of the first stored reminder of the type.
  void setSkipState(ReminderSkipState state,
                    const std::string& type,
                    platform::db::Database& database) const;

  // The first occurrence of the use case's kind to offer for skipping: a switched-on weekday of a
  // time with hour and minute that is within the window and in an allowed state. Times a paired,
  // active watch delivers, and everything while the user's notifications are off, are not offered.
  std::optional<ReminderNotificationModel> notificationModel(
      const std::vector<ReminderSkipState>& allowedStates,
      const ReminderUseCaseInterface& useCase) const;
  // The same for the use case of the type, with none allowed; no value for a kind without one.
  std::optional<ReminderNotificationModel> notificationModel(ReminderType type) const;
  // Whether the occurrence is not to be planned: its day is skipped by the user and still within
  // the window of the latest reading.
  virtual bool isSkippedByUser(ReminderType type,
                               const ReminderDay& day,
                               int hour,
                               int minute) const;
  // The occurrence a skip is about: the day of the latest reading of the kind at the given time;
  // none for a kind without a use case or without a reading.
  std::optional<platform::Date> dismissedOccurrence(ReminderType type, int hour, int minute) const;
  // Returns every skip state whose occurrence has passed or left the window to none.
  void resetExpiredSkipStates(bool markSkipped = false) const;

  // The observer entry of "reminderSyncActionCancel" (its user info): on the main queue, while
  // the app is active, asks the skip question for a new reading of a named kind (or of any kind),
  // or else refreshes the skip states and plans the reminders again.
  void reminderSyncActionCancel(const platform::Value& userInfo);
  // Registers this view model for "reminderSyncActionCancel" until it is released.
  static void observeReminderSyncActionCancel(const std::shared_ptr<ReminderViewModel>& model);

  // After 0.6 s on the main queue, when the app is active and a screen is on top: takes and
  // removes "reminderSkipVitalCategory" and, for a category of a measuring device (0, 1, 6, 19
  // with their kind; 2, 4, 5, 9, 14 without one), posts "reminderSyncActionCancel" for a new
  // reading.
  static void handlePendingReminderSkip();

  // The skip question's positive button (tag 58 holding a ReminderNotificationModel): the kind's
  // occurrences within the window are skipped by the user, and the reminders planned again.
  void positiveButtonActionInView(CustomAlertView& view) override;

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

 private:
  mutable std::optional<std::map<ReminderType, std::shared_ptr<ReminderUseCaseInterface>>>
      reminders_;
};

}  // namespace vantaline
