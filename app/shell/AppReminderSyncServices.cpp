/*
 * Turns the reminder screens' requests into calls on two shared managers, holding no state of its
 * own.
 */
#include "shell/AppReminderSyncServices.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "sync/SynchronizationManager.h"

namespace vantaline {

void AppReminderSyncServices::syncUserReminders() {
  SynchronizationManager::shared().syncReminderSettings();
}

void AppReminderSyncServices::postRemindersAndMedicationDetails() {
  // The post method is fixed here, as in postReminders, so callers cannot choose another one.
  SynchronizationManager::shared().syncRemindersAndMedicationDetails(HTTPMethod::post);
}

void AppReminderSyncServices::postReminders() {
  SynchronizationManager::shared().syncReminders(HTTPMethod::post);
}

void AppReminderSyncServices::startWatchTransferIfPaired() {
  ConnectedDeviceManager::shared().startWatchTransferIfPaired();
}

}  // namespace vantaline
