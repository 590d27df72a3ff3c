// WatchRemindersViewModel: the model of the watch reminders list: one row per reminder time of
// each active medication and per timed entry of each stored measurement reminder (medical
// appointments and entries without a time have none), each row a copy of its record holding only
// that entry. It keeps the switches the user sets, tells whether they differ from the store,
// counts the rows switched on, and on save writes each switch into its stored record's own entry
// (a measurement reminder whose switches changed is stored as changed, waiting for upload; its
// other entries are kept), then re-plans the notifications and starts the watch transfer.
// Records are told apart by id. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "medication/Reminder.h"
#include "medication/UserMedication.h"

namespace vantaline {

// A row of the list: its section (measurements or medication) and its position there.
struct WatchReminderRow {
  bool isMeasurement = false;
  size_t index = 0;
};

class WatchRemindersViewModel {
 public:
  std::vector<Reminder> measurementReminders;
  std::vector<UserMedication> medicationReminders;

  void loadReminders();
  int64_t enabledReminderCount() const;
  // A row outside the lists changes nothing.
  void setReminder(WatchReminderRow row, bool enabled);
  bool hasChanges() const;
  void saveReminders();
  // One record per medication (by id), its times in row order; records in first-row order.
  static std::vector<UserMedication> mergedMedications(const std::vector<UserMedication>& rows);
  // One record per reminder (by id): the stored record with each shown entry's switch set on its
  // own entry (by entry id), its other entries kept; records in first-row order.
  static std::vector<Reminder> mergedReminders(const std::vector<Reminder>& rows);
  static std::string sectionTitle(bool isMeasurement);
  // Re-plans the measurement and medication reminder notifications and starts a transfer with
  // each paired watch.
  static void refreshNotificationsAndWatch();
};

}  // namespace vantaline
