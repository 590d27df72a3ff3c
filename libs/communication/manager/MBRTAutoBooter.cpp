#include "manager/MBRTAutoBooter.h"

#include <cmath>

#include "api/MBRTRegisteredDeviceManager.h"
#include "ble/BLEServiceUuids.h"
#include "manager/MBRTEventWatcher.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/location/LocationManager.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::CentralManager;
using platform::bluetooth::Peripheral;
using platform::location::BeaconRegion;
using platform::location::LocationManager;
using Store = MBRTRegisteredDeviceManager;

namespace {
constexpr const char* kMBRTAutoBooterTag = "MBRTAutoBooter";
constexpr const char* kRestoreIdentifier = "MBRTAutoBooter";
constexpr int64_t kPoweredOn = 5;
}  // namespace

std::shared_ptr<MBRTAutoBooter> MBRTAutoBooter::create() {
  std::shared_ptr<MBRTAutoBooter> booter(new MBRTAutoBooter());
  booter->setUp();
  return booter;
}

MBRTAutoBooter::MBRTAutoBooter() {
  mScanFilters_ = changeCbuuids(
      {BLEServiceUuids::VELMO_JORVEL_LINK(), BLEServiceUuids::VELMO_JORVEL_LINK_SHORT(),
       BLEServiceUuids::GLUCOSE(), BLEServiceUuids::BLOOD_PRESSURE(),
       BLEServiceUuids::WEIGHT_SCALE(), BLEServiceUuids::HEALTH_THERMOMETER(),
       BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER()});
  mSerialQueueForCallback = platform::DispatchQueue::create("MBRTAutoBooterCallbackHandler");
  handlerQueue_ = platform::DispatchQueue::create("MBRTAutoBooterHandler");
}

void MBRTAutoBooter::setUp() {
  try {
    platform::bluetooth::CentralManagerOptions options;
    options.restoreIdentifier = kRestoreIdentifier;
    mCentralManager_ = CentralManager::create(weak_from_this(), handlerQueue_, options);
  } catch (const std::exception& e) {
    MBRTDebugLog::w(kMBRTAutoBooterTag, "init", __LINE__, {e.what()});
    mCentralManager_ = nullptr;
  }
  mLocationManager_ = LocationManager::create(weak_from_this(), handlerQueue_);
}

MBRTAutoBooter::~MBRTAutoBooter() {
  for (auto& [id, watcher] : watchers_)
    watcher->stopResetIntervalTimer();
}

std::vector<BluetoothUUID> MBRTAutoBooter::changeCbuuids(const std::vector<std::string>& uuids) {
  std::vector<BluetoothUUID> out;
  for (const auto& text : uuids) {
    std::string full = text.size() == 4 ? "0000" + text + "-0000-1000-8000-00805f9b34fb" : text;
    out.push_back(BluetoothUUID::parse(full));
  }
  return out;
}

bool MBRTAutoBooter::isMonitoring(const std::string& identifier) {
  std::lock_guard lock(lock_);
  return mId2DeviceEventCallback.count(identifier) != 0;
}

std::shared_ptr<MBRTEventWatcher> MBRTAutoBooter::watcher(const std::string& identifier) {
  std::lock_guard lock(lock_);
  auto it = watchers_.find(identifier);
  return it == watchers_.end() ? nullptr : it->second;
}

void MBRTAutoBooter::startMonitoring(const std::string& identifier, EventCallback eventCallback) {
  {
    std::lock_guard lock(lock_);
    MBRTDebugLog::i(kMBRTAutoBooterTag, "startMonitoring", __LINE__, {identifier, " for restore"});
    if (auto peripheral = identifer2Peripheral(identifier))
      mPeripheral2Identifier[peripheral->identifier().uuidString()] = identifier;
    mIdentifiers.insert(identifier);

    auto watcher = std::make_shared<MBRTEventWatcher>(EVENT_THRESHOLD);
    std::weak_ptr<MBRTAutoBooter> weak = weak_from_this();
    watcher->setEventThresholdExceededBlock([weak, identifier](int64_t count) {
      MBRTDebugLog::w(kMBRTAutoBooterTag, "startMonitoring", __LINE__,
                      {"event for monitor over thresh:", count});
      if (auto self = weak.lock())
        self->stopConnectForRestore(identifier);
    });
    watcher->startResetIntervalTimer(EVENT_RESET_INTERVAL_SEC, mSerialQueueForCallback);
    if (auto old = watchers_[identifier])
      old->stopResetIntervalTimer();
    watchers_[identifier] = watcher;

    std::weak_ptr<MBRTEventWatcher> weakWatcher = watcher;
    auto queue = mSerialQueueForCallback;
    mId2DeviceEventCallback[identifier] = [weakWatcher, queue,
                                           callback = std::move(eventCallback)](int64_t event) {
      if (auto w = weakWatcher.lock()) {
        if (event == EVENT_DEVICE_CONNECT)
          w->incrementEventCount();
        else if (event == EVENT_STOP_MONITORING)
          w->stopResetIntervalTimer();
      }
      if (callback)
        queue->async([callback, event] { callback(event); });
    };

    if (isSupportIBeacon(identifier))
      setIBeacon(identifier);
    else
      startConnectForRestore(identifier);
    startScanForRestore();
  }
  fire(identifier, EVENT_START_MONITORING);
}

void MBRTAutoBooter::stopMonitoring(const std::string& identifier) {
  std::lock_guard lock(lock_);
  MBRTDebugLog::i(kMBRTAutoBooterTag, "stopMonitoring", __LINE__, {identifier, " for restore"});
  auto it = mId2DeviceEventCallback.find(identifier);
  if (it != mId2DeviceEventCallback.end()) {
    EventCallback block = it->second;
    mId2DeviceEventCallback.erase(it);
    block(EVENT_STOP_MONITORING);  // only queues the caller's block
  }
  watchers_.erase(identifier);
  std::erase_if(mPeripheral2Identifier, [&](const auto& e) { return e.second == identifier; });
  mIdentifiers.erase(identifier);
  unsetIBeacon(identifier);
  stopConnectForRestore(identifier);
  stopScanForRestore();
}

std::shared_ptr<Peripheral> MBRTAutoBooter::identifer2Peripheral(const std::string& identifier) {
  if (!mCentralManager_)
    return nullptr;
  auto address = platform::UUID::fromString(Store::getString(identifier, Store::KEY_BDADDRESS, ""));
  if (!address)
    return nullptr;
  auto found = mCentralManager_->retrievePeripheralsWithIdentifiers({*address});
  return found.empty() ? nullptr : found.front();
}

bool MBRTAutoBooter::isSupportIBeacon(const std::string& identifier) {
  return !Store::getString(identifier, Store::KEY_IBEACON_PROXIMITY_UUID, "").empty();
}

void MBRTAutoBooter::setIBeacon(const std::string& identifier) {
  const std::string proximity = Store::getString(identifier, Store::KEY_IBEACON_PROXIMITY_UUID, "");
  auto uuid = platform::UUID::fromString(proximity);
  if (proximity.empty() || !uuid) {
    MBRTDebugLog::d(kMBRTAutoBooterTag, "setIBeacon", __LINE__, {identifier, " proximity is null"});
    return;
  }
  BeaconRegion region;
  region.proximityUUID = *uuid;
  region.identifier = identifier;
  region.notifyOnEntry = true;
  region.notifyOnExit = false;
  region.notifyEntryStateOnDisplay = true;
  MBRTDebugLog::i(kMBRTAutoBooterTag, "setIBeacon", __LINE__,
                  {"startMonitoringForRegion(", proximity, ") for restore"});
  mLocationManager_->startMonitoringForRegion(region);
  // Regions of an earlier generation were named after this class and the proximity UUID.
  BeaconRegion legacy = region;
  legacy.identifier = std::string(kMBRTAutoBooterTag) + "_" + proximity;
  mLocationManager_->stopMonitoringForRegion(legacy);
}

void MBRTAutoBooter::unsetIBeacon(const std::string& identifier) {
  const std::string proximity = Store::getString(identifier, Store::KEY_IBEACON_PROXIMITY_UUID, "");
  auto uuid = platform::UUID::fromString(proximity);
  if (proximity.empty() || !uuid) {
    MBRTDebugLog::d(kMBRTAutoBooterTag, "unsetIBeacon", __LINE__, {" proximity is null"});
    return;
  }
  MBRTDebugLog::i(kMBRTAutoBooterTag, "unsetIBeacon", __LINE__,
                  {"stopMonitoringForRegion(", proximity, ") for restore"});
  BeaconRegion region;
  region.proximityUUID = *uuid;
  region.identifier = identifier;
  mLocationManager_->stopMonitoringForRegion(region);
}

void MBRTAutoBooter::startScanForRestore() {
  std::lock_guard lock(lock_);
  if (!mCentralManager_)
    return;
  MBRTDebugLog::i(kMBRTAutoBooterTag, "startScanForRestore", __LINE__,
                  {"scanForPeripheralsWithServices for restore"});
  mCentralManager_->scanForPeripheralsWithServices(mScanFilters_, {});
}

void MBRTAutoBooter::stopScanForRestore() {
  std::lock_guard lock(lock_);
  if (!mIdentifiers.empty() || !mCentralManager_)
    return;
  MBRTDebugLog::i(kMBRTAutoBooterTag, "stopScanForRestore", __LINE__, {"stopScan for restore"});
  mCentralManager_->stopScan();
}

void MBRTAutoBooter::startConnectForRestore(const std::string& identifier) {
  std::lock_guard lock(lock_);
  std::weak_ptr<MBRTAutoBooter> weak = weak_from_this();
  mId2ReconnectActions[identifier] = [weak, identifier] {
    if (auto self = weak.lock())
      self->startConnect(identifier);
  };
  startConnect(identifier);
}

void MBRTAutoBooter::startConnect(const std::string& identifier) {
  std::lock_guard lock(lock_);
  auto peripheral = identifer2Peripheral(identifier);
  if (!peripheral)
    return;
  platform::Date date;
  if (auto stored =
          Store::getDate(identifier, Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE).asDate()) {
    date = *stored;
  } else {
    date = platform::Date(platform::Clock::now().timeIntervalSince1970 + MAX_CONNECT_DELAY_SEC);
    platform::Dictionary info;
    info.set(Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE, platform::Value(date));
    Store::storeDeviceInformation(identifier, info);
  }
  double seconds = date.timeIntervalSince1970 - platform::Clock::now().timeIntervalSince1970;
  if (!std::isfinite(seconds) || seconds <= 0)
    seconds = 0;
  const int64_t delay = static_cast<int64_t>(std::min<double>(seconds, MAX_CONNECT_DELAY_SEC));
  platform::DateFormatter formatter;
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
  MBRTDebugLog::i(kMBRTAutoBooterTag, "startConnect", __LINE__,
                  {"connectPeripheral(", identifier, ") for restore:", formatter.string(date),
                   "(delay=", delay, "sec)"});
  if (delay == 0) {
    mCentralManager_->connectPeripheral(peripheral);
  } else {
    platform::bluetooth::ConnectOptions options;
    options.startDelay = static_cast<double>(delay);
    mCentralManager_->connectPeripheral(peripheral, options);
  }
}

void MBRTAutoBooter::stopConnectForRestore(const std::string& identifier) {
  std::lock_guard lock(lock_);
  mId2ReconnectActions.erase(identifier);
  Store::removeDeviceInformation(identifier, Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE);
  if (auto peripheral = identifer2Peripheral(identifier)) {
    MBRTDebugLog::i(kMBRTAutoBooterTag, "stopConnectForRestore", __LINE__,
                    {"cancelPeripheralConnection(", identifier, ") for restore"});
    mCentralManager_->cancelPeripheralConnection(peripheral);
  }
}

void MBRTAutoBooter::reStartMonitoring() {
  std::lock_guard lock(lock_);
  MBRTDebugLog::i(kMBRTAutoBooterTag, "reStartMonitoring", __LINE__,
                  {"identifier num for restore is ", static_cast<int64_t>(mIdentifiers.size())});
  for (const auto& identifier : mIdentifiers) {
    if (!isSupportIBeacon(identifier))
      startConnectForRestore(identifier);
    startScanForRestore();
  }
}

std::string MBRTAutoBooter::identifierOf(const std::shared_ptr<Peripheral>& peripheral) {
  std::lock_guard lock(lock_);
  if (!peripheral)
    return "";
  auto it = mPeripheral2Identifier.find(peripheral->identifier().uuidString());
  return it == mPeripheral2Identifier.end() ? "" : it->second;
}

bool MBRTAutoBooter::fire(const std::string& identifier, int64_t event) {
  EventCallback block;
  {
    std::lock_guard lock(lock_);
    auto it = mId2DeviceEventCallback.find(identifier);
    if (it == mId2DeviceEventCallback.end())
      return false;
    block = it->second;
  }
  block(event);
  return true;
}

void MBRTAutoBooter::runReconnectAction(const std::string& identifier) {
  std::function<void()> action;
  {
    std::lock_guard lock(lock_);
    auto it = mId2ReconnectActions.find(identifier);
    if (it == mId2ReconnectActions.end())
      return;
    action = it->second;
  }
  action();
}

void MBRTAutoBooter::centralManagerWillRestoreState(const std::shared_ptr<CentralManager>& central,
                                                    const platform::Dictionary& state) {
  if (const platform::Array* restored =
          state[CentralManager::RestoredStatePeripheralsKey].asArray()) {
    for (const auto& value : *restored) {
      if (auto peripheral = value.objectAs<Peripheral>()) {
        MBRTDebugLog::i(kMBRTAutoBooterTag, "willRestoreState", __LINE__,
                        {"cancel ", peripheral->identifier().uuidString(), " for restore"});
        central->cancelPeripheralConnection(peripheral);
      }
    }
  }
  central->stopScan();
}

void MBRTAutoBooter::centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) {
  const int64_t state = static_cast<int64_t>(central->state());
  MBRTDebugLog::i(kMBRTAutoBooterTag, "centralManagerDidUpdateState", __LINE__,
                  {"for restore ", state});
  int64_t previous = 0;
  {
    std::lock_guard lock(lock_);
    previous = std::exchange(lastCentralState_, state);
  }
  if (previous != 0 && state == kPoweredOn)
    reStartMonitoring();
}

void MBRTAutoBooter::centralManagerDidDiscoverPeripheral(const std::shared_ptr<CentralManager>&,
                                                         const std::shared_ptr<Peripheral>& p,
                                                         const platform::Dictionary&,
                                                         int64_t) {
  const std::string identifier = identifierOf(p);
  if (!identifier.empty() && isMonitoring(identifier)) {
    MBRTDebugLog::i(kMBRTAutoBooterTag, "didDiscoverPeripheral", __LINE__,
                    {"for restore ", "peripheral:", p->identifier().uuidString()});
    fire(identifier, EVENT_DEVICE_FOUND);
  } else {
    MBRTDebugLog::d(kMBRTAutoBooterTag, "didDiscoverPeripheral", __LINE__,
                    {"for restore ", "peripheral:", p->identifier().uuidString()});
  }
}

void MBRTAutoBooter::centralManagerDidConnectPeripheral(
    const std::shared_ptr<CentralManager>& central,
    const std::shared_ptr<Peripheral>& p) {
  MBRTDebugLog::i(kMBRTAutoBooterTag, "didConnectPeripheral", __LINE__,
                  {"for restore ", p->identifier().uuidString()});
  const std::string identifier = identifierOf(p);
  if (!identifier.empty())
    Store::removeDeviceInformation(identifier, Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE);
  central->cancelPeripheralConnection(p);
}

void MBRTAutoBooter::centralManagerDidDisconnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                           const std::shared_ptr<Peripheral>& p,
                                                           const std::optional<platform::Error>&) {
  MBRTDebugLog::i(kMBRTAutoBooterTag, "didDisconnectPeripheral", __LINE__,
                  {"for restore ", p->identifier().uuidString()});
  const std::string identifier = identifierOf(p);
  if (identifier.empty())
    return;
  fire(identifier, EVENT_DEVICE_CONNECT);
  runReconnectAction(identifier);
}

void MBRTAutoBooter::centralManagerDidFailToConnectPeripheral(
    const std::shared_ptr<CentralManager>&,
    const std::shared_ptr<Peripheral>& p,
    const std::optional<platform::Error>&) {
  MBRTDebugLog::i(kMBRTAutoBooterTag, "didFailToConnectPeripheral", __LINE__,
                  {"for restore ", p->identifier().uuidString()});
  const std::string identifier = identifierOf(p);
  if (identifier.empty())
    return;
  Store::removeDeviceInformation(identifier, Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE);
  fire(identifier, EVENT_DEVICE_CONNECT);
  runReconnectAction(identifier);
}

void MBRTAutoBooter::locationManagerDidEnterRegion(const std::shared_ptr<LocationManager>&,
                                                   const BeaconRegion& region) {
  MBRTDebugLog::i(kMBRTAutoBooterTag, "didEnterRegion", __LINE__,
                  {region.identifier, " for restore"});
  fire(region.identifier, EVENT_IBEACON_ENTER);
}

void MBRTAutoBooter::locationManagerDidExitRegion(const std::shared_ptr<LocationManager>&,
                                                  const BeaconRegion&) {
  MBRTDebugLog::d(kMBRTAutoBooterTag, "didExitRegion", __LINE__, {"for restore"});
}

void MBRTAutoBooter::locationManagerDidDetermineState(const std::shared_ptr<LocationManager>&,
                                                      platform::location::RegionState,
                                                      const BeaconRegion&) {
  MBRTDebugLog::d(kMBRTAutoBooterTag, "didDetermineState", __LINE__, {"didDetermineState"});
}

void MBRTAutoBooter::locationManagerDidStartMonitoringForRegion(
    const std::shared_ptr<LocationManager>&,
    const BeaconRegion&) {
  MBRTDebugLog::d(kMBRTAutoBooterTag, "didStartMonitoringForRegion", __LINE__,
                  {"didStartMonitoringForRegion"});
}

}  // namespace velmo
