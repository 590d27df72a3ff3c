#include "base/NotificationExtensions.h"

#include <map>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

namespace notificationextensions {

struct NameConstructions {
  std::mutex mutex;
  std::map<std::string, int> counts;
};

NameConstructions& nameConstructions() {
  static NameConstructions* made = new NameConstructions();
  return *made;
}

// Makes the constant of a name; kept for the life of the process.
const std::string& makeName(const char* text) {
  auto* name = new std::string(text);
  auto& constructions = nameConstructions();
  std::lock_guard lock(constructions.mutex);
  ++constructions.counts[*name];
  return *name;
}

}  // namespace notificationextensions

int NotificationExtensions::constructionCount(const std::string& text) {
  auto& constructions = notificationextensions::nameConstructions();
  std::lock_guard lock(constructions.mutex);
  auto it = constructions.counts.find(text);
  return it == constructions.counts.end() ? 0 : it->second;
}

namespace notificationname {

const std::string& startTransferAnimation() {
  static const std::string& name = notificationextensions::makeName("startTransferAnimation");
  return name;
}

const std::string& stopTransferAnimation() {
  static const std::string& name = notificationextensions::makeName("stopTransferAnimation");
  return name;
}

const std::string& dataTransferStopAction() {
  static const std::string& name = notificationextensions::makeName("dataTransferStopAction");
  return name;
}

const std::string& dataTransferNotifyUserAction() {
  static const std::string& name = notificationextensions::makeName("dataTransferNotifyUserAction");
  return name;
}

const std::string& dataTransferSyncStatusNotifyAction() {
  static const std::string& name =
      notificationextensions::makeName("dataTransferSyncStatusNotifyAction");
  return name;
}

const std::string& scanDeviceForDataTransferFailed() {
  static const std::string& name =
      notificationextensions::makeName("scanDeviceForDataTransferFailed");
  return name;
}

const std::string& devicePaired() {
  static const std::string& name = notificationextensions::makeName("devicePaired");
  return name;
}

const std::string& vitalSyncCompleted() {
  static const std::string& name = notificationextensions::makeName("vitalSyncCompleted");
  return name;
}

const std::string& bloodPressureSyncCompleted() {
  static const std::string& name = notificationextensions::makeName("bloodPressureSyncCompleted");
  return name;
}

const std::string& weightSyncCompleted() {
  static const std::string& name = notificationextensions::makeName("weightSyncCompleted");
  return name;
}

const std::string& activityDataUpdated() {
  static const std::string& name = notificationextensions::makeName("activityDataUpdated");
  return name;
}

const std::string& reloadCardiogramView() {
  static const std::string& name = notificationextensions::makeName("reloadCardiogramView");
  return name;
}

const std::string& healthAppDataTransferStartAction() {
  static const std::string& name =
      notificationextensions::makeName("healthAppDataTransferStartAction");
  return name;
}

const std::string& healthAppDataTransferEndAction() {
  static const std::string& name =
      notificationextensions::makeName("healthAppDataTransferEndAction");
  return name;
}

const std::string& temperatureRecordingSuccess() {
  static const std::string& name = notificationextensions::makeName("temperatureRecordingSuccess");
  return name;
}

const std::string& oxygenTransferSuccess() {
  static const std::string& name = notificationextensions::makeName("oxygenTransferSuccess");
  return name;
}

const std::string& themeChange() {
  static const std::string& name = notificationextensions::makeName("themeChange");
  return name;
}

const std::string& menuDismissed() {
  static const std::string& name = notificationextensions::makeName("menuDismissed");
  return name;
}

const std::string& dashboardTabbarOptionChange() {
  static const std::string& name = notificationextensions::makeName("dashboardTabbarOptionChange");
  return name;
}

const std::string& dashboardTileSelected() {
  static const std::string& name = notificationextensions::makeName("dashboardTileSelected");
  return name;
}

const std::string& dashboardResetOrientation() {
  static const std::string& name = notificationextensions::makeName("dashboardResetOrientation");
  return name;
}

const std::string& overlayEnded() {
  static const std::string& name = notificationextensions::makeName("overlayEnded");
  return name;
}

const std::string& notificationBannerDismissed() {
  static const std::string& name = notificationextensions::makeName("notificationBannerDismissed");
  return name;
}

const std::string& inMaintainance() {
  static const std::string& name = notificationextensions::makeName("inMaintainance");
  return name;
}

const std::string& forceLogoutUser() {
  static const std::string& name = notificationextensions::makeName("forceLogoutUser");
  return name;
}

const std::string& locationStatus() {
  static const std::string& name = notificationextensions::makeName("locationStatus");
  return name;
}

const std::string& dismissPairingDeviceSelectionViewController() {
  static const std::string& name =
      notificationextensions::makeName("dismissPairingDeviceSelectionViewController");
  return name;
}

const std::string& configFileStatus() {
  static const std::string& name = notificationextensions::makeName("configFileStatus");
  return name;
}

const std::string& reloadOverviewData() {
  static const std::string& name = notificationextensions::makeName("reloadOverviewData");
  return name;
}

const std::string& reloadBPData() {
  static const std::string& name = notificationextensions::makeName("reloadBPData");
  return name;
}

const std::string& insightsUpdated() {
  static const std::string& name = notificationextensions::makeName("insightsUpdated");
  return name;
}

const std::string& afibDetectExploration() {
  static const std::string& name = notificationextensions::makeName("afibDetectExploration");
  return name;
}

const std::string& ekgSettingsChanged() {
  static const std::string& name = notificationextensions::makeName("ekgSettingsChanged");
  return name;
}

const std::string& ekgDeviceChanged() {
  static const std::string& name = notificationextensions::makeName("ekgDeviceChanged");
  return name;
}

const std::string& takeCardiogramReading() {
  static const std::string& name = notificationextensions::makeName("TakeCardiogramReading");
  return name;
}

const std::string& addNoteAction() {
  static const std::string& name = notificationextensions::makeName("addNoteAction");
  return name;
}

const std::string& deleteReadingAction() {
  static const std::string& name = notificationextensions::makeName("deleteReadingAction");
  return name;
}

const std::string& updateHistoryBloodPressureView() {
  static const std::string& name =
      notificationextensions::makeName("updateHistoryBloodPressureView");
  return name;
}

const std::string& updateHistoryBPGraphBackground() {
  static const std::string& name =
      notificationextensions::makeName("updateHistoryBPGraphBackground");
  return name;
}

const std::string& updateHistoryTemperatureView() {
  static const std::string& name = notificationextensions::makeName("updateHistoryTemperatureView");
  return name;
}

const std::string& updateHistoryOxygenView() {
  static const std::string& name = notificationextensions::makeName("updateHistoryOxygenView");
  return name;
}

const std::string& updateHistoryWeightView() {
  static const std::string& name = notificationextensions::makeName("updateHistoryWeightView");
  return name;
}

const std::string& bloodPressureGraphExpand() {
  static const std::string& name = notificationextensions::makeName("bloodPressureGraphExpand");
  return name;
}

const std::string& activityGraphExpand() {
  static const std::string& name = notificationextensions::makeName("activityGraphExpand");
  return name;
}

const std::string& sleepGraphExpand() {
  static const std::string& name = notificationextensions::makeName("sleepGraphExpand");
  return name;
}

const std::string& temperatureGraphExpand() {
  static const std::string& name = notificationextensions::makeName("temperatureGraphExpand");
  return name;
}

const std::string& oxygenGraphExpand() {
  static const std::string& name = notificationextensions::makeName("oxygenGraphExpand");
  return name;
}

const std::string& weightGraphExpand() {
  static const std::string& name = notificationextensions::makeName("weightGraphExpand");
  return name;
}

const std::string& inAppMessageNotificationReceived() {
  static const std::string& name =
      notificationextensions::makeName("InAppMessageNotificationReceived");
  return name;
}

const std::string& premiumReportReadyNotificationReceived() {
  static const std::string& name =
      notificationextensions::makeName("PremiumReportReadyNotificationReceived");
  return name;
}

const std::string& pairingUnmatchedNotificationReceived() {
  static const std::string& name =
      notificationextensions::makeName("PairingUnmatchedNotificationReceived");
  return name;
}

const std::string& reloadInsightScreen() {
  static const std::string& name = notificationextensions::makeName("reloadInsightScreen");
  return name;
}

const std::string& zltNotificationReceived() {
  static const std::string& name = notificationextensions::makeName("ZLTNotificationReceived");
  return name;
}

const std::string& zltAuth() {
  static const std::string& name = notificationextensions::makeName("ZLTAuth");
  return name;
}

const std::string& zltAuthError() {
  static const std::string& name = notificationextensions::makeName("ZLTAuthError");
  return name;
}

const std::string& zltUnlinked() {
  static const std::string& name = notificationextensions::makeName("ZLTUnlinked");
  return name;
}

const std::string& goToRewards() {
  static const std::string& name = notificationextensions::makeName("goToRewards");
  return name;
}

const std::string& goToRewardsWithSegmentIndex() {
  static const std::string& name = notificationextensions::makeName("goToRewardsWithSegmentIndex");
  return name;
}

const std::string& careTeamUnsavedPopup() {
  static const std::string& name = notificationextensions::makeName("careTeamUnsavedPopup");
  return name;
}

const std::string& capwellDevicePaired() {
  static const std::string& name = notificationextensions::makeName("capwellDevicePaired");
  return name;
}

const std::string& capwellDeviceRePaired() {
  static const std::string& name = notificationextensions::makeName("capwellDeviceRePaired");
  return name;
}

const std::string& capwellDeviceStateChanges() {
  static const std::string& name = notificationextensions::makeName("capwellDeviceStateChanges");
  return name;
}

const std::string& capwellDeviceMedicationTracked() {
  static const std::string& name =
      notificationextensions::makeName("capwellDeviceMedicationTracked");
  return name;
}

const std::string& reloadMyMedicationsData() {
  static const std::string& name = notificationextensions::makeName("reloadMyMedicationsData");
  return name;
}

const std::string& reminderSyncActionCancel() {
  static const std::string& name = notificationextensions::makeName("reminderSyncActionCancel");
  return name;
}

const std::string& tdGlobalDataMigrationStart() {
  static const std::string& name = notificationextensions::makeName("TDGlobalDataMigrationStart");
  return name;
}

const std::string& tdGlobalDataMigrationSuccess() {
  static const std::string& name = notificationextensions::makeName("TDGlobalDataMigrationSuccess");
  return name;
}

const std::string& tdGlobalDataMigrationFailed() {
  static const std::string& name = notificationextensions::makeName("TDGlobalDataMigrationFailed");
  return name;
}

}  // namespace notificationname

const std::vector<std::string>& NotificationExtensions::allNames() {
  static const std::vector<std::string>* names = new std::vector<std::string>{
      notificationname::startTransferAnimation(),
      notificationname::stopTransferAnimation(),
      notificationname::dataTransferStopAction(),
      notificationname::dataTransferNotifyUserAction(),
      notificationname::dataTransferSyncStatusNotifyAction(),
      notificationname::scanDeviceForDataTransferFailed(),
      notificationname::devicePaired(),
      notificationname::vitalSyncCompleted(),
      notificationname::bloodPressureSyncCompleted(),
      notificationname::weightSyncCompleted(),
      notificationname::activityDataUpdated(),
      notificationname::reloadCardiogramView(),
      notificationname::healthAppDataTransferStartAction(),
      notificationname::healthAppDataTransferEndAction(),
      notificationname::temperatureRecordingSuccess(),
      notificationname::oxygenTransferSuccess(),
      notificationname::themeChange(),
      notificationname::menuDismissed(),
      notificationname::dashboardTabbarOptionChange(),
      notificationname::dashboardTileSelected(),
      notificationname::dashboardResetOrientation(),
      notificationname::overlayEnded(),
      notificationname::notificationBannerDismissed(),
      notificationname::inMaintainance(),
      notificationname::forceLogoutUser(),
      notificationname::locationStatus(),
      notificationname::dismissPairingDeviceSelectionViewController(),
      notificationname::configFileStatus(),
      notificationname::reloadOverviewData(),
      notificationname::reloadBPData(),
      notificationname::insightsUpdated(),
      notificationname::afibDetectExploration(),
      notificationname::ekgSettingsChanged(),
      notificationname::ekgDeviceChanged(),
      notificationname::takeCardiogramReading(),
      notificationname::addNoteAction(),
      notificationname::deleteReadingAction(),
      notificationname::updateHistoryBloodPressureView(),
      notificationname::updateHistoryBPGraphBackground(),
      notificationname::updateHistoryTemperatureView(),
      notificationname::updateHistoryOxygenView(),
      notificationname::updateHistoryWeightView(),
      notificationname::bloodPressureGraphExpand(),
      notificationname::activityGraphExpand(),
      notificationname::sleepGraphExpand(),
      notificationname::temperatureGraphExpand(),
      notificationname::oxygenGraphExpand(),
      notificationname::weightGraphExpand(),
      notificationname::inAppMessageNotificationReceived(),
      notificationname::premiumReportReadyNotificationReceived(),
      notificationname::pairingUnmatchedNotificationReceived(),
      notificationname::reloadInsightScreen(),
      notificationname::zltNotificationReceived(),
      notificationname::zltAuth(),
      notificationname::zltAuthError(),
      notificationname::zltUnlinked(),
      notificationname::goToRewards(),
      notificationname::goToRewardsWithSegmentIndex(),
      notificationname::careTeamUnsavedPopup(),
      notificationname::capwellDevicePaired(),
      notificationname::capwellDeviceRePaired(),
      notificationname::capwellDeviceStateChanges(),
      notificationname::capwellDeviceMedicationTracked(),
      notificationname::reloadMyMedicationsData(),
      notificationname::reminderSyncActionCancel(),
      notificationname::tdGlobalDataMigrationStart(),
      notificationname::tdGlobalDataMigrationSuccess(),
      notificationname::tdGlobalDataMigrationFailed(),
  };
  return *names;
}

void postNotification(const std::string& name) {
  platform::NotificationCenter::defaultCenter().post(name);
}

void postVitalDataChanged(const std::vector<VitalDataCategory>& categories) {
  platform::DispatchQueue::main()->async([categories] {
    for (auto category : categories) {
      if (category == VitalDataCategory::bloodPressure)
        platform::NotificationCenter::defaultCenter().post(
            notificationname::bloodPressureSyncCompleted());
      else if (category == VitalDataCategory::weight)
        platform::NotificationCenter::defaultCenter().post(notificationname::weightSyncCompleted());
    }
  });
}

}  // namespace vantaline
