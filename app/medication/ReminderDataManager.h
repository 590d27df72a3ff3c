// ReminderDataManager: the stored reminders as the cloud synchronisation reaches them, and their
// notifications: planned again from the stored reminders after the pending ones of the
// measurement kinds were removed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/ReminderViewModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ReminderDataManager {
 public:
  // Removes the pending notifications whose identifier contains "bpNotificationKey", then
  // "weightNotificationKey", "restingHeartRateNotificationKey", "temperatureNotificationKey",
  // "oxygenNotificationKey" and "generalNotificationKey", in this order, then calls the completion
  // with true on the centre's queue. Runs in turn with the other reminder removal chains, so a
  // planning in the completion is never undone by a chain started after it.
  static void removeAllPendingVitalReminderNotifications(
      std::function<void(bool)> completion = nullptr);
  // Removes the pending medical-appointment notifications of both reminder families (sign-out).
  static void removeAllPendingMedicalAppointmentNotifications();

  // Reminders waiting for upload (all when limit < 0), in the cloud's form: those of
  // unsyncedReminders with the reminders' last synchronisation ("reminderLastSync", 1 when none).
  static platform::Array remindersForUpload(int64_t limit);
  // The stored reminders changed after `since` and not uploaded since (syncTimestamp below it or
  // 0), deleted ones too, in stored order: every one when limit < 0, else the first `limit`.
  // Copies with their times, which outlive the database read here; none (logged) when the user's
  // database does not open.
  static std::optional<std::vector<Reminder>> unsyncedReminders(int64_t limit, int64_t since);
  // Stores the reminders of a download. One deleted in the cloud is stored deleted when it is kept
  // here (a reminder never kept here is not stored); medication reminders are
  // merged into one medication schedule (MedicationManager). Of several reminders of one kind the
  // first stays, holding the first time of each (one per time of day) with the weekdays of all that
  // share it, and is stored as changed so that the gathered times reach the cloud; the others are
  // stored deleted, waiting for upload. A reminder changed here and not yet uploaded is kept as it
  // is. False when a write failed.
  static bool saveDownloadedReminders(const platform::Array& records, bool touch);
  // Marks the reminders named by "id" as synchronised, unless they changed since they were
  // handed out for upload.
  static void markUploaded(const platform::Array& results);

  // The key each notification identifier of the reminder holds: its id, "_", its startDate.
  static std::string notificationKey(const Reminder& reminder);
  // A time that is not planned on the phone: one a paired, active watch delivers (switched on and
  // no medical appointment), one without hour or minute, or any while the user's notifications
  // are switched off.
  static bool shouldSkipScheduling(const ReminderData& time);
  // Plans one time's notifications on its enabled weekdays, leaving out those the view model
  // answers as skipped by the user.
  static void scheduleNotifications(const ReminderData& time,
                                    const std::string& key,
                                    const ReminderViewModel& viewModel);
  static void scheduleNotifications(const Reminder& reminder, const ReminderViewModel& viewModel);
  // Plans every stored reminder that is not deleted, by start date. Removes nothing: callers run
  // it in the completion of removeAllPendingVitalReminderNotifications.
  static void scheduleAllReminderNotifications(const ReminderViewModel& viewModel);
  // The usual pair: the removal, then a planning of all with a new view model.
  static void replanAllReminderNotifications();

  // The times the paired watch delivers: the switched-on reminder times of the medications active
  // now and of the stored reminders not deleted.
  static int64_t enabledReminderTimeCount();
  // One copy of a reminder per time of day, in order, each holding only that time, for the
  // watch's reminder list: a medical appointment and a time with neither hour nor minute are left
  // out (a time with only one of them is kept). Nothing is stored.
  static std::vector<Reminder> remindersPerTime(const std::vector<Reminder>& reminders);

  // The localised name of a reminder kind: "def_blood_pressure" (measure),
  // "menu_medication_title", "def_weight", "def_heart_rate" (resting heart rate),
  // "def_temperature", "def_oxygen", "def_sivaro" (cardio), "def_medical_appointment"; the
  // localisation of the empty key for the general kind.
  static std::string localizedTitle(ReminderType type);
};

}  // namespace vantaline
