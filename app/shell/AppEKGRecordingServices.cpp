#include "shell/AppEKGRecordingServices.h"

#include <any>

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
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
