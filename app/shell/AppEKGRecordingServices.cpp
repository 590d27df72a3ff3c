/*
 * Answers the recording screens by forwarding to shared managers and by querying the stored
 * devices. The two device queries open the database through one helper that logs a failure and
 * returns null, so a database error reads as "no such device" and does not interrupt the recording
 * flow.
 */
#include "shell/AppEKGRecordingServices.h"

#include <any>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

std::optional<EKGRecord> AppEKGRecordingServices::makeRecord(
    const platform::Dictionary& recording) {
  auto made = VitalDataManager::shared().makeRecord(std::any(recording), VitalDataCategory::ekg);
  // The pointer form of any_cast gives null instead of throwing when the manager returns an empty
  // value or another record type.
  if (auto* record = std::any_cast<EKGRecord>(&made))
    return *record;
  return std::nullopt;
}

bool AppEKGRecordingServices::isTransferRunning() {
  return ConnectivityManager::shared().isSyncingStatus();
}

namespace appekgrecordingservices {

std::shared_ptr<platform::db::Database> open() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGRecordingServices",
        "The database could not be opened: " + database.error().localizedDescription());
    return nullptr;
  }
  return *database;
}

}  // namespace appekgrecordingservices

bool AppEKGRecordingServices::isCombinedMonitorPaired(const std::string& includedGroupID,
                                                      bool anyState) {
  auto database = appekgrecordingservices::open();
  if (!database)
    return false;
  // anyState drives two arguments together: true passes 0 and false, while false passes 1 and
  // true.
  const auto paired =
      ConnectedDevice::pairedDevices(includedGroupID, "0", anyState ? 0 : 1, !anyState, *database);
  return paired && !paired->empty();
}

bool AppEKGRecordingServices::hasActiveTelehealthDevice() {
  auto database = appekgrecordingservices::open();
  if (!database)
    return false;
  const auto devices = ConnectedDevice::devices(-1, 1, 1, true, *database);
  // The result may be absent as well as empty; both count as no device.
  return devices && !devices->empty();
}

void AppEKGRecordingServices::stopAllAutoDataTransfer() {
  ConnectedDeviceManager::shared().stopAllAutoDataTransfer();
}

void AppEKGRecordingServices::scanDevicesToAddAutoSyncDataTransfer() {
  ConnectedDeviceManager::shared().scanDevicesToAddAutoSyncDataTransfer();
}

std::string AppEKGRecordingServices::duetraVideoId() {
  auto configuration = YouTubeSettingsManager::shared().configuration();
  // An empty id means that no configuration is available, or that the configuration itself holds
  // none.
  return configuration ? configuration->duetraVideoId : std::string();
}

}  // namespace vantaline
