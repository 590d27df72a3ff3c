/*
 * Compares, copies, merges and stores the reminders behind the list. Edits are made on detached
 * copies: updateDay returns a changed copy, and hasChanges tells whether the shown copies differ
 * from the store. saveReminders skips entries that equal their opened copy, merges the others into
 * what is stored now, then starts the watch transfer and the sync and returns a fresh read.
 * Reminders are matched by id and days by name throughout.
 */
#include "medication/RemindersViewModel.h"

#include <algorithm>

#include "logging/LogManager.h"
#include "medication/ReminderManager.h"
#include "medication/ReminderSyncServices.h"
#include "platform/db/Database.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace remindersviewmodel {

// The pointer leads into the list passed in, so callers keep that list in a local variable while
// they use the result. Null when no day has the name.
const ReminderDay* dayNamed(const std::vector<ReminderDay>& days, const std::string& name) {
  auto found = std::find_if(days.begin(), days.end(),
                            [&](const ReminderDay& day) { return day.day() == name; });
  return found == days.end() ? nullptr : &*found;
}

const UserReminder* withId(const std::vector<UserReminder>& list, int64_t id) {
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const UserReminder& reminder) { return reminder.id() == id; });
  return found == list.end() ? nullptr : &*found;
}

bool sameDays(const UserReminder& a, const UserReminder& b) {
  const std::vector<ReminderDay> theirs = b.days();
  const std::vector<ReminderDay> mine = a.days();
  if (mine.size() != theirs.size())
    return false;
  // The order of the days does not matter, but a day missing on the other side counts as a
  // difference.
  for (const ReminderDay& day : mine) {
    const ReminderDay* counterpart = dayNamed(theirs, day.day());
    if (!counterpart || counterpart->enable() != day.enable())
      return false;
  }
  return true;
}

// Covers just the settings that a user can change on the list or the edit screen; a day's skip
// state is left out, so a change there alone does not cause a write.
bool sameSettings(const UserReminder& a, const UserReminder& b) {
  return a.enabled() == b.enabled() && a.hour() == b.hour() && a.minute() == b.minute() &&
         a.type() == b.type() && sameDays(a, b);
}

// The stored reminder with the fields in which `shown` differs from `opened`.
UserReminder withChanges(const UserReminder& stored,
                         const UserReminder& opened,
                         const UserReminder& shown) {
  // A three-way merge that starts from the stored values: opened on at 8:00, switched off on the
  // list and meanwhile stored as 9:00, the reminder ends up off at 9:00.
  UserReminder merged = RemindersViewModel::unsavedCopy(stored);
  if (shown.enabled() != opened.enabled())
    merged.setEnabled(shown.enabled());
  if (shown.hour() != opened.hour())
    merged.setHour(shown.hour());
  if (shown.minute() != opened.minute())
    merged.setMinute(shown.minute());
  if (shown.type() != opened.type())
    merged.setType(shown.type());
  std::vector<ReminderDay> days = merged.days();
  const std::vector<ReminderDay> openedDays = opened.days();
  for (const ReminderDay& day : shown.days()) {
    // A day that the user left as it was opened keeps its stored state, even if that has changed
    // since.
    const ReminderDay* before = dayNamed(openedDays, day.day());
    if (before && before->enable() == day.enable())
      continue;
    auto found = std::find_if(days.begin(), days.end(),
                              [&](const ReminderDay& entry) { return entry.day() == day.day(); });
    // The stored reminder lacks this day, so the shown one is added whole.
    if (found == days.end()) {
      days.emplace_back(day.detachedCopy());
      continue;
    }
    ReminderDay replaced(found->id(), found->day(), day.enable(), ReminderSkipState::none);
    // The rebuilt day keeps its id, name and skippable flag, while its skip state starts again at
    // none.
    replaced.setSkippable(found->skippable());
    *found = std::move(replaced);
  }
  // `days` is a local list, so the changes count only once it is set back.
  merged.setDays(days);
  return merged;
}

}  // namespace remindersviewmodel

std::string RemindersViewModel::reminderTypeTitle(const UserReminder& reminder) const {
  static const std::pair<const char*, const char*> titles[] = {
      {"normal", "General"},
      {"measure", "Blood Pressure Measurement"},
      {"medication", "Medication"},
      {"weight", "Weight"},
      {"restingHeartRate", "Resting Heart Rate"}};
  for (auto [type, key] : titles)
    if (reminder.type() == type)
      return localized(key);
  // A type outside the table gets this fixed text, which does not go through localized().
  return "General";
}

bool RemindersViewModel::hasChanges(
    const std::optional<std::vector<UserReminder>>& reminders) const {
  auto stored = UserReminder::remindersExceptECG(true);
  // With either list missing there is nothing to compare, and Save has nothing to offer.
  if (!stored || !reminders)
    return false;
  for (const UserReminder& saved : *stored) {
    // The class name is needed because the parameter `reminders` hides the static method. A stored
    // reminder that is not listed is passed over.
    const std::vector<UserReminder> matching = RemindersViewModel::reminders(*reminders, saved);
    if (matching.empty())
      continue;
    const UserReminder& shown = matching.front();
    if (shown.enabled() != saved.enabled() || shown.hour() != saved.hour() ||
        shown.minute() != saved.minute() || shown.type() != saved.type())
      return true;
    const std::vector<ReminderDay> savedDays = saved.days();
    for (const ReminderDay& day : shown.days()) {
      const ReminderDay* counterpart = remindersviewmodel::dayNamed(savedDays, day.day());
      // Unlike sameDays, this ignores a day that the stored reminder does not have.
      if (counterpart && counterpart->enable() != day.enable())
        return true;
    }
  }
  return false;
}

UserReminder RemindersViewModel::updateDay(const std::string& day,
                                           bool isEnabled,
                                           const UserReminder& reminder) const {
  UserReminder copy = unsavedCopy(reminder);
  std::vector<ReminderDay> days = copy.days();
  auto found = std::find_if(days.begin(), days.end(),
                            [&](const ReminderDay& entry) { return entry.day() == day; });
  // An unknown day name gives back an unchanged copy, so the caller can put it in place either
  // way.
  if (found == days.end())
    return copy;
  ReminderDay replaced(found->id(), found->day(), isEnabled, ReminderSkipState::none);
  replaced.setSkippable(found->skippable());
  *found = std::move(replaced);
  copy.setDays(days);
  return copy;
}

std::optional<std::vector<UserReminder>> RemindersViewModel::saveReminders(
    const std::vector<UserReminder>& reminders) {
  // Without opened copies every listed reminder is stored as it is.
  return saveReminders(reminders, {});
}

// Each reminder is written on its own, so a failure is logged and the others still go through. The
// transfer and the sync run even when the database cannot be opened.
std::optional<std::vector<UserReminder>> RemindersViewModel::saveReminders(
    const std::vector<UserReminder>& reminders,
    const std::vector<UserReminder>& opened) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserReminder: the reminders were not saved");
  } else {
    (*database)->refresh();
    for (const UserReminder& reminder : reminders) {
      const UserReminder* before = remindersviewmodel::withId(opened, reminder.id());
      // Skipping unchanged entries keeps an older shown copy from overwriting a newer stored one.
      if (before && remindersviewmodel::sameSettings(*before, reminder))
        continue;
      // Without an opened copy or a stored counterpart there is no basis for a merge, and the
      // shown reminder is written whole.
      auto stored = (*database)->object<UserReminder>(platform::Value(reminder.id()));
      UserReminder copy = before && stored
                              ? remindersviewmodel::withChanges(*stored, *before, reminder)
                              : unsavedCopy(reminder);
      auto written = (*database)->write([&] { UserReminder::save(copy, false, **database); });
      if (!written)
        LogManager::addError(written.error(), "UserReminder: a reminder was not saved");
    }
  }
  transferRemindersToWatch();
  ReminderSyncServices::shared()->syncUserReminders();
  return UserReminder::remindersExceptECG(true);
}

// Without a paired watch it returns before the removal, so pending reminder notifications stay in
// place.
void RemindersViewModel::transferRemindersToWatch() const {
  if (!UserProfileManager::hasPairedKorvaneWatch(true))
    return;
  ReminderManager::removeAllPendingReminderNotifications();
  ReminderSyncServices::shared()->startWatchTransferIfPaired();
}

std::vector<UserReminder> RemindersViewModel::reminders(const std::vector<UserReminder>& list,
                                                        const UserReminder& matching) {
  std::vector<UserReminder> found;
  std::copy_if(list.begin(), list.end(), std::back_inserter(found),
               [&](const UserReminder& reminder) { return reminder.id() == matching.id(); });
  return found;
}

// The days are detached one by one as well, so that editing the copy's days leaves those of the
// source alone.
UserReminder RemindersViewModel::unsavedCopy(const UserReminder& reminder) {
  UserReminder copy(reminder.detachedCopy());
  std::vector<ReminderDay> days;
  for (const ReminderDay& day : reminder.days())
    days.emplace_back(day.detachedCopy());
  copy.setDays(days);
  return copy;
}

}  // namespace vantaline
