/*
 * Drives one transfer session over a ConnectivityManager made for it alone. create() joins the new
 * object to its manager and to the stop notification, startTransfer() queues the session start,
 * and the outcome comes back through the onTransfer callbacks. The shared manager's syncing status
 * is raised while the object is being built and lowered in its destructor, so whoever holds the
 * last reference decides when it clears.
 */
#include "devices/connectivity/ManualDataTransfer.h"

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

namespace {
// Called from the constructor's initializer list, so the shared syncing status is already up when
// the base class receives the manager.
std::shared_ptr<ConnectivityManager> manualTransferManager(bool readAllData) {
  ConnectivityManager::shared().setIsSyncingStatus(true);
  auto manager = ConnectivityManager::create();
  manager->readAllData = readAllData;
  return manager;
}
}  // namespace

ManualDataTransfer::ManualDataTransfer(const ConnectedDevice& connectedDevice,
                                       bool readAllData,
                                       bool notify)
    : DataTransferProtocol(DataTransferType::manual,
                           manualTransferManager(readAllData),
                           connectedDevice) {
  needToNotifyUser = notify;
}

std::shared_ptr<ManualDataTransfer> ManualDataTransfer::create(
    const ConnectedDevice& connectedDevice,
    bool readAllData,
    bool needToNotifyUser) {
  // The constructor is private, which rules out std::make_shared. The shared_ptr has to exist
  // before the delegate and the observer are set, since both are made from it.
  std::shared_ptr<ManualDataTransfer> transfer(
      new ManualDataTransfer(connectedDevice, readAllData, needToNotifyUser));
  transfer->velmoComLibManager()->transferDelegate = transfer;
  // A strong capture would let the notification center keep the transfer alive, and the destructor
  // that removes the observer would not run.
  std::weak_ptr<ManualDataTransfer> weak = transfer;
  platform::NotificationCenter::defaultCenter().addObserver(
      transfer.get(), "dataTransferStopAction", platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = weak.lock())
          self->stopDataTransferNotificationListener(notification);
      });
  return transfer;
}

// A transfer that outlives the connectivity manager (its owner let go at a reset) has no syncing
// status left to clear: none is made for it.
ManualDataTransfer::~ManualDataTransfer() {
  if (auto connectivity = ConnectivityManager::existingInstance())
    connectivity->setIsSyncingStatus(false);
  // The observer was registered under this object's address, so it must go before that address can
  // be reused.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  velmoComLibManager()->endBackgroundTask();
}

void ManualDataTransfer::startTransfer() {
  // Keeps the transfer alive until the block has run; this needs an owning shared_ptr, which
  // create() provides.
  auto self = shared_from_this();
  platform::DispatchQueue::main()->async([self] {
    if (self->connectedDevice.isInvalidated()) {
      // No session can start: the transfer ends here, and with it its animation.
      auto& registry = ConnectedDeviceManager::shared();
      // A different transfer may hold the slot by now, and it must stay. self keeps this object
      // valid past the reset.
      if (registry.manualDataTransferConnection == self)
        registry.manualDataTransferConnection.reset();
      return;
    }
    LogManager::addLog("",
                       "ManualDataTransfer: Transfer executing from delay iteration for device " +
                           self->connectedDevice.name());
    auto& manager = *self->velmoComLibManager();
    manager.connectivityMode = ConnectionMode::transfer;
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                     WQAnalytics::deviceProperties(&self->connectedDevice));
    manager.startManualTransfer(self->connectedDevice);
  });
}

void ManualDataTransfer::onTransferSuccess() {
  notifyTransferResult(nullptr, true);
}

void ManualDataTransfer::onTransferFailureWithError(const platform::Error& error) {
  LogManager::addLog("", "ManualDataTransfer: Transfer Failure in onTransferFailure and Error - " +
                             error.description());
  // The result report that follows at once releases this transfer: the announcement keeps it
  // until it has been posted.
  auto self = shared_from_this();
  platform::DispatchQueue::main()->async([self, error] {
    // Just these two codes are announced; other errors leave the block without a notification.
    if (error.code() != ConnectivityManager::kDevicePairingRemovedCode &&
        error.code() != ConnectivityManager::kRegistrationRefusedCode)
      return;
    platform::Dictionary details;
    details.set("error", platform::Value(std::make_shared<platform::ErrorObject>(error)));
    details.set("isTransferOperation", platform::Value(true));
    details.set("deviceName", platform::Value(self->connectedDevice.deviceLocalName()));
    details.set("isAutoSync", platform::Value(true));
    platform::NotificationCenter::defaultCenter().post("dataTransferStopAction",
                                                       platform::Value(std::move(details)));
  });
}

// Reports the same result as onTransferSuccess(); the error, which may be null, reaches the log
// alone.
void ManualDataTransfer::onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) {
  LogManager::addLog(
      "", "ManualDataTransfer: Transfer Failure in onTransferFailureForZKM and Error - " +
              (error ? error->toString() : std::string("nil")));
  notifyTransferResult(nullptr, true);
}

// Changes no state, so a stop notification does not end the session from here.
void ManualDataTransfer::stopDataTransferNotificationListener(const platform::Notification&) {
  LogManager::addLog("", "ManualDataTransfer: Stop Data Transfer Notification");
}

}  // namespace vantaline
