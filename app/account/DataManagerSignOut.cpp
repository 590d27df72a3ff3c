// DataManager: clearing the user's data at sign-out.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "analytics/PushAndInAppManager.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "health/HealthAppManager.h"
#include "legal/ConsentManager.h"
#include "logging/LogManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "reports/ShareReportManager.h"
#include "settings/TutorialOverlayManager.h"
#include "sync/ViewManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace {

namespace fs = std::filesystem;

void debugLog(const std::string& message) {
  platform::Log::write(platform::LogLevel::Debug, "", message);
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void DataManager::clearAllUserData(bool keepingDatabase) {
  if (keepingDatabase) {
    // The ECG records stay with the database they were stored in; only the full variant, which
    // deletes the database files, takes them away.
    clearSignedInState();
  } else {
    // The default file is installed at once, but opened only after every file was deleted (the
    // open makes the folder again), so the deletion cannot take away a file being opened.
    clearSignedInState(false);
    deleteDatabaseFiles();
    openDatabase(false);
    clearECGFiles();
    clearECGReportFiles();
    platform::UserDefaults::standard()->removeObjectForKey("emailAddress");
  }

  LogManager::rollLogFile();
  // The picture files and the upload mark go with the user: left behind, the next user's screens
  // would show the picture and his profile sync would send it as his.
  UserProfileManager::shared().deleteProfilePicture();
  Utilities::removeAllFiles("standardReport");
  // The report history keeps its downloads of standard reports under this spelling; on a file
  // system that tells letter case apart it is a folder of its own.
  Utilities::removeAllFiles("StandardReport");
  Authentication::clearTokens();
  HealthAppManager::shared().stopObservingChanges();
  ShareReportManager::removeMeasurementsReport();
  WQNotifications::shared().removePendingNotifications("reminder");
  ReminderManager::removeAllPendingReminderNotifications();
  WQNotifications::shared().removePendingNotifications("ekg");
  ReminderDataManager::removeAllPendingVitalReminderNotifications();
  // Appointment reminders of both families too: they would remind the next user.
  ReminderDataManager::removeAllPendingMedicalAppointmentNotifications();
  // What rang for this user and is still listed goes too: the next user's medication badge
  // counts the listed reminders, and their texts name this user's medicines.
  auto& center = WQNotifications::shared().notificationCenter;
  center.getDeliveredNotifications([&center](std::vector<platform::DeliveredNotification> shown) {
    std::vector<std::string> identifiers;
    for (const auto& notification : shown)
      identifiers.push_back(notification.request.identifier);
    center.removeDeliveredNotifications(identifiers);
  });
  VitalsFeatureManager::shared().appSettings = platform::Dictionary();
  PushAndInAppManager& push = PushAndInAppManager::shared();
  if (RegionSettingsManager::shared().currentCountryCode()) {
    push.disablePush();
    push.pauseInAppMessages();
  }
  push.removeExternalUserId();
  ConnectivityManager& connectivity = ConnectivityManager::shared();
  connectivity.vitalDataDict = platform::Dictionary();
  connectivity.vitalDataParser().reset();
}

void DataManager::clearSignedInState() {
  clearSignedInState(true);
}

void DataManager::clearSignedInState(bool reopen) {
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isUserLoggedIn");
  Authentication::removeUserLoggedIn();
  defaults->synchronize();
  if (reopen)
    openDatabase(false);
  else
    installConfiguration();
  removeLastSyncTimes();
  removeNextPageKeys();
  removeUserSettings();
  defaults->removeObjectForKey("overViewDataOrderList");
  defaults->removeObjectForKey("rewardsBenefitsIntroduction");
  // The overlay tutorials' shown marks go with the tutorial flags: whoever signs in or signs up
  // next on this phone is shown the tutorials again.
  removeTutorialFlags();
  for (const TutorialOverlayDetails& entry :
       TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const TutorialOverlayDetailItem& item : entry.messages)
      defaults->removeObjectForKey(item.name);
  ConnectedDeviceManager::shared().skippedMigratedDevices.clear();
  resetBadgeCount();
  TDGlobalMigrationManager::clearMigrationDefaults();
  TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
  ViewManager::shared().resetHistoryViewChoices();
  ConsentManager::shared().reset(false);
  defaults->synchronize();
}

void DataManager::resetBadgeCount() {
  platform::DispatchQueue::main()->async(
      [] { platform::ApplicationState::shared().setApplicationIconBadgeNumber(0); });
}

void DataManager::resetToSignIn() {
  UserProfileManager::shared().deleteProfilePicture();
  clearSignedInState();
  // A forced sign-out must not leave the signed-out user's tokens behind.
  Authentication::clearTokens();
  if (signInPresenter)
    signInPresenter();
}

void DataManager::removeUserSettings() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key :
       {"authorised", "isUserLoggedIn", "activity", "dailyReportsDate", "enabledBiometric",
        "canMoveToAppSettings", "canMoveToConnectedDevices", "currentAppVersion",
        "showInsightDashboardScreen", "showInsightDashboardBanner", "isPairFlowToDashboard",
        "isKorvaneVideoAlreadyPlayed", "UserInsightsFetchLastTimeStamp", "createDateOfNewInsight",
        "frequencyTypeOfNewInsight", "randomQuestions", "randomQuestionsIndex",
        "emailAddressForSignUp", "appInBackground", "localNotificationCount",
        "personalDetailsShownInRPMFlow", "migrationForTDUser", "bannerForTDMigratedUser",
        "MedicineFileVersion", "navigateToMedicationAfterLogin", "showMedicationNotificationBadge",
        "isLoggedOut", "tabBarRearrangeList", "isDataSourceAvailable",
        "existingNotificationSettings", "tdUserMigratingFirstTime", "ekgDataAvailableInCloud",
        "dateOfShowingDisableEKGWarning", "ekgDataFromPulsorMobile6LAvailableInCloud",
        "showTransferSuccessPopUpOnOxygenDashboard", "tabToLoadAfterNotification",
        "devicePairingNotificationSent", "errorPairingDeviceCount", "reminderSkipVitalCategory",
        "isZLTIntroScreenShown", "isZLTSettingsScreenShown", "shouldNavigateToZLTSettingsScreen",
        "isZLTBannerShown", "isMedicationScreenFirstTimeAppear",
        "lastSkipTimeForSivaroUsagesReminder", "deviceSelectionSkipStatus",
        "pairingUnmatchedNotificationSent", "pairingUnmatchedBannerShown",
        "pairingUnmatchedErrorDevices", "isProfileSetupScreenVisited",
        "visitedBPMesurmentOnboardingFlow", "libraryMigrationStatus", "sivaroStatus",
        "autoSyncFailedCounterForDevices", "locationChangeAlertShown", "showPPWAlertForNewReading",
        "showAutoSyncFailedPopUpForDevices", "isBCMDisclaimerDisplayed",
        "ActivityPartial_HKQuantityTypeIdentifierStepCount",
        "ActivityPartial_HKQuantityTypeIdentifierActiveEnergyBurned",
        "ActivityPartial_HKQuantityTypeIdentifierDistanceWalkingRunning",
        // What a notice left for the signed-out user (his in-app message, his
        // partner banner and screen, his partner's cardiogram tile) is not
        // shown to whoever signs in next.
        "showInAppMessage", "uuid", "showZLTDashboardBanner", "navigateToZLTScreen",
        "showCardioTile"})
    defaults->removeObjectForKey(key);
  // The offline user's id and salt stay together in the keychain: removing one without the
  // other would leave a file no key can open.
}

void DataManager::removeTutorialFlags() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"showForBPDashboard", "showForSymptomsView", "showForMedicationTodayView",
                          "showForMedicationNormalView", "showForMedicationConsumeView",
                          "showForMedicationUnconsumeView", "showForMedicationSkipView"})
    defaults->removeObjectForKey(key);
}

void DataManager::clearECGFiles() {
  const std::string directory = ecgFilesDirectory ? ecgFilesDirectory() : std::string();
  if (directory.empty())
    return;
  auto names = platform::files::list(directory);
  if (!names) {
    debugLog("Could not clear ecgfile folder: " + names.error().localizedDescription());
    return;
  }
  for (const std::string& name : *names) {
    std::error_code ec;
    fs::remove_all(fs::path(directory) / name, ec);
    if (ec) {
      debugLog("Could not clear ecgfile folder: " + ec.message());
      return;
    }
  }
}

void DataManager::clearECGReportFiles() {
  const fs::path tmp = platform::Sandbox::tmp();
  if (auto names = platform::files::list(tmp); !names) {
    debugLog("Could not clear ekg reports folder: " + names.error().localizedDescription());
  } else {
    for (const std::string& name : *names) {
      // The entry's own name decides, never the folder it lies in.
      if (lowercase(name).find("ecg-") == std::string::npos)
        continue;
      std::error_code ec;
      fs::remove_all(tmp / name, ec);
      if (ec) {
        debugLog("Could not clear ekg reports folder: " + ec.message());
        break;
      }
    }
  }
  const fs::path images = platform::Sandbox::documents() / "ecgfiles-images";
  std::error_code ec;
  if (fs::exists(images, ec)) {
    fs::remove_all(images, ec);
    if (ec)
      debugLog("Could not clear ekg image folder: " + ec.message());
  }
}

}  // namespace vantaline
