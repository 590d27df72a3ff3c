#include "ble/BLEManager.h"

#include <algorithm>
#include <cmath>

#include "api/BLESettingKeys.h"
#include "api/ErrorInfo.h"
#include "ble/BLECentral.h"
#include "ble/BLECommunicationLibrary.h"
#include "ble/BLEDevice.h"
#include "ble/BLEScanObject.h"
#include "ble/BLEUtil.h"
#include "platform/app/ApplicationState.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "statemachine/ChoicePseudoState.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "util/BLEDebugLog.h"
#include "util/QMVGCDHelper.h"

namespace velmo {

namespace {

constexpr const char* kBLEManagerTag = "BLEManager";

constexpr int64_t RESULT_SUCCESS_BLEMANAGER = 0x200000000;
constexpr int64_t RESULT_UNSUPPORTED = 0x200000001;
constexpr int64_t RESULT_BLUETOOTH_OFF_BLEMANAGER = 0x200000002;
constexpr int64_t RESULT_ILLEGAL_ARGUMENT = 0x200000004;

// Core Bluetooth states.
constexpr int64_t BT_UNSUPPORTED = 0;
constexpr int64_t BT_OFF = 1;
constexpr int64_t BT_ON = 2;
constexpr int64_t BT_UNAUTHORIZED = 3;

// Platform central states.
constexpr int64_t CB_RESETTING = 1;
constexpr int64_t CB_UNSUPPORTED = 2;
constexpr int64_t CB_UNAUTHORIZED = 3;
constexpr int64_t CB_POWERED_ON = 5;

struct BLEManagerClassData {
  std::mutex instanceMutex;
  std::shared_ptr<BLEManager> instance;
  std::mutex parameterMutex;
  std::optional<platform::Dictionary> parameter;
};

BLEManagerClassData& classDataBLEManager() {
  static BLEManagerClassData* data = [] {
    auto* d = new BLEManagerClassData();
    platform::testing::registerReset("velmo::BLEManager", [d] {
      std::shared_ptr<BLEManager> released;
      {
        std::lock_guard lock(d->instanceMutex);
        released.swap(d->instance);
      }
      std::lock_guard lock(d->parameterMutex);
      d->parameter.reset();
    });
    return d;
  }();
  return *data;
}

std::string describe(const std::vector<std::shared_ptr<BLEDevice>>& devices) {
  std::string text = "[";
  for (size_t i = 0; i < devices.size(); ++i)
    text += (i ? ", " : "") + devices[i]->getUUID();
  return text + "]";
}

}  // namespace

// Class level

std::shared_ptr<BLEManager> BLEManager::getInstance() {
  auto& d = classDataBLEManager();
  std::lock_guard lock(d.instanceMutex);
  if (!d.instance) {
    std::shared_ptr<BLEManager> manager(new BLEManager());
    manager->init();
    d.instance = manager;
  }
  return d.instance;
}

platform::Dictionary BLEManager::getDefaultParameter() {
  platform::Dictionary p;
  p.set(BLESettingKeys::PARALLEL_CONNECTION_LIMIT(), int64_t{1});
  p.set(BLESettingKeys::CONNECTION_LIMIT(), int64_t{10});
  p.set(BLESettingKeys::SCAN_REPORT_INTERVAL(), int64_t{60000});
  p.set(BLESettingKeys::RE_SCAN_TIMEOUT(), int64_t{2000});
  p.set(BLESettingKeys::RE_SCAN_TIMEOUT_BG(), int64_t{300000});
  p.set(BLESettingKeys::SHALLOW_BG_TIMEOUT_SEC(), int64_t{300});
  p.set(BLESettingKeys::OS_MESSAGE_FROM_BLUETOOTH(), false);
  return p;
}

void BLEManager::setParameter(const std::optional<platform::Dictionary>& parameter) {
  auto& d = classDataBLEManager();
  {
    std::lock_guard lock(d.parameterMutex);
    if (!d.parameter)
      d.parameter = getDefaultParameter();
    if (parameter)
      d.parameter->merge(*parameter);
  }
  BLEDevice::setParameter(parameter);
}

platform::Dictionary BLEManager::getParameter(const std::optional<std::vector<std::string>>& keys) {
  auto& d = classDataBLEManager();
  std::lock_guard lock(d.parameterMutex);
  if (!d.parameter)
    d.parameter = getDefaultParameter();
  if (!keys)
    return *d.parameter;
  platform::Dictionary out;
  for (const auto& k : *keys)
    if (const auto* v = d.parameter->find(k))
      out.set(k, *v);
  return out;
}

// Creation

BLEManager::BLEManager() = default;

BLEManager::~BLEManager() {
  for (const auto& token : appObservers_)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

void BLEManager::init() {
  mUserDefaults_ = platform::UserDefaults::standard();
  mUserDefaults_->registerDefaults(platform::Dictionary{{BOOT_COUNT_KEY, int64_t{0}}});
  bootCnt_ = mUserDefaults_->integerForKey(BOOT_COUNT_KEY) + 1;
  mUserDefaults_->setInteger(bootCnt_, BOOT_COUNT_KEY);

  {
    auto& d = classDataBLEManager();
    std::lock_guard lock(d.parameterMutex);
    d.parameter = getDefaultParameter();
  }

  mBleCentral_ = BLECentral::create(weak_from_this());

  bleVersion_ = BLECommunicationLibrary::VERSION();
  bootMs_ = platform::Clock::monotonicNow();
  mBluetoothState_ = mBleCentral_->getCBManagerState() == CB_POWERED_ON ? BT_ON : BT_OFF;

  std::weak_ptr<BLEManager> weakSelf = weak_from_this();
  auto& center = platform::NotificationCenter::defaultCenter();
  appObservers_.push_back(center.addObserver(
      platform::ApplicationState::didBecomeActiveNotification, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
          self->issueEventAsync("EVT_APP_DID_BECOME_FOREGROUND", platform::Array{});
      }));
  appObservers_.push_back(center.addObserver(
      platform::ApplicationState::didEnterBackgroundNotification, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
          self->issueEventAsync("EVT_APP_DID_ENTER_BACKGROUND", platform::Array{});
      }));
}

// Commands

void BLEManager::setScanFilterWithServiceUUIDs(const std::vector<std::string>& uuids) {
  auto converted = BLEUtil::changeCbuuids(uuids);
  std::lock_guard lock(filterMutex_);
  scanFilterUuidsTmp_ = std::move(converted);
}

std::shared_ptr<ErrorInfo> BLEManager::startScan(
    const std::optional<std::vector<std::string>>& uuids,
    const std::optional<std::vector<std::string>>& localNames,
    int64_t scanTimeOut,
    const std::shared_ptr<BLEOnScanListener>& listener) {
  if (!isBluetoothSupport()) {
    BLEDebugLog::e(kBLEManagerTag, "startScan", 3, {"bluetooth unsupported"});
    return std::make_shared<ErrorInfo>(RESULT_UNSUPPORTED);
  }
  if (scanTimeOut < 0 || !listener) {
    BLEDebugLog::e(kBLEManagerTag, "startScan", 3, {"illegal argument"});
    return std::make_shared<ErrorInfo>(RESULT_ILLEGAL_ARGUMENT);
  }
  platform::Array ids, names;
  for (const auto& s : uuids.value_or(std::vector<std::string>{}))
    ids.push_back(s);
  for (const auto& s : localNames.value_or(std::vector<std::string>{}))
    names.push_back(s);
  // Whole seconds; a time-out too long for milliseconds is taken as the longest there is.
  int64_t msec = scanTimeOut > INT64_MAX / 1000 ? INT64_MAX : scanTimeOut * 1000;
  int64_t result = issueEventSyncWithLog(
      "CMD_START_SCAN", platform::Array{platform::Value(ids), platform::Value(names), msec,
                                        platform::Value(listener)});
  if (result != StateMachine::ISSUE_RESULT_SUCCESS()) {
    BLEDebugLog::e(kBLEManagerTag, "startScan", 3, {"Bluetooth is off."});
    return std::make_shared<ErrorInfo>(RESULT_BLUETOOTH_OFF_BLEMANAGER);
  }
  return std::make_shared<ErrorInfo>(RESULT_SUCCESS_BLEMANAGER);
}

void BLEManager::stopScan(const std::shared_ptr<BLEOnScanListener>& listener) {
  issueEventAsyncWithLog("CMD_STOP_SCAN", platform::Array{platform::Value::objectOrNull(listener)});
}

std::shared_ptr<BLEDevice> BLEManager::retrieve(const std::string& identifier) {
  auto uuid = platform::UUID::fromString(identifier);
  if (!uuid) {
    BLEDebugLog::e(kBLEManagerTag, "retrieve", 3, {"initWithUUIDString is nil:", identifier});
    return nullptr;
  }
  auto peripherals = mBleCentral_->getRetrieve({*uuid});
  if (peripherals.empty())
    return nullptr;
  return BLEDevice::createBLEDevice(peripherals.front(), peripherals.front()->name(), 0);
}

void BLEManager::setOnBluetoothStateChangeCallback(
    const std::shared_ptr<BLEOnBluetoothStateChangeCallback>& callback) {
  issueEventAsync("CMD_SET_BLUETOOTH_STATE_CALLBACK",
                  platform::Array{platform::Value::objectOrNull(callback)});
}

int64_t BLEManager::getBluetoothState() {
  int64_t platformState = mBleCentral_->getCBManagerState();
  if (platformState == CB_UNAUTHORIZED) {
    BLEDebugLog::i(kBLEManagerTag, "getBluetoothState", 3, {"BLE Unauthorized"});
    return BT_UNAUTHORIZED;
  }
  if (platformState == CB_UNSUPPORTED) {
    BLEDebugLog::i(kBLEManagerTag, "getBluetoothState", 3, {"BLE Unsupported"});
    return BT_UNSUPPORTED;
  }
  int64_t expected = 0;
  mBluetoothState_.compare_exchange_strong(expected,
                                           platformState == CB_POWERED_ON ? BT_ON : BT_OFF);
  return mBluetoothState_.load();
}

bool BLEManager::isBluetoothSupport() {
  return mBleCentral_->getCBManagerState() != CB_UNSUPPORTED;
}

uint64_t BLEManager::getBootMs() const {
  auto elapsed = platform::Clock::monotonicNow() - bootMs_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int64_t BLEManager::getPeripheralCnt() const {
  return mBleCentral_->getConnectedPeripheralsCnt();
}

void BLEManager::addConnectionDevice(const std::shared_ptr<BLEDevice>& device,
                                     int64_t priority,
                                     const std::shared_ptr<BLEConnectionTurnCallback>& callback) {
  issueEventAsyncWithLog("CMD_ADD_DEVICE",
                         platform::Array{platform::Value::objectOrNull(device), priority,
                                         platform::Value::objectOrNull(callback)});
}

void BLEManager::removeConnectionDevice(const std::shared_ptr<BLEDevice>& device) {
  issueEventAsyncWithLog("CMD_REMOVE_DEVICE",
                         platform::Array{platform::Value::objectOrNull(device)});
}

void BLEManager::transitToConnected(const std::shared_ptr<BLEDevice>& device) {
  issueEventAsyncWithLog("CMD_TRANSIT_DEVICE",
                         platform::Array{platform::Value::objectOrNull(device)});
}

// Central listener

void BLEManager::onBluetoothStateChange(int64_t state) {
  if (state == CB_RESETTING) {
    BLEDebugLog::i(kBLEManagerTag, "onBluetoothStateChange", 3, {"CBManagerStateResetting"});
    return;
  }
  issueEventAsync(state == CB_POWERED_ON ? "EVT_BLUETOOTH_ON" : "EVT_BLUETOOTH_OFF",
                  platform::Array{});
}

void BLEManager::onScanResult(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                              int64_t rssi,
                              const platform::Dictionary& scanRecord) {
  if (!peripheral) {
    BLEDebugLog::w(kBLEManagerTag, "onScanResult", 3, {"scan device is nil"});
    return;
  }
  issueEventAsync(
      "EVT_FIND_DEVICE",
      platform::Array{platform::Value(peripheral), rssi,
                      scanRecord.empty() ? platform::Value::null() : platform::Value(scanRecord)});
}

void BLEManager::onConnectionStateChange(int64_t state, const std::optional<platform::Error>&) {
  switch (state) {
    case 0:
      issueEventAsync("EVT_DEVICE_DISCONNECTED", platform::Array{});
      break;
    case 1:
      issueEventAsync("EVT_DEVICE_CONNECTING", platform::Array{});
      break;
    case 2:
      issueEventAsync("EVT_DEVICE_CONNECTED", platform::Array{});
      break;
    default:
      break;
  }
}

// Event issuing

int64_t BLEManager::issueEventSync(const std::string& event, const platform::Value& arg) {
  return getStateMachine()->issueEventSync(event, arg);
}

void BLEManager::issueEventAsync(const std::string& event, const platform::Value& arg) {
  getStateMachine()->issueEventAsync(event, arg);
}

int64_t BLEManager::issueEventSyncWithLog(const std::string& event, const platform::Value& arg) {
  auto machine = getStateMachine();
  int64_t result = machine->issueEventSync(event, arg);
  if (eventCallback_)
    eventCallback_(event, result);
  return result;
}

void BLEManager::issueEventAsyncWithLog(const std::string& event, const platform::Value& arg) {
  getStateMachine()->issueEventAsync(event, arg, eventCallback_);
}

void BLEManager::postBLEHandler(std::function<void()> block) {
  if (mBleManagerSerialQueue_)
    mBleManagerSerialQueue_->async(std::move(block));
}

std::shared_ptr<StateMachine> BLEManager::getStateMachine() {
  std::lock_guard lock(machineMutex_);
  if (!mStateMachine_) {
    initBLEManagerSerialQueue();
    initStateMachine();
  }
  return mStateMachine_;
}

void BLEManager::initBLEManagerSerialQueue() {
  mBleManagerSerialQueue_ = QMVGCDHelper::serialQueueWithLabel(std::string("BLEManagerHandler"));
}

// Helpers of the actions (machine's queue)

bool BLEManager::isConnectedListMax() const {
  auto key = BLESettingKeys::CONNECTION_LIMIT();
  platform::Value limit = getParameter(std::vector<std::string>{key})[key];
  // Compared as unsigned numbers: 0 gives no turn at all, a negative limit never stops one.
  uint64_t max = limit.isPresent() ? static_cast<uint64_t>(limit.longLongValue()) : 0;
  std::lock_guard lock(listsMutex_);
  return static_cast<uint64_t>(mConnectedList_.size()) >= max;
}

bool BLEManager::hasAdded(const std::shared_ptr<BLEDevice>& device) const {
  std::lock_guard lock(listsMutex_);
  return mConnectionWaitQueue_.contains(platform::Value(device)) ||
         std::find(mConnectingDevices_.begin(), mConnectingDevices_.end(), device) !=
             mConnectingDevices_.end() ||
         std::find(mConnectedList_.begin(), mConnectedList_.end(), device) != mConnectedList_.end();
}

bool BLEManager::isConnecting(const std::shared_ptr<BLEDevice>& device) const {
  std::lock_guard lock(listsMutex_);
  return std::find(mConnectingDevices_.begin(), mConnectingDevices_.end(), device) !=
         mConnectingDevices_.end();
}

bool BLEManager::hasConnectingDevice() const {
  std::lock_guard lock(listsMutex_);
  return !mConnectingDevices_.empty();
}

void BLEManager::logLists(const char* method) const {
  std::lock_guard lock(listsMutex_);
  BLEDebugLog::d(
      kBLEManagerTag, method, 3,
      {"connected:", describe(mConnectedList_), ", connecting:", describe(mConnectingDevices_),
       ", wait:", mConnectionWaitQueue_.isEmpty() ? "[]" : "[...]"});
}

int64_t BLEManager::reScanTimeoutMsec() const {
  auto p = getParameter(std::nullopt);
  int64_t timeout = p[BLESettingKeys::RE_SCAN_TIMEOUT()].longLongValue();
  if (enterBgDate_) {
    double elapsed = platform::Clock::now().timeIntervalSince(*enterBgDate_);
    int64_t seconds = static_cast<int64_t>(std::trunc(elapsed));
    if (seconds < 0) {
      BLEDebugLog::w(kBLEManagerTag, "timeoutReScan", 3, {"elapsedBGTime = ", seconds});
      timeout = p[BLESettingKeys::RE_SCAN_TIMEOUT_BG()].longLongValue();
    } else if (seconds > p[BLESettingKeys::SHALLOW_BG_TIMEOUT_SEC()].longLongValue()) {
      timeout = p[BLESettingKeys::RE_SCAN_TIMEOUT_BG()].longLongValue();
    }
    BLEDebugLog::d(kBLEManagerTag, "timeoutReScan", 3,
                   {"elapsedBGTime = ", seconds, ", timeout = ", timeout});
  }
  return timeout < 0 ? -1 : timeout;
}

int64_t BLEManager::scanReportIntervalMsec() const {
  auto key = BLESettingKeys::SCAN_REPORT_INTERVAL();
  int64_t interval = getParameter(std::vector<std::string>{key})[key].longLongValue();
  return interval <= 1000 ? 1000 : interval;
}

void BLEManager::notifyState(int64_t state) {
  std::shared_ptr<BLEOnBluetoothStateChangeCallback> listener;
  {
    std::lock_guard lock(listenerMutex_);
    listener = mOnBluetoothStateChangeCallback_.lock();
  }
  postBLEHandler([listener, state] {
    if (!listener) {
      BLEDebugLog::w(kBLEManagerTag, "notifyState", 3, {"callback is null"});
      return;
    }
    listener->onBluetoothStateChange(state);
  });
}

std::vector<std::shared_ptr<BLEDevice>> BLEManager::connectedList() const {
  std::lock_guard lock(listsMutex_);
  return mConnectedList_;
}

std::vector<std::shared_ptr<BLEDevice>> BLEManager::connectingDevices() const {
  std::lock_guard lock(listsMutex_);
  return mConnectingDevices_;
}

}  // namespace velmo
