/*
 * Moves one device's edits and its unpair from a detached copy of the record to the database, the
 * registry of automatic transfers and the cloud. A save completes step by step within the call. An
 * unpair is finished before the call returns for a user without cloud data; otherwise the answer
 * comes back later on the main thread through a copy of the model. Both routes use the same local
 * clean-up, then note the result in an outcome that model and copy share, then tell the delegate.
 * A weight filter reset reads that outcome, so it has to be asked for after the unpair was
 * started.
 */
#include "devices/mydevices/ConnectedDevicesViewModel.h"

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

ConnectedDevicesViewModel::ConnectedDevicesViewModel()
    : deviceName(localized("korvane_item_title")) {}

// The detached copy keeps edits away from the stored record until saveDeviceChanges() writes them.
// An isActive value other than 1 counts as not paired.
ConnectedDevicesViewModel::ConnectedDevicesViewModel(const ConnectedDevice& record)
    : isPaired(record.isActive() == 1),
      deviceName(record.displayName()),
      device(ConnectedDevice(record.detachedCopy())),
      autoSync(record.autoSync()) {}

bool ConnectedDevicesViewModel::saveDeviceChanges() {
  if (!device)
    return false;
  // The new values go into a second copy, and device is replaced once the write has succeeded.
  // After a failed write device still holds the old values, while deviceName and autoSync keep the
  // user's edits for another try.
  ConnectedDevice copy(device->detachedCopy());
  copy.setDisplayName(deviceName);
  copy.setIsSynced(false);
  copy.setAutoSync(autoSync);
  if (copy.autoSync() == 0)
    ConnectivityManager::shared().stopMonitoring(copy.serialId());
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Device changes not saved");
    return false;
  }
  if (auto stored = copy.markUpdated(**database); !stored) {
    LogManager::addError(stored.error(), "Device changes not saved");
    return false;
  }
  device = ConnectedDevice(copy.detachedCopy());
  // The upload queue is left alone for a user who keeps no cloud data.
  SynchronizationManager::shared().syncDevices();
  auto& registry = ConnectedDeviceManager::shared();
  // Exactly 1 turns the automatic transfer on; any other value takes the stopping branch.
  if (copy.autoSync() == 1)
    registry.scanDevicesToAddAutoSyncDataTransfer();
  else
    registry.stopAutoDataTransferAndRescan(copy.serialId());
  return true;
}

void ConnectedDevicesViewModel::unpairSelectedDevice() {
  if (!device)
    return;
  WQAnalytics::shared().trackAction("CONNECTED_DEVICE_UNPAIR_POP_UP_YES_ACTION", kScreenName, {});
  platform::Dictionary request = device->toDictionary();
  // The request is the full record with isActive overwritten. The model's own device is not
  // changed, so its names stay available for the clean-up.
  request.set("isActive", platform::Value(int64_t{0}));
  AutomationDataTransfer::resetFailureCounter(device->serialId());
  const ConnectedDevice unpaired(device->detachedCopy());
  // Each unpair gets a fresh outcome, made before the model is copied so that both hold the same
  // one. A late answer to an earlier unpair still writes to the earlier outcome and cannot settle
  // this one.
  unpairOutcome_ = std::make_shared<UnpairOutcome>();
  if (UserProfileManager::isFullOfflineUser()) {
    const bool deleted = deleteDeviceLocally(unpaired);
    // The outcome is settled before the delegate is told, so a delegate that reacts by asking for
    // a weight filter reset already finds the answer.
    finishUnpair(deleted);
    tellDelegate(platform::Dictionary{{"success", platform::Value(deleted)}});
    return;
  }
  LogManager::addLog("", "API call to delete device", unpaired.deviceLocalName(), unpaired.uuid());
  // The answer may outlive this model (the screen drops it on the next unpair): the clean-up
  // runs all the same, and a delegate still alive hears of it.
  auto owner = std::make_shared<ConnectedDevicesViewModel>(*this);
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::saveDevice, request),
      [owner, unpaired](const platform::Dictionary& response) {
        dispatchOnMain(
            [owner, unpaired, response] { owner->handleDeleteDeviceResponse(response, unpaired); });
      });
}

void ConnectedDevicesViewModel::handleDeleteDeviceResponse(const platform::Dictionary& response,
                                                           const ConnectedDevice& unpaired) {
  const platform::Value* success = response.find("success");
  // An empty response, a missing "success" or one that is not a Bool counts as a refusal: nothing
  // is deleted on the phone and the delegate gets the response as it came.
  if (!response.empty() && success && success->isBool() && success->boolValue()) {
    if (!deleteDeviceLocally(unpaired)) {
      finishUnpair(false);
      // The cloud let the device go but the phone still lists it: reported as a failure.
      tellDelegate(platform::Dictionary{{"success", platform::Value(false)}});
      return;
    }
    WQAnalytics::shared().updateUserProperties();
    finishUnpair(true);
  } else {
    finishUnpair(false);
  }
  tellDelegate(response);
}

// Can be const because it writes through the shared pointer, which is also how an answer handled
// by the copy reaches the original model.
void ConnectedDevicesViewModel::finishUnpair(bool unpaired) const {
  if (!unpairOutcome_)
    return;
  unpairOutcome_->answered = true;
  unpairOutcome_->unpaired = unpaired;
  // Carries out a reset that was asked for while the answer was pending. Asked during the wait and
  // then accepted, the filter is cleared here; refused, the wish is dropped. Taking the flag back
  // keeps it from running twice.
  if (unpaired && unpairOutcome_->resetWanted)
    clearWeightFilter();
  unpairOutcome_->resetWanted = false;
}

void ConnectedDevicesViewModel::tellDelegate(const platform::Dictionary& response) const {
  if (auto listener = delegate.lock())
    listener->didReceiveUnpairResponse(response);
}

bool ConnectedDevicesViewModel::deleteDeviceLocally(const ConnectedDevice& unpaired) {
  auto& registry = ConnectedDeviceManager::shared();
  if (!registry.deleteDeviceRecords(unpaired.deviceLocalName()))
    return false;
  // The detached copy can still be asked what kind of device it was, although its records have
  // just been deleted.
  if (registry.isKorvaneWatchDevice(unpaired)) {
    // Scheduling waits for the removal's callback; started side by side, the removal could take
    // the newly scheduled reminders with it. With another watch still paired this step is skipped.
    if (!UserProfileManager::hasPairedKorvaneWatch(true))
      ReminderManager::removeAllPendingReminderNotifications(
          [](bool) { ReminderManager::scheduleUserReminderNotifications(); });
    ReminderDataManager::replanAllReminderNotifications();
    // The medication times the watch delivered fall back to the phone once no watch is left.
    MedicationManager::shared().checkPendingReminders();
    UserProfileManager::alignWatchDistanceUnitWithRegion();
  }
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("overViewDataOrderList");
  defaults->synchronize();
  return true;
}

void ConnectedDevicesViewModel::resetWeightFilteringSettings() {
  if (!device)
    return;
  // A scale whose unpair the cloud refused stays paired with its filter; one still waiting for
  // the answer is cleared when it comes.
  if (unpairOutcome_) {
    if (!unpairOutcome_->answered)
      unpairOutcome_->resetWanted = true;
    else if (unpairOutcome_->unpaired)
      clearWeightFilter();
    return;
  }
  clearWeightFilter();
}

// Works after the unpair too, since device stays in the model when its records are gone. Other
// models than the two scales leave the profile untouched, and the profile is uploaded only if it
// was saved.
void ConnectedDevicesViewModel::clearWeightFilter() const {
  if (!device)
    return;
  if (!ConnectedDeviceManager::shared().isScale530Or531(
          ConnectedDevice::lowercasedLocalName(device->deviceLocalName())))
    return;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return;
  UserProfile copy(profile->detachedCopy());
  copy.setWeightRange(-1);
  copy.setIsWeightFilteringActive(false);
  if (UserProfileManager::saveUserProfile(copy))
    SynchronizationManager::shared().syncProfile();
}

bool ConnectedDevicesViewModel::isSyncAllDataAvailable(const ConnectedDevice& record) {
  auto& registry = ConnectedDeviceManager::shared();
  const std::string localName = record.deviceLocalName();
  return !registry.isThermometerModel(localName, "") && !registry.isKorvaneWatchDevice(record) &&
         !record.isTeleHealth() && !registry.isGroupSixSubgroupTwoDevice(localName);
}

// False if any link of the running transfer is missing. The local names are compared so that a
// read-all of one device does not show as running on another device's card.
bool ConnectedDevicesViewModel::isReadAllDataTransferRunning() const {
  auto transfer = ConnectedDeviceManager::shared().manualDataTransferConnection;
  if (!transfer || !transfer->velmoComLibManager() ||
      !transfer->velmoComLibManager()->readAllData || !device)
    return false;
  return transfer->connectedDevice.deviceLocalName() == device->deviceLocalName();
}

}  // namespace vantaline
