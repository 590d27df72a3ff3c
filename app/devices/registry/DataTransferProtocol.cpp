/*
 * Turns what a ConnectivityManager gathered during a transfer into one result dictionary and posts
 * it to the screens. prepareConnectivityManager sets the manager up for the device, reportStopScan
 * carries the end of a scan to the main queue, and notifyTransferResult builds the dictionary,
 * posts it and lets go of the registry's manual transfer. The manager's maps are keyed by device
 * local name, so one result can cover several devices.
 */
#include "devices/registry/DataTransferProtocol.h"

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

// The manager must not be null: the other methods use it without a null test.
DataTransferProtocol::DataTransferProtocol(DataTransferType type,
                                           std::shared_ptr<ConnectivityManager> manager,
                                           ConnectedDevice device)
    : connectedDevice(std::move(device)), dataTransferType_(type), manager_(std::move(manager)) {}

platform::Dictionary DataTransferProtocol::transferResult(const ErrorInfoPtr& error) const {
  platform::Dictionary data;
  for (const auto& [name, delivered] : manager_->dataInOperations)
    data.set(name, platform::Value(delivered));
  platform::Dictionary errors;
  // A given error takes the place of the manager's recorded ones and is filed under this device
  // alone. Without one, a device recorded with a null error keeps its key, with an empty value.
  if (error) {
    errors.set(connectedDevice.deviceLocalName(), platform::Value(error));
  } else {
    for (const auto& [name, recorded] : manager_->errorInOperations)
      errors.set(name, recorded ? platform::Value(recorded) : platform::Value());
  }
  platform::Dictionary result;
  result.set("data", platform::Value(std::move(data)));
  result.set("autoSync", platform::Value(manager_->isAutoConnect));
  result.set("error", platform::Value(std::move(errors)));
  return result;
}

void DataTransferProtocol::notifyTransferResult(const ErrorInfoPtr& error, bool notifyUser) {
  const platform::Dictionary result = transferResult(error);
  const platform::Value resultValue(result);
  const std::string localName = connectedDevice.deviceLocalName();
  auto delivered = manager_->dataInOperations.find(localName);
  const bool hasData = delivered != manager_->dataInOperations.end() && delivered->second;
  auto& center = platform::NotificationCenter::defaultCenter();
  if (hasData)
    center.post("dataTransferSyncStatusNotifyAction", resultValue);
  if (hasData && connectedDevice.deviceSeries() == "ppw" && !manager_->readAllData) {
    // insert().second is true only when the name is new to the set, so further reports for the
    // same device leave the flag as it is.
    if (manager_->ppwAlertAnnounced.insert(localName).second)
      platform::UserDefaults::standard()->setBool(true, "showPPWAlertForNewReading");
    center.post("dataTransferNotifyUserAction", platform::Value(false), resultValue);
  } else {
    center.post("dataTransferNotifyUserAction", platform::Value(notifyUser), resultValue);
  }
  if (error && !notifyUser && error->toString() == "0x0000000200000011")
    center.post("dataTransferSyncStatusNotifyAction", platform::Value(false), resultValue);
  // Only the manual transfer that reports is released; a report of another transfer leaves the
  // running manual transfer alone. The release is the last step: it may end this object.
  auto& registry = ConnectedDeviceManager::shared();
  if (registry.manualDataTransferConnection.get() == this) {
    // The swap empties the registry's pointer before the last reference can go, so a destructor
    // that runs at the closing brace already finds no manual transfer registered. Use no member
    // after this block.
    std::shared_ptr<ManualDataTransfer> released;
    released.swap(registry.manualDataTransferConnection);
  }
}

void DataTransferProtocol::prepareConnectivityManager() {
  if (connectedDevice.isInvalidated())
    return;
  manager_->connectedMBRTDeviceSerialID = connectedDevice.serialId();
  // Comes back as "autoSync" in transferResult.
  manager_->isAutoConnect = dataTransferType_ != DataTransferType::manual;
  manager_->currentConnectedDevice = connectedDevice;
}

void DataTransferProtocol::reportStopScan(std::weak_ptr<DataTransferProtocol> driver,
                                          ErrorInfoPtr error,
                                          bool notifyUser,
                                          std::function<void()> then) {
  platform::DispatchQueue::main()->async([driver, error, notifyUser, then] {
    // The strong reference keeps the driver alive while its report releases the registry's
    // pointer; it ends with this if statement, before `then` runs.
    if (auto self = driver.lock())
      self->notifyTransferResult(error, notifyUser);
    if (then)
      then();
  });
}

}  // namespace vantaline
