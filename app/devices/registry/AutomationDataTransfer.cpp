/*
 * Runs the repeating automatic transfer of one device through a connectivity manager of its own.
 * Each attempt ends in a delegate callback or a stopped scan, and these lead back to a new attempt
 * after checks that the device is still valid and registered and that its failures are below the
 * limit. Watches start at once and are restarted by failures and the periodic tick; other devices
 * wait for a delay and are restarted by the restart check. Failures are counted per serial ID in
 * the user defaults, so the count outlives both the object and the run of the app. Callbacks hop
 * to the main queue, mostly with weak references, so a released transfer ends its own loop.
 */
#include "devices/registry/AutomationDataTransfer.h"

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace automationtransfer {

// Two separate dictionaries: the counters are keyed by serial ID, the pop-up markers by the
// device's local name.
constexpr const char* kFailedCounterKey = "autoSyncFailedCounterForDevices";
constexpr const char* kFailedPopUpKey = "showAutoSyncFailedPopUpForDevices";

platform::Dictionary storedDictionary(const char* key) {
  return platform::UserDefaults::standard()->dictionaryForKey(key).value_or(platform::Dictionary());
}

// One of the three is enough. This gates the periodic tick for the transfers of all devices, not
// just those of watches.
bool hasActiveWatchPaired() {
  return UserProfileManager::hasPairedDevice("336", false) ||
         UserProfileManager::hasPairedDevice("592", false) ||
         UserProfileManager::hasPairedDevice("80", false);
}

// A missing entry or a value that is not a number counts as 0, so the next failure stores 1.
int64_t storedCount(const platform::Dictionary& counters, const std::string& serialID) {
  const platform::Value value = counters.get(serialID);
  return value.isNumber() ? value.integerValue() : 0;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return ConnectedDevice::lowercasedLocalName(a) == ConnectedDevice::lowercasedLocalName(b);
}

}  // namespace automationtransfer

namespace at = automationtransfer;

AutomationDataTransfer::AutomationDataTransfer(const ConnectedDevice& connectedDevice)
    : DataTransferProtocol(DataTransferType::auto_,
                           ConnectivityManager::create(),
                           connectedDevice) {}

// Wiring happens here and not in the constructor, because the delegates and the weak reference
// need an object already owned by a shared pointer. Create transfers through this method, or
// callbacks and stop notifications will not reach them.
std::shared_ptr<AutomationDataTransfer> AutomationDataTransfer::create(
    const ConnectedDevice& connectedDevice) {
  auto transfer = std::make_shared<AutomationDataTransfer>(connectedDevice);
  transfer->velmoComLibManager()->transferDelegate = transfer;
  transfer->velmoComLibManager()->periodicDelegate = transfer;
  std::weak_ptr<AutomationDataTransfer> weak = transfer;
  platform::NotificationCenter::defaultCenter().addObserver(
      transfer.get(), "dataTransferStopAction", platform::Value(), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = weak.lock())
          self->stopDataTransferNotificationListener(notification);
      });
  return transfer;
}

// The observer was registered under the raw pointer of this object, so it must be removed before
// the memory goes away.
AutomationDataTransfer::~AutomationDataTransfer() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  velmoComLibManager()->endBackgroundTask();
}

bool AutomationDataTransfer::isWatch() const {
  return ConnectedDevice::isKorvaneWatch(connectedDevice.deviceLocalName());
}

// The stop handler is set before the manager is prepared, so that no stopped scan goes unanswered.
void AutomationDataTransfer::startAutoDataTransfer() {
  // An invalidated record must not be read, so the names stay empty in that case.
  const std::string names = connectedDevice.isInvalidated()
                                ? std::string()
                                : connectedDevice.displayName() + " - " + connectedDevice.name();
  LogManager::addLog("", "AutomationDataTransfer: Start auto data transfer for device " + names);
  // The handler is held by this object's own manager: it holds the object weakly.
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  velmoComLibManager()->onStopScanCompletion = [weak](ErrorInfoPtr error) {
    reportStopScan(weak, error, true, [weak] {
      if (auto self = weak.lock())
        self->scheduleRestartCheck();
    });
  };
  prepareConnectivityManager();
  if (!connectedDevice.isInvalidated())
    LogManager::addLog(
        "", "AutomationDataTransfer: Device- " + names + " of resume: " + connectedDevice.resume());
  // The delayed attempt runs only in the states unknown and error; this lets the first one
  // through.
  velmoComLibManager()->connectivityProgressState = ConnectivityProgressState::unknown;
  startAutomationDataTransferAgain();
}

// The entry point of every attempt. It gives up, and has the registry stop the transfer, when the
// failure limit is reached or the device has left the list.
void AutomationDataTransfer::startAutomationDataTransferAgain() {
  LogManager::addLog("", "AutomationDataTransfer: startAutomationDataTransferAgain");
  if (connectedDevice.isInvalidated())
    return;
  auto& registry = ConnectedDeviceManager::shared();
  // Copied now because the completions below run later and must not depend on this object or its
  // record.
  const std::string serial = connectedDevice.serialId();
  const std::string displayName = connectedDevice.displayName();
  const std::string name = connectedDevice.name();
  if (needToStopAutoSync(serial, kFailureLimit)) {
    // During the first start the device is not in the registry yet, so there is nothing to stop
    // and the attempt is just dropped.
    if (registry.autoDataTransferConnectionList().count(serial))
      registry.stopAutoDataTransfer(serial, [displayName] {
        LogManager::addLog("", "Stopped auto sync transfer for device " + displayName + ".");
      });
    return;
  }
  // Without a list the check is skipped: failing to read the devices does not count as the device
  // being removed.
  if (auto devices = registry.devicesForTransfer(-1)) {
    const bool found =
        std::any_of(devices->begin(), devices->end(), [&](const ConnectedDevice& device) {
          return at::equalIgnoringCase(device.serialId(), serial);
        });
    if (!found) {
      registry.stopAutoDataTransfer(serial, [displayName, name] {
        LogManager::addLog("", "AutomationDataTransfer: Device- " + displayName + " - " + name +
                                   " not found in AutoSync and Removed");
      });
      return;
    }
  }
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->attempt();
  });
}

// Checks validity again, since the record can be invalidated while the block waits on the queue. A
// watch starts at once in auto-connect mode; this also clears the manual flag that a "transfer
// now" request set.
void AutomationDataTransfer::attempt() {
  if (connectedDevice.isInvalidated())
    return;
  auto& manager = *velmoComLibManager();
  if (isWatch()) {
    manager.isAutoConnect = true;
    manager.isManualSync = false;
    manager.connectivityMode = ConnectionMode::transfer;
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                     WQAnalytics::deviceProperties(&connectedDevice));
    manager.startManualTransfer(connectedDevice);
    LogManager::addLog(
        "",
        "AutomationDataTransfer: startAutomationDataTransferAgain called KV device for data "
        "transfer");
    return;
  }
  // A strong reference: the object stays alive until the delay has passed, even if the registry
  // drops it meanwhile.
  auto self = shared_from_this();
  platform::DispatchQueue::main()->asyncAfter(delay, [self] { self->delayedAttempt(); });
}

// Several delayed attempts can be pending at once. One that finds the manager in a state other
// than error or unknown gives way, which also covers a stop, since stopping sets the state to
// running.
void AutomationDataTransfer::delayedAttempt() {
  if (connectedDevice.isInvalidated())
    return;
  auto& manager = *velmoComLibManager();
  if (manager.connectivityProgressState != ConnectivityProgressState::error &&
      manager.connectivityProgressState != ConnectivityProgressState::unknown)
    return;
  // Only the first attempt uses the initial delay; later ones wait 60.
  delay = 60;
  LogManager::addLog("",
                     "AutomationDataTransfer: Transfer executing from delay iteration for device " +
                         connectedDevice.name());
  manager.connectivityMode = ConnectionMode::transfer;
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                   WQAnalytics::deviceProperties(&connectedDevice));
  manager.startManualTransfer(connectedDevice);
}

// Queued rather than called directly, so the callback that asked for it returns before a new
// attempt begins.
void AutomationDataTransfer::scheduleRestartCheck() {
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->restartIfStillRegistered();
  });
}

// Being in the registry is the permission to go on: once the serial ID is removed, the loop ends
// here. Bluetooth must be on, and watches are left to their failure callback and the periodic
// tick.
void AutomationDataTransfer::restartIfStillRegistered() {
  if (connectedDevice.isInvalidated())
    return;
  const auto list = ConnectedDeviceManager::shared().autoDataTransferConnectionList();
  if (list.empty() || !list.count(connectedDevice.serialId()))
    return;
  if (velmo::MBRTManager::getBluetoothState() != velmo::MBRTBluetoothState::ON)
    return;
  if (isWatch())
    return;
  startAutomationDataTransferAgain();
}

// Starts a new attempt on every maxPeriodicCount-th tick that passes the checks. With a maximum of
// 5 and the counter at 1, four ticks raise it to 5 and the fifth resets it to 1 and restarts.
// Ticks while logged out, without a paired watch or during a sync of the shared manager are not
// counted.
void AutomationDataTransfer::onPeriodicTick() {
  if (!Authentication::isUserLoggedIn() || !at::hasActiveWatchPaired() ||
      ConnectivityManager::shared().isSyncingStatus())
    return;
  if (periodicCounter < maxPeriodicCount) {
    ++periodicCounter;
    return;
  }
  periodicCounter = 1;
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->startAutomationDataTransferAgain();
  });
}

void AutomationDataTransfer::onTransferSuccess() {
  scheduleRestartCheck();
}

// Counts the failure first, so that the restart and the limit check queued below already see the
// new value.
void AutomationDataTransfer::onTransferFailureWithError(const platform::Error& error) {
  LogManager::addLog("",
                     "AutomationDataTransfer: Transfer Failure in onTransferFailure and Error - " +
                         error.description());
  if (connectedDevice.isInvalidated())
    return;
  updateFailureCounter(connectedDevice.serialId());
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak, error] {
    auto self = weak.lock();
    if (!self || self->connectedDevice.isInvalidated())
      return;
    if (self->isWatch()) {
      self->startAutomationDataTransferAgain();
    } else {
      // These two codes are also announced to the app. This object observes the same notification,
      // as do the other automatic transfers, and each answers with a restart check.
      if (error.code() == ConnectivityManager::kDevicePairingRemovedCode ||
          error.code() == ConnectivityManager::kRegistrationRefusedCode) {
        platform::Dictionary details;
        details.set("error", platform::Value(std::make_shared<platform::ErrorObject>(error)));
        details.set("isTransferOperation", platform::Value(true));
        details.set("deviceName", platform::Value(self->connectedDevice.deviceLocalName()));
        details.set("isAutoSync", platform::Value(true));
        platform::NotificationCenter::defaultCenter().post("dataTransferStopAction",
                                                           platform::Value(std::move(details)));
      }
      self->scheduleRestartCheck();
    }
    // Comes after the restart on purpose of order: at the limit, the watch restart above has
    // already asked the registry to stop, and this step then tells the user.
    self->failureLimitCheck();
  });
}

// At the limit, stores the pop-up marker before reporting, and reports with the notify argument
// true whatever needToNotifyUser says.
void AutomationDataTransfer::failureLimitCheck() {
  const std::string serial = connectedDevice.serialId();
  if (!needToStopAutoSync(serial, kFailureLimit))
    return;
  auto error = velmo::ErrorInfo::make(kAutoSyncStoppedCode);
  markAutoSyncFailedPopUp(serial);
  notifyTransferResult(error, true);
}

// Does not raise the failure counter and reports without an error, so these failures never bring
// the device closer to the limit.
void AutomationDataTransfer::onTransferFailureForZKMWithError(
    std::shared_ptr<velmo::ErrorInfo> error) {
  LogManager::addLog(
      "", "AutomationDataTransfer: Transfer Failure in onTransferFailureForZKM and Error - " +
              (error ? error->toString() : std::string("nil")));
  std::weak_ptr<AutomationDataTransfer> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self || self->connectedDevice.isInvalidated())
      return;
    if (!self->isWatch())
      self->scheduleRestartCheck();
    self->notifyTransferResult(nullptr, self->needToNotifyUser);
    // Cleared after use, so one request of the user gives one notification and later automatic
    // results stay quiet.
    self->needToNotifyUser = false;
  });
}

void AutomationDataTransfer::onAutoDataTransferCompletedWithIsNewData(bool /*isNewData*/) {
  notifyTransferResult(nullptr, needToNotifyUser);
  needToNotifyUser = false;
}

void AutomationDataTransfer::stopDataTransferNotificationListener(const platform::Notification&) {
  LogManager::addLog("", "AutomationDataTransfer: Stop Data Transfer Notification");
  scheduleRestartCheck();
}

// Ends the loop for good. The strong reference keeps the object and its manager alive until the
// block has run, even if the registry has already let go of them.
void AutomationDataTransfer::stopAutoDataTransfer(const std::string& serialID,
                                                  std::function<void()> completion) {
  LogManager::addLog("", "AutomationDataTransfer: Stop auto data transfer");
  auto self = shared_from_this();
  platform::DispatchQueue::main()->async([self, serialID, completion = std::move(completion)] {
    auto manager = self->velmoComLibManager();
    manager->stopMonitoring(serialID);
    // Not a sign of activity: this state makes a delayed attempt still waiting in the queue return
    // without starting.
    manager->connectivityProgressState = ConnectivityProgressState::running;
    // The manager stores this completion itself, so a strong capture would keep it alive in a
    // cycle.
    std::weak_ptr<ConnectivityManager> weakManager = manager;
    ConnectivityManager::StopScanCompletion stopped = [weakManager, completion](ErrorInfoPtr) {
      platform::DispatchQueue::main()->async([weakManager, completion] {
        if (auto me = weakManager.lock())
          me->cancelConnection();
        if (completion)
          completion();
      });
    };
    // Replaces the handler that schedules restarts, and must do so before the scan is stopped;
    // otherwise the stop would lead to a restart check.
    manager->onStopScanCompletion = stopped;
    manager->stopScan();
    // A library that has not started answers no stop: the stop is done at once.
    if (velmo::MBRTManager::getBluetoothState() == velmo::MBRTBluetoothState::UNKNOWN)
      stopped(nullptr);
  });
}

// --- Failure counter and pop-up marker ---

void AutomationDataTransfer::updateFailureCounter(const std::string& serialID) {
  platform::Dictionary counters = at::storedDictionary(at::kFailedCounterKey);
  const int64_t count = at::storedCount(counters, serialID) + 1;
  counters.set(serialID, platform::Value(count));
  platform::UserDefaults::standard()->setObject(platform::Value(std::move(counters)),
                                                at::kFailedCounterKey);
  LogManager::addLog("", "Update autosync failure counter as " + std::to_string(count) +
                             " for device serialID " + serialID + ".");
}

// Writes 0 instead of removing the entry, and skips both the write and the log when there is
// nothing to reset.
void AutomationDataTransfer::resetFailureCounter(const std::string& serialID) {
  platform::Dictionary counters = at::storedDictionary(at::kFailedCounterKey);
  if (at::storedCount(counters, serialID) <= 0)
    return;
  counters.set(serialID, platform::Value(int64_t{0}));
  platform::UserDefaults::standard()->setObject(platform::Value(std::move(counters)),
                                                at::kFailedCounterKey);
  LogManager::addLog("", "Reset autosync failure counter for device serialID " + serialID +
                             " as sync was successful.");
}

// The limit is inclusive: with a limit of 5, a count of 4 goes on and 5 stops. The answer stays
// true until the counter is reset, and a device without an entry is never stopped.
bool AutomationDataTransfer::needToStopAutoSync(const std::string& serialID, int64_t limit) {
  const platform::Dictionary counters = at::storedDictionary(at::kFailedCounterKey);
  if (!counters.contains(serialID))
    return false;
  const int64_t count = at::storedCount(counters, serialID);
  LogManager::addLog("", "Need to stop autosync for device serialID " + serialID +
                             " when counter " + std::to_string(count) + " more than or equals " +
                             std::to_string(limit) + ".");
  return count >= limit;
}

// Looks the device up by serial ID because the marker is stored under its local name. If the
// database does not open or no device matches, the markers are written back unchanged.
void AutomationDataTransfer::markAutoSyncFailedPopUp(const std::string& serialID) {
  platform::Dictionary markers = at::storedDictionary(at::kFailedPopUpKey);
  if (auto database = platform::db::Database::open(); database && *database) {
    if (auto devices = ConnectedDevice::devices(-1, 1, -1, true, **database)) {
      for (const ConnectedDevice& device : *devices)
        if (device.serialId() == serialID) {
          markers.set(device.deviceLocalName(), platform::Value(true));
          break;
        }
    }
  }
  platform::UserDefaults::standard()->setObject(platform::Value(std::move(markers)),
                                                at::kFailedPopUpKey);
}

}  // namespace vantaline
