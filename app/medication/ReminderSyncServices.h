// ReminderSyncServices: what the reminder screens ask of the layers above them once reminders are
// stored: the cloud step of the user reminders (which plans their notifications again when no
// watch-type monitor reminds of them), the upload of the measurement reminders and medication
// details, and a transfer with each paired watch-type monitor. The composition root installs the
// app's answers; a holder without them fails (MissingServiceError).
#pragma once

#include "ui/ServiceHolder.h"

namespace vantaline {

class ReminderSyncServices : public ServiceHolder<ReminderSyncServices> {
 public:
  static constexpr const char* serviceName = "ReminderSyncServices";
  virtual ~ReminderSyncServices() = default;

  virtual void syncUserReminders() = 0;
  // Queues the reminders' upload and download and a medication-details job for a cloud user.
  virtual void postRemindersAndMedicationDetails() = 0;
  // Queues the measurement reminders' upload.
  virtual void postReminders() = 0;
  // One transfer with the most recent paired active watch of each watch model, in model order.
  virtual void startWatchTransferIfPaired() = 0;
};

}  // namespace vantaline
