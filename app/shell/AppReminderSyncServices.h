// AppReminderSyncServices: the reminder screens' cloud steps and watch transfers answered by the
// synchronisation manager and the connected-devices manager.
#pragma once

#include "medication/ReminderSyncServices.h"

namespace vantaline {

class AppReminderSyncServices : public ReminderSyncServices {
 public:
  void syncUserReminders() override;
  void postRemindersAndMedicationDetails() override;
  void postReminders() override;
  void startWatchTransferIfPaired() override;
};

}  // namespace vantaline
