/*
 * Makes and finds the session of a peripheral and keeps the two levels of parameters.
 * createBLEDevice looks in a class-wide cache by identifier text and, on a miss, has
 * BLEDeviceSession::make build a session from the class parameters. The class lock guards these
 * parameters and joins look-up and insert into one step. A session has two more locks, one for its
 * state, name and RSSI and one for its own parameters. resetDeviceParameter copies the class
 * parameters before it takes the session's lock, so the two are not held together.
 */
#include "ble/BLEDevice.h"

#include "ble/BLEDeviceSession.h"

#include <algorithm>

#include "api/BLESettingKeys.h"
#include "ble/WeakReferenceCache.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/testing/Reset.h"
#include "tracking/BLEErrorInfo.h"
#include "util/BLEDebugLog.h"

namespace velmo {

namespace {

// Success is 0x200000000, not 0, and needs more than 32 bits: cut to 32 bits it would read as 0.
constexpr int64_t RESULT_SUCCESS_BLEDEVICE = 0x200000000;
constexpr int64_t RESULT_ABNORMAL_STATE = 0x200000003;

// The state shared by the sessions. sParameter is empty until first use and again after a reset;
// classParameter then makes it anew.
struct BLEDeviceClassData {
  std::mutex mutex;  // the class-wide lock
  std::optional<platform::Dictionary> sParameter;
  WeakReferenceCache<BLEDevice> sBLEDeviceCache{20};
};

// Made on first use and not destroyed, so a session that dies while the program exits can still
// reach the cache from its destructor. The reset hook empties the data but leaves the object in
// place.
BLEDeviceClassData& classDataBLEDevice() {
  static BLEDeviceClassData* data = [] {
    auto* d = new BLEDeviceClassData();
    platform::testing::registerReset("velmo::BLEDevice", [d] {
      {
        std::lock_guard lock(d->mutex);
        d->sParameter.reset();
      }
      // Done outside the class lock, because dropping the last reference to a session runs its
      // destructor.
      d->sBLEDeviceCache.clear();
    });
    return d;
  }();
  return *data;
}

// The class parameters, made from the defaults on first use. Class lock held.
platform::Dictionary& classParameter(BLEDeviceClassData& d) {
  if (!d.sParameter)
    d.sParameter = BLEDevice::getDefaultParameter();
  return *d.sParameter;
}

// The entries of `parameter` whose keys `target` already has, written into `target` (in place:
// the keys and their order stay as they are).
void mergeKnown(platform::Dictionary& target,
                const std::optional<platform::Dictionary>& parameter) {
  if (!parameter)
    return;
  for (const auto& [key, value] : *parameter) {
    // An unknown key has no slot, so its entry is dropped without an error and setDeviceParameter
    // still reports success.
    if (platform::Value* slot = target.findForUpdate(key))
      *slot = value;
  }
}

// The entries of `source` whose keys are in `keys`, in the order of `source`.
template <class Keys>
platform::Dictionary selectKeys(const platform::Dictionary& source, const Keys& keys) {
  platform::Dictionary out;
  // Walking the source and not the key list means that a key listed twice gives one entry and an
  // unknown key gives none.
  for (const auto& [key, value] : source) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      out.add(key, platform::Value(value));
  }
  return out;
}

// The keys of getDefaultParameter(), made once (the defaults never change).
const std::vector<std::string>& defaultParameterKeysBLEDevice() {
  static const std::vector<std::string> keys = BLEDevice::getDefaultParameter().keys();
  return keys;
}

}  // namespace

std::shared_ptr<BLEDevice> BLEDevice::createBLEDevice(
    const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
    const std::optional<std::string>& localName,
    int64_t rssi) {
  if (!peripheral) {
    BLEDebugLog::w("BLEDevice", "createBLEDevice", 3, {"CBPeripheral is null."});
    return nullptr;
  }
  auto& d = classDataBLEDevice();
  // Sessions pushed out of the cache's strong part are released after the class lock.
  std::vector<std::shared_ptr<BLEDevice>> released;
  // One lock covers look-up, construction and insert; otherwise two threads with the same
  // peripheral could make a session each.
  std::lock_guard lock(d.mutex);
  std::string key = peripheral->identifier().uuidString();
  if (auto device = d.sBLEDeviceCache.get(key, &released))
    return device;
  std::shared_ptr<BLEDevice> device =
      BLEDeviceSession::make(peripheral, localName, rssi, classParameter(d));
  d.sBLEDeviceCache.put(key, device, &released);
  return device;
}

platform::Dictionary BLEDevice::getDefaultParameter() {
  platform::Dictionary p;
  // This 6 is in seconds, unlike the margin below it in milliseconds: timeoutCallConnectApi
  // multiplies it by 1000.
  p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO(), int64_t{6});
  p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO_MARGIN(), int64_t{1000});
  p.set(BLESettingKeys::UNSTABLE_CONNECTION_TIMEOUT(), int64_t{1000});
  p.set(BLESettingKeys::FIRST_CONNECTION_WAIT_TIMEOUT(), int64_t{500});
  p.set(BLESettingKeys::DISCOVER_SERVICE_TIMEOUT(), int64_t{15000});
  p.set(BLESettingKeys::AFTER_DISCOVER_SERVICES_TIMEOUT(), int64_t{500});
  p.set(BLESettingKeys::GUARD_TIMEOUT(), int64_t{1000});
  p.set(BLESettingKeys::AFTER_DISCONNECT_TIMEOUT(), int64_t{1000});
  p.set(BLESettingKeys::GATT_COMMUNICATION_TIMEOUT(), int64_t{30000});
  p.set(BLESettingKeys::UNSTABLE_CONNECTION_RETRY_COUNT(), int64_t{3});
  p.set(BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST(), platform::Array{});
  p.set(BLESettingKeys::CONFIGURATION_WAIT_MILLIS(), int64_t{0});
  BLEDebugLog::d("BLEDevice", "getDefaultParameter", 2, {p});
  return p;
}

void BLEDevice::setParameter(const std::optional<platform::Dictionary>& parameter) {
  auto& d = classDataBLEDevice();
  {
    std::lock_guard lock(d.mutex);
    mergeKnown(classParameter(d), parameter);
  }
  if (parameter) {
    // Read from the caller's dictionary, because the key is not among the defaults and mergeKnown
    // does not keep it.
    if (const auto* tracking = parameter->find(BLESettingKeys::ENABLE_TRACKING()))
      BLEErrorInfo::setEnableTracking(tracking->boolValue());
  }
}

platform::Dictionary BLEDevice::getParameter(const std::optional<std::vector<std::string>>& keys) {
  auto& d = classDataBLEDevice();
  std::lock_guard lock(d.mutex);
  const auto& all = classParameter(d);
  return keys ? selectKeys(all, *keys) : all;
}

BLEDevice::BLEDevice(std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
                     const std::optional<std::string>& localName,
                     int64_t rssi,
                     platform::Dictionary parameter)
    : peripheral_(std::move(peripheral)),
      mTag_("BLEDevice(" + (peripheral_ ? peripheral_->identifier().uuidString() : "null") + ")") {
  mParameter_ = std::move(parameter);
  if (rssi != 0)
    mRssi_ = rssi;
  // An empty local name still wins over the peripheral's name; only a missing one falls back to
  // it.
  mLocalName_ = localName ? *localName : (peripheral_ ? peripheral_->name().value_or("") : "");
  BLEDebugLog::d(mTag_, "init", 3, {"localName = ", mLocalName_, ", rssi = ", rssi});
}

BLEDevice::~BLEDevice() {
  // Only a stale entry is dropped: a newer session of the same peripheral stays found.
  if (peripheral_)
    classDataBLEDevice().sBLEDeviceCache.delIfExpired(peripheral_->identifier().uuidString());
}

std::shared_ptr<BLEErrorInfo> BLEDevice::setDeviceParameter(
    const std::optional<platform::Dictionary>& parameter) {
  // The session's override sends the call through its state machine first; this tests the coarse
  // state once more.
  int64_t state = mStateID();
  if (state != STATE_DISCONNECTED && state != STATE_CONNECTED)
    return std::make_shared<BLEErrorInfo>(RESULT_ABNORMAL_STATE);
  std::lock_guard lock(mParameterMutex_);
  mergeKnown(mParameter_, parameter);
  return std::make_shared<BLEErrorInfo>(RESULT_SUCCESS_BLEDEVICE);
}

platform::Dictionary BLEDevice::getDeviceParameter(
    const std::optional<std::vector<std::string>>& keys) {
  if (!keys)
    return {};
  std::lock_guard lock(mParameterMutex_);
  return selectKeys(mParameter_, *keys);
}

platform::Dictionary BLEDevice::getDeviceParameterOfDefaultKeys() const {
  const auto& keys = defaultParameterKeysBLEDevice();
  std::lock_guard lock(mParameterMutex_);
  return selectKeys(mParameter_, keys);
}

platform::Value BLEDevice::getParameterValue(const std::string& key) const {
  std::lock_guard lock(mParameterMutex_);
  return mParameter_.get(key);
}

void BLEDevice::resetDeviceParameter() {
  platform::Dictionary fresh = getParameter(std::nullopt);
  std::lock_guard lock(mParameterMutex_);
  mParameter_ = std::move(fresh);
}

std::string BLEDevice::getUUID() const {
  return peripheral_ ? peripheral_->identifier().uuidString() : std::string();
}

std::string BLEDevice::mLocalName() const {
  std::lock_guard lock(stateMutex_);
  return mLocalName_;
}
int64_t BLEDevice::mRssi() const {
  std::lock_guard lock(stateMutex_);
  return mRssi_;
}
int64_t BLEDevice::mStateID() const {
  std::lock_guard lock(stateMutex_);
  return mStateID_;
}
bool BLEDevice::mFirstStartFlg() const {
  std::lock_guard lock(stateMutex_);
  return mFirstStartFlg_;
}
void BLEDevice::setStateID(int64_t state) {
  std::lock_guard lock(stateMutex_);
  mStateID_ = state;
  // The entry into DISCONNECTED at machine start ends the first-start phase. notifyState reads the
  // flag before this call, so that entry gets no disconnect time.
  if (state == STATE_DISCONNECTED)
    mFirstStartFlg_ = false;
}

}  // namespace velmo
