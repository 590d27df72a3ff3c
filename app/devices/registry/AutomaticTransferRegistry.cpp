// ConnectedDeviceManager: the registry of automatic transfers (one AutomationDataTransfer per
// serial ID), the start of a manual transfer, and the order in which devices transfer.
#include <algorithm>

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

// Starts the automatic transfers and keeps listening for failed scans, each of which triggers a
// new look for devices to add. The observer is added before the early returns, so a user without
// devices still gets them picked up after a later failed scan.
void ConnectedDeviceManager::startAutoDataTransfer() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Removed first so that a repeated call leaves one observer, not two scans for each
  // notification.
  center.removeObserver(this, "scanDeviceForDataTransferFailed");
  center.addObserver(
      this, "scanDeviceForDataTransferFailed", platform::Value(), nullptr,
      [this](const platform::Notification&) { scanDevicesToAddAutoSyncDataTransfer(); });
  auto devices = devicesForTransfer(-1);
  if (!devices || devices->empty())
    return;
  // The first device decides for the whole list: with a telehealth device in front, one scheduled
  // transfer through the shared manager replaces the transfers per device.
  if (devices->front().isTeleHealth()) {
    ConnectivityManager::shared().scheduleAutomaticTransfer(true);
    return;
  }
  LogManager::addLog("", "Start auto data transfer");
  for (const ConnectedDevice& device : *devices)
    addDeviceToAutoDataTransfer(device);
}

// Does nothing when auto sync is 0, Bluetooth is not on or the serial ID is already registered. No
// retry is queued here, so a device turned away while Bluetooth was off needs another call.
void ConnectedDeviceManager::addDeviceToAutoDataTransfer(const ConnectedDevice& device) {
  if (device.autoSync() == 0) {
    LogManager::addLog("", "ConnectedDeviceManager: Auto sync is turned off for device " +
                               device.displayName() + " - " + device.name());
    return;
  }
  if (velmo::MBRTManager::getBluetoothState() != velmo::MBRTBluetoothState::ON)
    return;
  const std::string serialID = device.serialId();
  if (autoDataTransferConnectionList().count(serialID))
    return;
  LogManager::addLog("",
                     "ConnectedDeviceManager: Add new device to Auto Data Transfer with "
                     "serialID " +
                         serialID + " and Device " + device.displayName() + " - " + device.name());
  auto transfer = AutomationDataTransfer::create(device);
  transfer->startAutoDataTransfer();
  // The restart check of the transfer looks its serial ID up in this list and gives up when it is
  // absent, so an unregistered transfer would not restart after a scan stops.
  setAutoDataTransferConnection(serialID, transfer);
}

void ConnectedDeviceManager::scanDevicesToAddAutoSyncDataTransfer() {
  auto devices = devicesForTransfer(-1);
  if (!devices || devices->empty())
    return;
  if (devices->front().isTeleHealth()) {
    ConnectivityManager::shared().scheduleAutomaticTransfer(true);
    return;
  }
  LogManager::addLog("", "Scan devices to add auto data transfer");
  for (const ConnectedDevice& device : *devices) {
    if (autoDataTransferConnectionList().count(device.serialId()))
      continue;
    // Narrower than the test in the method called: here auto sync must be exactly 1, there only 0
    // is refused.
    if (device.autoSync() == 1)
      addDeviceToAutoDataTransfer(device);
  }
  platform::DispatchQueue::main()->asyncAfter(3.0,
                                              [this] { removeUnregisteredAutoDataTransfers(); });
}

// Stops the transfers whose serial ID matches no current device, ignoring case: key "AB12" stays
// for a device "ab12". A missing list stops nothing, while an empty one stops every transfer.
void ConnectedDeviceManager::removeUnregisteredAutoDataTransfers() {
  auto devices = devicesForTransfer(-1);
  if (!devices)
    return;
  for (const auto& [key, transfer] : autoDataTransferConnectionList()) {
    const std::string lowered = ConnectedDevice::lowercasedLocalName(key);
    const bool found =
        std::any_of(devices->begin(), devices->end(), [&](const ConnectedDevice& device) {
          return ConnectedDevice::lowercasedLocalName(device.serialId()) == lowered;
        });
    if (found)
      continue;
    // Copied because the completion can run after the loop has moved past this key.
    const std::string serialID = key;
    stopAutoDataTransfer(serialID, [serialID] {
      LogManager::addLog("", "ConnectedDeviceManager: Device serial ID - " + serialID +
                                 " not found in AutoSync and Removed");
    });
  }
}

// Reuses the registered transfer of the device and does nothing if there is none. The notify flag
// holds for one result, as the transfer clears it after reporting; resetting the counter makes the
// next periodic restart wait a full round.
void ConnectedDeviceManager::transferNowThroughAutoDataTransfer(const ConnectedDevice& device) {
  const auto list = autoDataTransferConnectionList();
  auto entry = list.find(device.serialId());
  if (entry == list.end() || !entry->second)
    return;
  const auto& transfer = entry->second;
  transfer->velmoComLibManager()->isManualSync = true;
  transfer->needToNotifyUser = true;
  transfer->periodicCounter = 1;
  transfer->velmoComLibManager()->queueTransfers({device}, false, false);
}

void ConnectedDeviceManager::startManualDataTransfer(const ConnectedDevice& device,
                                                     bool readAllData,
                                                     bool needToNotifyUser) {
  auto transfer = ManualDataTransfer::create(device, readAllData, needToNotifyUser);
  {
    // The transfer stored before is released here (after the lock is gone: its end posts).
    std::shared_ptr<ManualDataTransfer> previous = std::move(manualDataTransferConnection);
    manualDataTransferConnection = transfer;
  }
  // The transfer owns the manager that stores this handler, so a strong capture would be a cycle
  // and neither would be released.
  std::weak_ptr<ManualDataTransfer> weak = transfer;
  const bool notify = transfer->needToNotifyUser;
  transfer->velmoComLibManager()->onStopScanCompletion =
      [weak, notify](ConnectivityManager::ErrorInfoPtr error) {
        DataTransferProtocol::reportStopScan(weak, error, notify, [weak] {
          // Only this transfer is released: a newer manual transfer keeps running.
          auto& registry = ConnectedDeviceManager::shared();
          if (auto self = weak.lock(); self && registry.manualDataTransferConnection == self)
            registry.manualDataTransferConnection.reset();
        });
      };
  transfer->prepareConnectivityManager();
  transfer->startTransfer();
}

// Puts the given device first and the others after it by ascending priority. With A=2, B=1, C=2
// and a start at C, the order is C, B, A. With no list or a single device, the result is the given
// device alone.
std::vector<ConnectedDevice> ConnectedDeviceManager::transferOrder(
    const ConnectedDevice& startingWith) {
  auto devices = devicesForTransfer(1);
  if (!devices || devices->size() <= 1)
    return {startingWith};
  std::vector<ConnectedDevice> copies = devicesWithCataloguePriority(*devices);
  // A stable sort keeps devices of equal priority in their list order.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const ConnectedDevice& a, const ConnectedDevice& b) {
                     return a.priorityOfTransfer() < b.priorityOfTransfer();
                   });
  std::vector<ConnectedDevice> order{startingWith};
  for (const ConnectedDevice& copy : copies)
    if (copy.deviceLocalName() != startingWith.deviceLocalName())
      order.push_back(copy);
  return order;
}

// Joins the filter IDs of the matching models in catalogue order, skipping null entries and
// keeping duplicates.
std::vector<std::map<int, std::string>> ConnectedDeviceManager::filterIds(bool isPrimary,
                                                                          bool isLegacy) {
  std::vector<std::map<int, std::string>> result;
  for (const auto& model : deviceConfigList())
    if (model && model->isPrimary == isPrimary && model->isLegacy == isLegacy)
      result.insert(result.end(), model->filterIds.begin(), model->filterIds.end());
  return result;
}

}  // namespace vantaline
