/*
 * Starts a data transfer from a paired combined monitor and routes the callbacks back to the
 * screen that asked for it. startTransfer takes the first paired device and, depending on how many
 * active devices share its model code, either scans to learn which one is present or stops the
 * automatic transfer and goes straight to the manual one. Both paths end in
 * Relay::startManualTransfer. The service owns the relay, while queued callbacks and the relay's
 * own links to the screen and the manual transfer are weak, so a callback that outlives its target
 * does nothing.
 */
#include "shell/AppDuetraTransferServices.h"

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/pairing/PairingAttemptViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"

namespace vantaline {

namespace duetratransfer {

// The model code in a local name: the text after the first "_" up to the next one, its first 8
// characters, when it is longer than 7.
std::optional<std::string> modelCode(const std::string& localName) {
  const auto first = localName.find('_');
  if (first == std::string::npos)
    return std::nullopt;
  const auto next = localName.find('_', first + 1);
  // Without a second "_" the part runs to the end of the name; substr needs npos for that, since
  // next - first - 1 would have no meaning.
  const std::string part =
      localName.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
  // "AB_12345678XY_9" has its separators at 2 and 13, so the part is the 10 characters
  // "12345678XY" and the result "12345678"; "AB_1234567" has a part of 7 and gives nothing.
  if (part.size() <= 7)
    return std::nullopt;
  return part.substr(0, 8);
}

}  // namespace duetratransfer

// Must be owned by a shared_ptr before it is used, because it installs itself through
// shared_from_this(), which throws otherwise; startTransfer creates it with make_shared.
class AppDuetraTransferServices::Relay : public ZKMConnectivityManagerPairDelegate,
                                         public ConnectivityManagerTransferDelegate,
                                         public std::enable_shared_from_this<Relay> {
 public:
  explicit Relay(std::weak_ptr<DuetraTransferListener> listener) : listener_(std::move(listener)) {}

  // Starts the manual transfer of the device and listens to it.
  void startManualTransfer(const ConnectedDevice& device, bool notify) {
    auto& registry = ConnectedDeviceManager::shared();
    registry.stopAutoDataTransfer(device.serialId(), device, false, notify);
    // Read after the stop call, so it sees the connection that call leaves in the registry. When
    // there is none, manual_ and the delegates stay as they were.
    if (auto manual = registry.manualDataTransferConnection) {
      manual_ = manual;
      // The relay now receives the callbacks of the manual transfer's own library manager, which
      // is why the onTransfer methods below have to pass them on to manual_.
      manual->velmoComLibManager()->transferDelegate = shared_from_this();
    }
  }

  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) override {
    if (!list)
      return;
    std::vector<std::shared_ptr<ScanData>> kept;
    auto database = platform::db::Database::open();
    for (const auto& item : *list) {
      if (!item)
        continue;
      std::string name = item->localName;
      // An advertisement without a name is looked up by its Bluetooth address among the stored
      // devices; if the database cannot be opened, such an item stays nameless and is dropped
      // below.
      if (name.empty() && database)
        if (auto stored = ConnectedDevice::activeDevice(item->bdAdress, **database))
          name = stored->deviceLocalName();
      if (!name.empty() && ConnectedDeviceManager::shared().isDuetraDevice(name)) {
        // The resolved name is written back because scanStopped finds the stored device by the
        // localName of the scan item.
        item->localName = name;
        kept.push_back(item);
      }
    }
    // No matching device in this batch leaves the scan running, so a later batch can still supply
    // one.
    if (kept.empty())
      return;
    auto& manager = ConnectivityManager::shared();
    manager.connectivityProgressState = ConnectivityProgressState::running;
    std::weak_ptr<Relay> weak = shared_from_this();
    // The transfer waits for the scan to stop. The kept items are captured by value because this
    // callback may run after onScanResult has returned.
    manager.stopScan([weak, kept](ConnectivityManager::ErrorInfoPtr) {
      if (auto self = weak.lock())
        self->scanStopped(kept);
    });
  }
  void onConnectionStateChange(int64_t state) override {
    LogManager::addLog("", std::string("VelmoDuetraResult screen: Connection State ") +
                               connectionStateLogWord(state));
  }
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo>) override {
    if (auto listener = listener_.lock())
      listener->onDuetraPairingFailure();
  }
  void onPairingSuccess(const platform::Dictionary&) override {}

  // The manual transfer is told first, so it has handled the result by the time the screen hears
  // of it. The failure callback below keeps the same order.
  void onTransferSuccess() override {
    if (auto manual = manual_.lock())
      manual->onTransferSuccess();
    if (auto listener = listener_.lock())
      listener->onTransferSuccess();
  }
  void onTransferFailureWithError(const platform::Error& error) override {
    if (auto manual = manual_.lock())
      manual->onTransferFailureWithError(error);
    if (auto listener = listener_.lock())
      listener->onTransferFailureWithError(error);
  }
  // This failure goes to the manual transfer alone; the screen is not told of it here.
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override {
    if (auto manual = manual_.lock())
      manual->onTransferFailureForZKMWithError(std::move(error));
  }

 private:
  void scanStopped(const std::vector<std::shared_ptr<ScanData>>& kept) {
    if (kept.empty()) {
      std::weak_ptr<DuetraTransferListener> listener = listener_;
      platform::DispatchQueue::main()->async([listener] {
        if (auto screen = listener.lock())
          screen->onDuetraPairingFailure();
      });
      return;
    }
    auto database = platform::db::Database::open();
    if (!database)
      throw platform::Exception("NSInternalInconsistencyException",
                                "The default database could not be opened");
    // Just the first kept item is used, even if the scan found several matching devices.
    auto device = ConnectedDevice::activeDevice(kept.front()->localName, false, **database);
    auto& manager = ConnectivityManager::shared();
    // Both delegates are in place before startManualTransfer runs, so early callbacks already
    // reach the relay.
    manager.pairDelegateZKM = shared_from_this();
    manager.transferDelegate = shared_from_this();
    // Takes back the transfer mode that startTransfer set for the scan.
    manager.connectivityMode = ConnectionMode::unknown;
    if (device)
      startManualTransfer(*device, true);
  }

  std::weak_ptr<DuetraTransferListener> listener_;
  // Empty until startManualTransfer finds a connection; until then transfer callbacks reach just
  // the listener.
  std::weak_ptr<ManualDataTransfer> manual_;
};

int64_t AppDuetraTransferServices::bluetoothState() {
  return velmo::MBRTManager::getBluetoothState();
}

// Returns false when no device is paired, and then leaves the previous relay and the manager
// untouched. True means that a scan or a stop of the automatic transfer was requested, not that
// data has arrived; the outcome comes through the listener. Throws when the database cannot be
// opened.
bool AppDuetraTransferServices::startTransfer(bool emea,
                                              std::weak_ptr<DuetraTransferListener> listener) {
  auto database = platform::db::Database::open();
  if (!database)
    throw platform::Exception("NSInternalInconsistencyException",
                              "The default database could not be opened");
  auto monitors = ConnectedDevice::pairedDevices(emea ? "593" : "337", "0", -1, false, **database);
  if (!monitors || monitors->empty())
    return false;
  // A copy, because the stop callback below captures the device and may run after the monitors
  // list is gone.
  const ConnectedDevice device = monitors->front();
  relay_ = std::make_shared<Relay>(std::move(listener));
  auto& manager = ConnectivityManager::shared();
  manager.pairDelegateZKM = relay_;
  manager.connectivityMode = ConnectionMode::unknown;
  const auto code = duetratransfer::modelCode(device.deviceLocalName());
  // Two or more active devices with the same model code make the first paired one ambiguous, so a
  // scan decides. With one match, or with a name that yields no code, the first paired device is
  // used directly.
  if (code && ConnectedDevice::activeDevices(*code, **database).size() >= 2) {
    manager.connectivityMode = ConnectionMode::transfer;
    manager.readAllData = false;
    manager.isManualSync = false;
    manager.startScanning(ConnectionMode::transfer);
    return true;
  }
  const std::string serial = device.serialId();
  LogManager::addLog("", "ConnectedDeviceManager: Stop Auto Data Transfer with serialID " + serial);
  std::weak_ptr<Relay> weak = relay_;
  // The manual transfer starts from the completion of the stop, so the automatic transfer is asked
  // to end before the device is used again.
  ConnectedDeviceManager::shared().stopAutoDataTransfer(serial, [weak, device] {
    auto relay = weak.lock();
    if (!relay)
      return;
    LogManager::addLog("", "Start transfer operation triggered from Velmo Duetra result screen");
    relay->startManualTransfer(device, false);
  });
  return true;
}

// Gives nothing when the value does not hold a velmo::ErrorInfo.
std::optional<std::string> AppDuetraTransferServices::errorInfoText(const platform::Value& value) {
  if (auto info = value.objectAs<velmo::ErrorInfo>())
    return info->toString();
  return std::nullopt;
}

bool AppDuetraTransferServices::isDuetraDevice(const std::string& localName) {
  return ConnectedDeviceManager::shared().isDuetraDevice(localName);
}

void AppDuetraTransferServices::showBluetoothUnauthorizedAlert(
    const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
    BaseViewController& presenter) {
  // The qualification matters: an unqualified call would find this member itself and recurse.
  vantaline::showBluetoothUnauthorizedAlert(delegate, presenter);
}

void AppDuetraTransferServices::resetConnectivityMode() {
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
}

// Clears the transfer delegate alone; the pair delegate and relay_ stay as they are.
void AppDuetraTransferServices::clearTransferDelegate() {
  ConnectivityManager::shared().transferDelegate.reset();
}

}  // namespace vantaline
