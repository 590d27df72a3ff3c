// RemindersViewModel: the logic of the reminders list that does not touch the screen: the titles
// of the reminder kinds, whether a working list differs from the stored reminders, one weekday
// changed on an unsaved copy, and saving, which stores the listed reminders (or what the user
// changed of them) as waiting for upload, starts a transfer with a paired watch-type monitor
// (withdrawing the phone's own reminder notifications first) and starts the reminders' cloud step.
// Stored records are never changed in place. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/UserReminder.h"

namespace vantaline {

class RemindersViewModel {
 public:
  // The localized title of the reminder's kind; "General" unlocalised for an unknown kind.
  std::string reminderTypeTitle(const UserReminder& reminder) const;
  // Some stored reminder differs from the first working element with its id in its switch,
  // time, kind or the switch of a weekday both have.
  bool hasChanges(const std::optional<std::vector<UserReminder>>& reminders) const;
  // An unsaved copy with the first weekday of that name switched to the value, as a new entry
  // with the same id and skip state; an unchanged copy when the reminder has no such weekday.
  UserReminder updateDay(const std::string& day,
                         bool isEnabled,
                         const UserReminder& reminder) const;
  // Stores every element (a failing write skips it) as changed now and not synchronised, then
  // the watch transfer and the cloud step; answers the stored list read afresh.
  std::optional<std::vector<UserReminder>> saveReminders(
      const std::vector<UserReminder>& reminders);
  // The same for what the user changed: `opened` holds the reminders as the list read them. An
  // element that differs from its opened copy has the fields that differ (switch, hour, minute,
  // kind, a weekday's switch) written onto the reminder as it is stored now, so that a change
  // that came down meanwhile to another field or another reminder is kept; an element equal to
  // its opened copy is not written. An element without an opened copy, or whose reminder is no
  // longer stored, is stored as it is.
  std::optional<std::vector<UserReminder>> saveReminders(const std::vector<UserReminder>& reminders,
                                                         const std::vector<UserReminder>& opened);
  // With an active paired watch-type monitor: the older-style notifications are withdrawn and
  // each paired watch gets one transfer. Nothing without one.
  void transferRemindersToWatch() const;
  // The elements with the reminder's id, in list order.
  static std::vector<UserReminder> reminders(const std::vector<UserReminder>& list,
                                             const UserReminder& matching);
  // An unsaved copy with its own copies of the weekdays.
  static UserReminder unsavedCopy(const UserReminder& reminder);
};

}  // namespace vantaline
