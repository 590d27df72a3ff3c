/*
 * Holds the editable copies behind the watch reminders list and writes them back. loadReminders
 * splits stored records into rows with one time each, setReminder changes a row's copy, and
 * hasChanges compares the copies with a fresh read of the store. On save the split is reversed:
 * rows with the same id are merged into one record before it is written. Rows are addressed by
 * their position in the two lists, so those positions must stay put between loading and saving.
 */
#include "medication/WatchRemindersViewModel.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderSyncServices.h"
#include "platform/db/Database.h"
#include "ui/Localization.h"

namespace vantaline {

namespace watchreminders {

// Returns null when the database cannot be opened, after logging the error; the purpose text tells
// in the log what was lost by it. Callers must check the pointer.
std::shared_ptr<platform::db::Database> openLogged(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("WatchReminders: ") + purpose);
    return nullptr;
  }
  return *database;
}

// The result is a detached copy, so callers can edit or compare its entries without working on the
// stored object. An unknown id gives nullopt.
std::optional<Reminder> storedReminder(const std::string& id, platform::db::Database& database) {
  auto stored = database.object<Reminder>(platform::Value(id));
  if (!stored)
    return std::nullopt;
  return stored->detachedWithTimes();
}

// Rows grouped by their record's id, in the order the first row of each appears.
template <class Row>
std::vector<std::vector<const Row*>> groupsById(const std::vector<Row>& rows) {
  // The groups hold pointers into `rows`, so that vector must outlive them and stay unchanged.
  // Rows with the ids A, B, A give two groups: both A rows, then B.
  std::vector<std::vector<const Row*>> groups;
  for (const Row& row : rows) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.front()->id() == row.id(); });
    if (group == groups.end())
      groups.push_back({&row});
    else
      group->push_back(&row);
  }
  return groups;
}

}  // namespace watchreminders

// Both lists are rebuilt from the store, so switches that were set but not saved are lost here.
void WatchRemindersViewModel::loadReminders() {
  measurementReminders.clear();
  medicationReminders.clear();
  for (const UserMedication& medication : UserMedication::activeMedications(true))
    for (const ReminderTime& time : medication.reminderTime()) {
      // A medication with times at 8:00 and 20:00 becomes two rows with the same id, each with one
      // time; a medication without times gets no row. The copies are detached so that a switch can
      // change before Save while the store keeps the old value for hasChanges.
      UserMedication row = medication.detachedWithLists();
      row.setReminderTime({ReminderTime(time.detachedCopy())});
      medicationReminders.push_back(std::move(row));
    }
  measurementReminders = ReminderDataManager::remindersPerTime(Reminder::allReminders(true));
}

int64_t WatchRemindersViewModel::enabledReminderCount() const {
  int64_t count = 0;
  for (const UserMedication& row : medicationReminders)
    count += row.enabledReminderTimeCount();
  for (const Reminder& row : measurementReminders)
    count += static_cast<int64_t>(row.enabledReminderDataCount());
  return count;
}

// The whole list is replaced by the one changed entry, which loses nothing only because a row
// holds a single entry. A row with no entry is left as it is.
void WatchRemindersViewModel::setReminder(WatchReminderRow row, bool enabled) {
  if (!row.isMeasurement && row.index < medicationReminders.size()) {
    UserMedication& medication = medicationReminders[row.index];
    std::vector<ReminderTime> times = medication.reminderTime();
    if (times.empty())
      return;
    ReminderTime copy(times.front().detachedCopy());
    copy.setIsEnabled(enabled);
    medication.setReminderTime({copy});
  } else if (row.isMeasurement && row.index < measurementReminders.size()) {
    Reminder& reminder = measurementReminders[row.index];
    std::vector<ReminderData> entries = reminder.reminderList();
    if (entries.empty())
      return;
    ReminderData copy(entries.front().detachedCopy());
    copy.setEnabled(enabled);
    reminder.setReminderList({copy});
  }
}

bool WatchRemindersViewModel::hasChanges() const {
  for (const UserMedication& medication : UserMedication::activeMedications(true))
    for (const ReminderTime& time : medication.reminderTime()) {
      // A medication time is found by the medication's id together with hour and minute, whereas
      // measurement entries below are found by their own id.
      auto row = std::find_if(
          medicationReminders.begin(), medicationReminders.end(), [&](const UserMedication& r) {
            auto times = r.reminderTime();
            return r.id() == medication.id() && !times.empty() &&
                   times.front().hour() == time.hour() && times.front().minute() == time.minute();
          });
      // A stored time that has no row counts as a change. That test must come first, since the
      // second one dereferences the row.
      if (row == medicationReminders.end() ||
          row->reminderTime().front().isEnabled() != time.isEnabled())
        return true;
    }
  for (const Reminder& reminder : Reminder::allReminders(true))
    for (const ReminderData& entry : reminder.reminderList()) {
      auto row = std::find_if(measurementReminders.begin(), measurementReminders.end(),
                              [&](const Reminder& r) {
                                auto entries = r.reminderList();
                                return r.id() == reminder.id() && !entries.empty() &&
                                       entries.front().id() == entry.id();
                              });
      // Here a stored entry without a row is passed over, because the list leaves out some
      // entries, such as those without a time. Counting them would keep Save enabled all the time.
      if (row != measurementReminders.end() &&
          row->reminderList().front().enabled() != entry.enabled())
        return true;
    }
  return false;
}

// Undoes the split made by loadReminders: the rows A 8:00 on and A 20:00 off become one record A
// with both times. All other fields come from the group's first row.
std::vector<UserMedication> WatchRemindersViewModel::mergedMedications(
    const std::vector<UserMedication>& rows) {
  std::vector<UserMedication> merged;
  for (const auto& group : watchreminders::groupsById(rows)) {
    UserMedication record = group.front()->detachedWithLists();
    std::vector<ReminderTime> times;
    for (const UserMedication* row : group)
      for (const ReminderTime& time : row->reminderTime())
        times.emplace_back(time.detachedCopy());
    record.setReminderTime(times);
    merged.push_back(std::move(record));
  }
  return merged;
}

// Starts from the stored record instead of the rows, because the rows lack the entries that the
// list does not show, and a record built from them alone would drop those.
std::vector<Reminder> WatchRemindersViewModel::mergedReminders(const std::vector<Reminder>& rows) {
  auto database = watchreminders::openLogged("the stored reminders were not read");
  std::vector<Reminder> merged;
  for (const auto& group : watchreminders::groupsById(rows)) {
    std::optional<Reminder> stored =
        database ? watchreminders::storedReminder(group.front()->id(), *database) : std::nullopt;
    // With no stored record, or no database to read it from, the rows are all there is, so their
    // entries are joined into one record.
    if (!stored) {
      Reminder record = group.front()->detachedWithTimes();
      std::vector<ReminderData> entries;
      for (const Reminder* row : group)
        for (const ReminderData& entry : row->reminderList())
          entries.emplace_back(entry.detachedCopy());
      record.setReminderList(entries);
      merged.push_back(std::move(record));
      continue;
    }
    // The stored order of the entries is kept; saveReminders relies on it when it compares by
    // position. If e1, e2 and e3 are stored and only e1 and e3 are shown, e2 keeps its switch.
    std::vector<ReminderData> entries = stored->reminderList();
    for (const Reminder* row : group)
      for (const ReminderData& shown : row->reminderList())
        for (ReminderData& entry : entries)
          if (entry.id() == shown.id())
            entry.setEnabled(shown.enabled());
    stored->setReminderList(entries);
    merged.push_back(std::move(*stored));
  }
  return merged;
}

// Each record gets its own write, so a failure is logged for that record and the remaining ones
// are still tried. Without a database nothing is written.
void WatchRemindersViewModel::saveReminders() {
  auto database = watchreminders::openLogged("the switches were not saved");
  if (!database)
    return;
  for (UserMedication& medication : mergedMedications(medicationReminders)) {
    auto written = database->writeSilently([&] {
      medication.setUpdatedTimestamp(currentTimeMilliseconds());
      medication.setIsImageSynced(false);
      database->add(medication, platform::db::UpdatePolicy::all);
    });
    if (!written)
      LogManager::addError(written.error(), "UserMedication: a medication was not saved");
  }
  for (Reminder& reminder : mergedReminders(measurementReminders)) {
    auto stored = watchreminders::storedReminder(reminder.id(), *database);
    const std::vector<ReminderData> entries = reminder.reminderList();
    // A reminder that is not in the store counts as changed, so it is written.
    bool changed = !stored;
    if (stored) {
      const std::vector<ReminderData> before = stored->reminderList();
      // Position i means the same entry on both sides, as the merged list was built from the
      // stored one. The double bound keeps the index valid should the lengths differ.
      for (size_t i = 0; i < entries.size() && i < before.size(); ++i)
        changed = changed || entries[i].enabled() != before[i].enabled();
    }
    // Skipping the update keeps an untouched reminder from being stored as changed and uploaded
    // for nothing.
    if (!changed)
      continue;
    // A changed switch is the user's change: stored as changed, so that it is uploaded and a
    // download does not take it back.
    auto written =
        database->writeSilently([&] { reminder.update(entries, std::nullopt, *database); });
    if (!written)
      LogManager::addError(written.error(), "Reminder: a reminder was not saved");
  }
}

std::string WatchRemindersViewModel::sectionTitle(bool isMeasurement) {
  return localized(isMeasurement ? "weight_understand_readings_measurements_label"
                                 : "menu_medication_title");
}

// Being static, it sees none of the model's rows: switches that were not saved beforehand have no
// influence on it.
void WatchRemindersViewModel::refreshNotificationsAndWatch() {
  ReminderDataManager::replanAllReminderNotifications();
  MedicationManager::shared().checkPendingReminders();
  ReminderSyncServices::shared()->startWatchTransferIfPaired();
}

}  // namespace vantaline
