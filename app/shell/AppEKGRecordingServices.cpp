#include "shell/AppEKGRecordingServices.h"

#include <any>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "rewards/YouTubeSettingsManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

std::optional<EKGRecord> AppEKGRecordingServices::makeRecord(
    const platform::Dictionary& recording) {
  auto made = VitalDataManager::shared().makeRecord(std::any(recording), VitalDataCategory::ekg);
  if (auto* record = std::any_cast<EKGRecord>(&made))
    return *record;
  return std::nullopt;
}

bool AppEKGRecordingServices::isTransferRunning() {
  return ConnectivityManager::shared().isSyncingStatus();
}

bool AppEKGRecordingServices::isCombinedMonitorPaired(const std::string& includedGroupID,
                                                      bool anyState) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGRecordingServices",
        "The database could not be opened: " + database.error().localizedDescription());
    return false;
  }
  const auto paired =
      ConnectedDevice::pairedDevices(includedGroupID, "0", anyState ? 0 : 1, !anyState, **database);
  return paired && !paired->empty();
}

void AppEKGRecordingServices::stopAllAutoDataTransfer() {
  ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
}

void AppEKGRecordingServices::scanDevicesToAddAutoSyncDataTransfer() {
  ConnectedDeviceManager::shared().scanDevicesToAddAutoSyncDataTransfer();
}

std::string AppEKGRecordingServices::duetraVideoId() {
  auto configuration = YouTubeSettingsManager::shared().configuration();
  return configuration ? configuration->duetraVideoId : std::string();
}

}  // namespace vantaline
