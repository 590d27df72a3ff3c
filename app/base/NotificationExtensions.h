// NotificationExtensions: the app-wide notification names. Screens, managers and background jobs
// tell each other about events through named posts on the default notification centre; these are
// the 68 names, letter for letter. Each name is a constant made from its text on first use, once,
// whichever thread reads it first (later reads answer the same constant). postNotification posts
// a name with no object and no user info on the calling thread; other posters post through the
// centre with the payload their name carries.
#pragma once

#include <string>
#include <vector>

#include "base/VitalDataCategory.h"

namespace vantaline {

// The unit the names belong to; it has no members of its own.
class NotificationExtensions {
 public:
  // How many times the constant of that text was made: 1 once it was read, 0 before.
  static int constructionCount(const std::string& text);
  // The 68 names, by area, in the order below.
  static const std::vector<std::string>& allNames();
};

namespace notificationname {
// Device transfer, synchronisation and Apple Health (16 names).
const std::string& startTransferAnimation();
const std::string& stopTransferAnimation();
const std::string& dataTransferStopAction();
const std::string& dataTransferNotifyUserAction();
const std::string& dataTransferSyncStatusNotifyAction();
const std::string& scanDeviceForDataTransferFailed();
const std::string& devicePaired();
const std::string& vitalSyncCompleted();
const std::string& bloodPressureSyncCompleted();
const std::string& weightSyncCompleted();
const std::string& activityDataUpdated();
const std::string& reloadCardiogramView();
const std::string& healthAppDataTransferStartAction();
const std::string& healthAppDataTransferEndAction();
const std::string& temperatureRecordingSuccess();
const std::string& oxygenTransferSuccess();

// Shell, navigation and appearance (12 names).
const std::string& themeChange();
const std::string& menuDismissed();
const std::string& dashboardTabbarOptionChange();
const std::string& dashboardTileSelected();
const std::string& dashboardResetOrientation();
const std::string& overlayEnded();
const std::string& notificationBannerDismissed();
const std::string& inMaintainance();
const std::string& forceLogoutUser();
const std::string& locationStatus();
const std::string& dismissPairingDeviceSelectionViewController();
const std::string& configFileStatus();

// Dashboard content (7 names).
const std::string& reloadOverviewData();
const std::string& reloadBPData();
const std::string& insightsUpdated();
const std::string& afibDetectExploration();
const std::string& ekgSettingsChanged();
const std::string& ekgDeviceChanged();
const std::string& takeCardiogramReading();

// History screens (13 names).
const std::string& addNoteAction();
const std::string& deleteReadingAction();
const std::string& updateHistoryBloodPressureView();
const std::string& updateHistoryBPGraphBackground();
const std::string& updateHistoryTemperatureView();
const std::string& updateHistoryOxygenView();
const std::string& updateHistoryWeightView();
const std::string& bloodPressureGraphExpand();
const std::string& activityGraphExpand();
const std::string& sleepGraphExpand();
const std::string& temperatureGraphExpand();
const std::string& oxygenGraphExpand();
const std::string& weightGraphExpand();

// Messages, partner services, rewards and care team (11 names).
const std::string& inAppMessageNotificationReceived();
const std::string& premiumReportReadyNotificationReceived();
const std::string& pairingUnmatchedNotificationReceived();
const std::string& reloadInsightScreen();
const std::string& zltNotificationReceived();
const std::string& zltAuth();
const std::string& zltAuthError();
const std::string& zltUnlinked();
const std::string& goToRewards();
const std::string& goToRewardsWithSegmentIndex();
const std::string& careTeamUnsavedPopup();

// Medication and reminders (6 names).
const std::string& capwellDevicePaired();
const std::string& capwellDeviceRePaired();
const std::string& capwellDeviceStateChanges();
const std::string& capwellDeviceMedicationTracked();
const std::string& reloadMyMedicationsData();
const std::string& reminderSyncActionCancel();

// Migration from the older app generation (3 names).
const std::string& tdGlobalDataMigrationStart();
const std::string& tdGlobalDataMigrationSuccess();
const std::string& tdGlobalDataMigrationFailed();

}  // namespace notificationname

// Posts the name on the default centre with no object and no user info.
void postNotification(const std::string& name);
// On the main queue: the blood-pressure and weight sync-completed notifications for those of the
// categories.
void postVitalDataChanged(const std::vector<VitalDataCategory>& categories);

}  // namespace vantaline
