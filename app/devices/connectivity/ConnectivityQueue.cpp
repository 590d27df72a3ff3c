// ConnectivityManager: the transfer queue (which registered devices a request reaches and in
// which order), the telehealth automatic-transfer timer and the foreground start of a watch.
// The end of a transfer (finishTransfer) lets go of the syncing flag and starts the next device.
#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/NotificationCenter.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace connectivityqueue {

// Turns a transfer request into single sessions that run one after another. startDataTransfer has
// the registry stop automatic transfer and then, in the callback, fills pendingTransfers_; a
// Korvane watch leaves that path and goes through the registry. queuedSessionRunning_ marks the
// one queued session in progress: startNextQueuedTransfer sets it and transferSessionFinished
// clears it, so a session that does not reach that method holds back the ones behind it. The
// 60-second timer feeds the same entry, while syncWithNotification starts a watch outside the
// queue.
std::string applicationStateText() {
  return std::to_string(static_cast<int>(platform::ApplicationState::shared().applicationState()));
}

// The same three group ids are compared in connectedDeviceIsWatch, so a new watch group has to be
// added in both places.
bool hasActiveWatchPaired() {
  return UserProfileManager::hasPairedDevice("336", false) ||
         UserProfileManager::hasPairedDevice("592", false) ||
         UserProfileManager::hasPairedDevice("80", false);
}

// Active records of this app with a uuid: autoSync -1 any, teleHealth -1 any, 1 telehealth only.
bool hasActiveDevices(int autoSync, int teleHealth) {
  // A database that cannot be opened counts as having no devices: queueTransfers then queues
  // nothing and scheduleAutomaticTransfer sets no timer.
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return false;
  auto devices = ConnectedDevice::devices(autoSync, 1, teleHealth, true, **database);
  return devices && !devices->empty();
}

}  // namespace connectivityqueue

namespace cq = connectivityqueue;

void ConnectivityManager::startDataTransfer(bool isManualSync,
                                            const std::optional<ConnectedDevice>& device,
                                            bool readAllData,
                                            bool isAutoConnect) {
  transferredDataCategories.clear();
  this->isManualSync = isManualSync;
  this->readAllData = readAllData;
  auto& registry = ConnectedDeviceManager::shared();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  if (device) {
    if (ConnectedDevice::isKorvaneWatch(device->deviceLocalName())) {
      registry.transferNowThroughAutoDataTransfer(*device);
      return;
    }
    // The callback may run after this call has returned, so it holds its own detached copy and
    // only a weak pointer to the manager.
    ConnectedDevice copy(device->detachedCopy());
    registry.stopAutoDataTransfer(copy.serialId(), [weak, copy, isAutoConnect, isManualSync] {
      if (auto self = weak.lock())
        self->startTransferOperation(isAutoConnect, copy, isManualSync);
    });
    return;
  }
  LogManager::addLog("", "Get Devices");
  auto devices = registry.devicesForTransfer(isManualSync ? -1 : 1);
  if (!devices || devices->empty())
    return;
  LogManager::addLog(
      "", "Start transfer operation for device count " + std::to_string(devices->size()));
  const ConnectedDevice& first = devices->front();
  if (ConnectedDevice::isKorvaneWatch(first.deviceLocalName())) {
    registry.transferNowThroughAutoDataTransfer(first);
    return;
  }
  std::vector<ConnectedDevice> list;
  for (const ConnectedDevice& each : *devices)
    list.emplace_back(each.detachedCopy());
  // Queueing happens in the callback, not after the call, so no session of this request starts
  // before the registry reports back.
  registry.stopAutoDataTransfer(first.serialId(), [weak, list, isManualSync] {
    if (auto self = weak.lock())
      self->queueTransfers(list, isManualSync, false);
  });
}

void ConnectivityManager::startTransferOperation(bool isAutoConnect,
                                                 const ConnectedDevice& device,
                                                 bool isManualSync) {
  if (isAutoConnect) {
    std::vector<ConnectedDevice> order = ConnectedDeviceManager::shared().transferOrder(device);
    // Only an order of exactly one device replaces the request. With none, or with two or more,
    // the given device is queued alone as the selected one, which also lifts the automatic-sync
    // condition in queueTransfers.
    if (order.size() == 1) {
      queueTransfers(order, isManualSync, false);
      return;
    }
  }
  LogManager::addLog("", "Start transfer operation for device: " + device.displayName());
  queueTransfers({device}, isManualSync, true);
}

void ConnectivityManager::queueTransfers(const std::vector<ConnectedDevice>& devices,
                                         bool isManualSync,
                                         bool isSelectedDevice) {
  if (devices.empty())
    return;
  // A manual or selected request needs any active device (-1), the others one with automatic sync
  // (1). With only manual-sync devices registered, a timer tick stops here while a request naming
  // one of them passes.
  if (!cq::hasActiveDevices(isManualSync || isSelectedDevice ? -1 : 1, -1))
    return;
  // While the mode is pair, the request is dropped, not kept for later.
  if (connectivityMode == ConnectionMode::pair)
    return;
  auto& registry = ConnectedDeviceManager::shared();
  std::vector<ConnectedDevice> list = devices;
  // The catalogue order comes first and the stable sort keeps it among equal priorities: A, B, C
  // with priorities 2, 1, 2 become B, A, C.
  if ((cq::hasActiveWatchPaired() || registry.containsDuetraDevice(list)) && list.size() >= 2) {
    list = registry.devicesWithCataloguePriority(list);
    std::stable_sort(list.begin(), list.end(),
                     [](const ConnectedDevice& a, const ConnectedDevice& b) {
                       return a.priorityOfTransfer() < b.priorityOfTransfer();
                     });
  }
  // A device already waiting keeps its place: requests that come faster than the sessions end
  // (a timer tick while a device out of reach is looked for) never queue it twice.
  for (const ConnectedDevice& device : list) {
    // Only waiting entries are compared, by local name. With A waiting, a request for A and B
    // leaves A, B; a device whose session is running has left the list and can be queued again.
    const bool waiting = std::any_of(pendingTransfers_.begin(), pendingTransfers_.end(),
                                     [&](const ConnectedDevice& queued) {
                                       return queued.deviceLocalName() == device.deviceLocalName();
                                     });
    if (!waiting)
      pendingTransfers_.emplace_back(device.detachedCopy());
  }
  if (!queuedSessionRunning_)
    startNextQueuedTransfer();
}

void ConnectivityManager::startNextQueuedTransfer() {
  if (pendingTransfers_.empty())
    return;
  ConnectedDevice next = pendingTransfers_.front();
  pendingTransfers_.pop_front();
  // Set before the transfer starts, so that a start that fails at once and reports its end still
  // finds the flag and moves the queue on.
  queuedSessionRunning_ = true;
  addTransferOperation(next, -1);
}

void ConnectivityManager::transferSessionFinished() {
  // The end of a transfer started outside the queue, with no queued session running, must not
  // advance it.
  if (!queuedSessionRunning_)
    return;
  endedSessionLink_ = connectedMBRTDevice;
  queuedSessionRunning_ = false;
  onMain([](ConnectivityManager& self) {
    // A new request may start a session before this block runs, so the flag is tested again;
    // without the test two queued sessions could run at once.
    if (!self.queuedSessionRunning_)
      self.startNextQueuedTransfer();
  });
}

void ConnectivityManager::addTransferOperation(const ConnectedDevice& device, int64_t type) {
  transferDataType = type;
  ConnectedDevice copy(device.detachedCopy());
  // Only the regular branch sets connectivityMode to transfer; the telehealth branch leaves the
  // mode as it was and raises the syncing flag itself if it is not up yet.
  if (copy.isTeleHealth()) {
    LogManager::addLog("", "Telehealth transfer", copy.deviceLocalName(), copy.uuid());
    TeleHealthConnectedDevice teleHealth;
    teleHealth.deviceLocalName = copy.deviceLocalName();
    teleHealth.uuid = copy.uuid();
    startTelehealthTransfer(teleHealth);
    if (!shared().isSyncingStatus())
      shared().setIsSyncingStatus(true);
  } else {
    LogManager::addLog("", "Regular transfer with type = " + std::to_string(type) + " ",
                       copy.deviceLocalName(), copy.uuid());
    connectivityMode = ConnectionMode::transfer;
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA", WQAnalytics::deviceProperties(&copy));
    startManualTransfer(copy);
  }
  LogManager::addLog("", "Add transfer operation for device " + device.name(),
                     copy.deviceLocalName(), copy.uuid());
}

void ConnectivityManager::finishTransfer(const std::optional<platform::Error>& error) {
  // The sync ends first: were the queue moved on before it, stopSyncing could act on the session
  // that had just started.
  stopSyncing(error);
  transferSessionFinished();
}

void ConnectivityManager::scheduleAutomaticTransfer(bool repeats) {
  onMain([repeats](ConnectivityManager& self) {
    if (!cq::hasActiveDevices(-1, 1))
      return;
    LogManager::addLog("", "Auto transfer triggered with timer - 60.0, application state - " +
                               cq::applicationStateText());
    // A valid timer is kept, so repeated calls neither stack timers nor restart the 60 seconds,
    // and a different repeats value has no effect on it.
    if (self.syncTimer && self.syncTimer->isValid())
      return;
    std::weak_ptr<ConnectivityManager> weak = self.weak_from_this();
    self.syncTimer = platform::Timer::scheduledTimer(60.0, repeats, [weak](platform::Timer&) {
      if (auto me = weak.lock())
        me->startAutomaticTransfer();
    });
  });
}

void ConnectivityManager::startAutomaticTransfer() {
  if (!Authentication::isUserLoggedIn())
    return;
  const bool watch = cq::hasActiveWatchPaired();
  const bool teleHealth = cq::hasActiveDevices(-1, 1);
  const auto state = platform::ApplicationState::shared().applicationState();
  auto& registry = ConnectedDeviceManager::shared();
  // A tick during a sync is dropped, not queued. The interval goes into the log line only: 180 in
  // the background without a watch or telehealth device, else 60 when a listed device has no
  // sequence numbers, else 15.
  if (shared().isSyncingStatus()) {
    int interval = 15;
    if (state == platform::ApplicationState::State::background && !watch && !teleHealth) {
      interval = 180;
    } else if (auto devices = registry.devicesForTransfer(1)) {
      if (std::any_of(devices->begin(), devices->end(), [](const ConnectedDevice& device) {
            return device.sequenceNumbers().empty();
          }))
        interval = 60;
    }
    LogManager::addLog("", "Auto transfer skipped with timer - " + std::to_string(interval) +
                               ", application state - " + cq::applicationStateText());
    return;
  }
  // The timer ends here only when buildDeviceBeacons gives true and the location authorisation is
  // 3 (always) or 4 (when in use). With an active watch or telehealth device the beacons are not
  // even built.
  if (!watch && !teleHealth && registry.buildDeviceBeacons()) {
    const int64_t authorisation = services()->locationAuthorizationStatus();
    if (authorisation == 3 || authorisation == 4) {
      LogManager::addLog("", "Stop auto transfer ");
      if (syncTimer)
        syncTimer->invalidate();
      syncTimer.reset();
      return;
    }
  }
  LogManager::addLog("",
                     "Start Auto transfer in application state - " + cq::applicationStateText());
  startDataTransfer(false, std::nullopt, false, false);
}

void ConnectivityManager::syncWithNotification(const platform::Notification& notification) {
  // isInvalidated is tested first, so the name of an invalidated record is not read.
  if (currentConnectedDevice.isInvalidated() ||
      !ConnectedDevice::isKorvaneWatch(currentConnectedDevice.deviceLocalName()))
    return;
  // Any notification that gets this far drops the timer and zeroes the periodic counter; only the
  // return to the foreground goes on to start a transfer.
  if (syncTimer)
    syncTimer->invalidate();
  syncTimer.reset();
  if (auto delegate = periodicDelegate.lock())
    delegate->setPeriodicCounter(0);
  if (notification.name != platform::ApplicationState::willEnterForegroundNotification)
    return;
  connectivityMode = ConnectionMode::transfer;
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                   WQAnalytics::deviceProperties(&currentConnectedDevice));
  startManualTransfer(currentConnectedDevice);
}

}  // namespace vantaline
