#include "ble/BLECentral.h"

#include <algorithm>
#include <atomic>

#include "api/BLESettingKeys.h"
#include "ble/BLEManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "util/BLEDebugLog.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

namespace {
constexpr const char* kBLECentralTag = "BLECentral";
std::atomic<int32_t> sBgTaskCount{0};
}  // namespace

std::shared_ptr<BLECentral> BLECentral::create(std::weak_ptr<BLECentralCallback> callback) {
  std::shared_ptr<BLECentral> central(new BLECentral());
  central->queue_ = QMVGCDHelper::serialQueueWithLabel(std::string("BLECentralHandler"));
  platform::bluetooth::CentralManagerOptions options;
  auto key = BLESettingKeys::OS_MESSAGE_FROM_BLUETOOTH();
  options.showPowerAlert = BLEManager::getParameter(std::vector<std::string>{key})[key].boolValue();
  central->mCentralManager_ =
      platform::bluetooth::CentralManager::create(central, central->queue_, options);
  // Give the platform central time to settle before it is used.
  platform::Clock::sleepFor(0.2);
  central->mOnBleCentralCallback_ = std::move(callback);
  return central;
}

BLECentral::~BLECentral() = default;

std::shared_ptr<BLECentralCallback> BLECentral::mainListener() const {
  return mOnBleCentralCallback_.lock();
}

std::shared_ptr<BLECentralPeripheralListener> BLECentral::peripheralListener(
    const platform::bluetooth::Peripheral* peripheral,
    bool remove) {
  auto it = mOnBleCentralCallbacks_.find(peripheral);
  if (it == mOnBleCentralCallbacks_.end())
    return nullptr;
  auto listener = it->second.second;
  if (remove)
    mOnBleCentralCallbacks_.erase(it);
  return listener;
}

void BLECentral::startScan(
    const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& services) {
  BLEDebugLog::d(kBLECentralTag, "startScan", 2);
  platform::bluetooth::ScanOptions options;
  options.allowDuplicates = false;
  mCentralManager_->scanForPeripheralsWithServices(services, options);
}

void BLECentral::stopScan() {
  BLEDebugLog::d(kBLECentralTag, "stopScan", 2);
  mCentralManager_->stopScan();
}

std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> BLECentral::getRetrieve(
    const std::vector<platform::UUID>& identifiers) {
  return mCentralManager_->retrievePeripheralsWithIdentifiers(identifiers);
}

void BLECentral::connect(const std::shared_ptr<BLECentralPeripheralListener>& listener) {
  auto peripheral = listener ? listener->getPeripheral() : nullptr;
  if (!peripheral) {
    BLEDebugLog::e(kBLECentralTag, "connect", 3, {"Peripheral is null."});
    return;
  }
  BLEDebugLog::i(kBLECentralTag, "connect", 3, {"connectPeripheral ", peripheral->description()});
  {
    std::lock_guard lock(callbacksMutex_);
    mOnBleCentralCallbacks_[peripheral.get()] = {peripheral, listener};
  }
  mCentralManager_->connectPeripheral(peripheral);
}

void BLECentral::disconnect(const std::shared_ptr<BLECentralPeripheralListener>& listener) {
  auto peripheral = listener ? listener->getPeripheral() : nullptr;
  if (!peripheral) {
    BLEDebugLog::e(kBLECentralTag, "disconnect", 3, {"Peripheral is null."});
    return;
  }
  BLEDebugLog::i(kBLECentralTag, "disconnect", 3,
                 {"cancelPeripheralConnection ", peripheral->description()});
  mCentralManager_->cancelPeripheralConnection(peripheral);
}

int64_t BLECentral::getCBManagerState() const {
  return static_cast<int64_t>(mCentralManager_->state());
}

int64_t BLECentral::getConnectedPeripheralsCnt() const {
  std::lock_guard lock(connectedMutex_);
  return static_cast<int64_t>(mConnectedPeripherals_.size());
}

uint64_t BLECentral::mBgTask() const {
  std::lock_guard lock(bgTaskMutex_);
  return mBgTask_;
}

void BLECentral::beginBackgroundTask() {
  std::lock_guard lock(bgTaskMutex_);
  if (mBgTask_ != platform::ApplicationState::invalidBackgroundTask)
    return;
  int32_t count = ++sBgTaskCount;
  BLEDebugLog::v(kBLECentralTag, "beginBackgroundTask", 3, {"count = ", count});
  std::weak_ptr<BLECentral> weakSelf = weak_from_this();
  auto shared = std::make_shared<platform::ApplicationState::BackgroundTaskIdentifier>(0);
  mBgTask_ =
      platform::ApplicationState::shared().beginBackgroundTask("BLECentral", [weakSelf, shared] {
        auto self = weakSelf.lock();
        if (!self)
          return;
        std::lock_guard expireLock(self->bgTaskMutex_);
        platform::ApplicationState::shared().endBackgroundTask(*shared);
        if (self->mBgTask_ == *shared)
          self->mBgTask_ = platform::ApplicationState::invalidBackgroundTask;
      });
  *shared = mBgTask_;
}

void BLECentral::centralManagerDidUpdateState(
    const std::shared_ptr<platform::bluetooth::CentralManager>& central) {
  beginBackgroundTask();
  if (!central) {
    BLEDebugLog::e(kBLECentralTag, "centralManagerDidUpdateState", 3,
                   {"CBCentralManager is null."});
    return;
  }
  auto state = static_cast<int64_t>(central->state());
  if (auto listener = mainListener())
    listener->onBluetoothStateChange(state);
  std::lock_guard lock(callbacksMutex_);
  // Copied first: a listener may connect or cancel from inside its call.
  auto entries = mOnBleCentralCallbacks_;
  for (const auto& [key, entry] : entries)
    entry.second->onBluetoothStateChange(state);
}

void BLECentral::centralManagerWillRestoreState(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const platform::Dictionary&) {
  beginBackgroundTask();
  BLEDebugLog::i(kBLECentralTag, "willRestoreState", 3, {"restore state"});
}

void BLECentral::centralManagerDidDiscoverPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>& central,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const platform::Dictionary& advertisementData,
    int64_t rssi) {
  beginBackgroundTask();
  if (!central || !peripheral) {
    BLEDebugLog::e(kBLECentralTag, "didDiscoverPeripheral", 3, {"param is null."});
    return;
  }
  if (auto listener = mainListener())
    listener->onScanResult(peripheral, rssi, advertisementData);
}

void BLECentral::centralManagerDidConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) {
  beginBackgroundTask();
  if (!peripheral) {
    BLEDebugLog::e(kBLECentralTag, "didConnectPeripheral", 3, {"CBPeripheral is null."});
    return;
  }
  {
    std::lock_guard lock(connectedMutex_);
    if (std::find(mConnectedPeripherals_.begin(), mConnectedPeripherals_.end(), peripheral) ==
        mConnectedPeripherals_.end())
      mConnectedPeripherals_.push_back(peripheral);
  }
  auto state = static_cast<int64_t>(peripheral->state());
  if (auto listener = mainListener())
    listener->onConnectionStateChange(state, std::nullopt);
  std::lock_guard lock(callbacksMutex_);
  if (auto listener = peripheralListener(peripheral.get(), false))
    listener->onConnectionStateChange(state, std::nullopt);
}

void BLECentral::centralManagerDidFailToConnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  beginBackgroundTask();
  if (!peripheral) {
    BLEDebugLog::e(kBLECentralTag, "didFailToConnectPeripheral", 3, {"CBPeripheral is null."});
    return;
  }
  auto state = static_cast<int64_t>(peripheral->state());
  if (auto listener = mainListener())
    listener->onConnectionStateChange(state, error);
  std::lock_guard lock(callbacksMutex_);
  if (auto listener = peripheralListener(peripheral.get(), true))
    listener->onConnectionStateChange(state, error);
}

void BLECentral::centralManagerDidDisconnectPeripheral(
    const std::shared_ptr<platform::bluetooth::CentralManager>&,
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<platform::Error>& error) {
  beginBackgroundTask();
  if (!peripheral) {
    BLEDebugLog::e(kBLECentralTag, "didDisconnectPeripheral", 3, {"CBPeripheral is null."});
    return;
  }
  {
    std::lock_guard lock(connectedMutex_);
    std::erase(mConnectedPeripherals_, peripheral);
  }
  auto state = static_cast<int64_t>(peripheral->state());
  if (auto listener = mainListener())
    listener->onConnectionStateChange(state, error);
  std::lock_guard lock(callbacksMutex_);
  if (auto listener = peripheralListener(peripheral.get(), true))
    listener->onConnectionStateChange(state, error);
}

}  // namespace velmo
