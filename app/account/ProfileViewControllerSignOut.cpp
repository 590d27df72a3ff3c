// ProfileViewController: the two sign-outs of the profile tab.
#include "account/ProfileViewController.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/SessionState.h"
#include "analytics/WQNotifications.h"
#include "health/HealthAppManager.h"
#include "legal/ConsentManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "sync/CloudDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"

namespace vantaline {

namespace profilesignout {

void stopPushForSignOut() {
  PushAndInAppManager& push = PushAndInAppManager::shared();
  if (RegionSettingsManager::shared().currentCountryCode()) {
    push.disablePush();
    push.pauseInAppMessages();
  }
  push.removeExternalUserId();
}

}  // namespace profilesignout

void ProfileViewController::signOutAfterConfirmation() {
  CloudDataManager::deletePushToken();
  profilesignout::stopPushForSignOut();
  HealthAppManager::shared().invalidateObservers();
  if (auto store = HealthAppManager::shared().healthKitStore())
    store->disableAllBackgroundDelivery(nullptr);
  WQNotifications::shared().removePendingNotifications("reminder");
  ReminderManager::removeAllPendingReminderNotifications();
  WQNotifications::shared().removePendingNotifications("ekg");
  ReminderDataManager::removeAllPendingVitalReminderNotifications();
  // Appointment reminders of both families too: they would remind the next user.
  ReminderDataManager::removeAllPendingMedicalAppointmentNotifications();
  VitalsFeatureManager::shared().appSettings = platform::Dictionary();
  AnalyticsClient::shared().reset();
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("sivaroStatus");
  defaults->synchronize();
  // The user's consents, their cached answer and the client's data would answer for whoever
  // signs in next: that user's consents are collected afresh.
  ConsentManager::shared().reset(false);
  clearLoginState();
}

void ProfileViewController::signOutLeavingUnsyncedData() {
  if (auto tabs = dashboardTabBarRoot())
    tabs->clearMedicationBadge();
  profilesignout::stopPushForSignOut();
  HealthAppManager::shared().invalidateObservers();
  WQNotifications::shared().removePendingNotifications("reminder");
  // The user's reminders would remind the next user.
  ReminderManager::removeAllPendingReminderNotifications();
  ReminderDataManager::removeAllPendingVitalReminderNotifications();
  ReminderDataManager::removeAllPendingMedicalAppointmentNotifications();
  ConsentManager::shared().reset(false);
  clearLoginState();
}

}  // namespace vantaline
