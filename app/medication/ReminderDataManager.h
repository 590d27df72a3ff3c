// ReminderDataManager: the stored reminders and their notifications: the removal of their pending
// notifications at sign-out, and the reminders as the cloud synchronisation reaches them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "medication/ReminderViewModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ReminderDataManager {
 public:
  // Removes the pending notifications whose identifier contains "bpNotificationKey", then
  // "weightNotificationKey", "restingHeartRateNotificationKey", "temperatureNotificationKey",
  // "oxygenNotificationKey" and "generalNotificationKey", in this order, then calls the completion.
  static void removeAllPendingReminders(std::function<void()> completion = nullptr);

  // Reminders waiting for upload, latest first (all when limit < 0), in the cloud's form.
  static platform::Array remindersForUpload(int64_t limit);
  // Stores the reminders of a download. Deleted ones are not applied; medication reminders are
  // left to the medication schedules. Of several reminders of one kind the first stays, holding
  // the first time of each (one per time of day) with the weekdays of all that share it, and is
  // stored as changed so that the gathered times reach the cloud; the others are stored deleted,
  // waiting for upload. A reminder changed here and not yet uploaded is kept as it is.
  static void saveDownloadedReminders(const platform::Array& records, bool touch);
  // Marks the reminders named by "id" as synchronised, unless they changed since they were
  // handed out for upload.
  static void markSynced(const platform::Array& results);

  // The localised name of a reminder kind: "def_blood_pressure" (measure),
  // "menu_medication_title", "def_weight", "def_heart_rate" (resting heart rate),
  // "def_temperature", "def_oxygen", "def_sivaro" (cardio), "def_medical_appointment"; the
  // localisation of the empty key for the general kind.
  static std::string reminderTypeName(ReminderType type);
};

}  // namespace vantaline
