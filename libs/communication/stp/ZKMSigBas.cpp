/*
 * Reads the battery level once or waits for it as a notification, over the shared GATT interface.
 * A request moves the state from idle to reading or waiting, stores the listener and starts the
 * GATT operation; the GATT callback analyzes the bytes and passes them to callOnGet or
 * callOnNotify, which returns the state to idle and calls the listener. Both kinds of request
 * share that one state, so one pending request blocks the other. The lock guards the state and
 * both listeners.
 */
#include "stp/ZKMSigBas.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* kZKMSigBasTag = "ZKMSigBas";

BluetoothUUID serviceZKMSigBas() {
  return BluetoothUUID::parse(BLEServiceUuids::BATTERY_SERVICE());
}
BluetoothUUID level() {
  return BluetoothUUID::parse(BLECharacteristicUuids::BATTERY_LEVEL());
}
}  // namespace

std::shared_ptr<ZKMSigBas> ZKMSigBas::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  return std::make_shared<ZKMSigBas>(std::move(gattInterface));
}

ZKMSigBas::ZKMSigBas(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

bool ZKMSigBas::getBatteryLevel(std::shared_ptr<ZKMBatteryLevelListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigBasTag, "getBatteryLevel", DebugLog::KIND_START);
  // A refused request leaves the stored listener alone, so the pending operation still reports to
  // its own caller.
  if (mProcessState_ != STATE_IDLE)
    return false;
  // State and listener are set before the read starts, because callOnGet drops a result that
  // arrives in any other state.
  mProcessState_ = STATE_READING;
  mGetListener_ = std::move(listener);
  // The callback holds only a weak reference, so a pending read doesn't keep the driver alive, and
  // a result that comes after its release is dropped.
  auto weak = weakSelf<ZKMSigBas>();
  bool started = mZkmBleGatt() && mZkmBleGatt()->readCharacteristic(
                                      serviceZKMSigBas(), level(),
                                      [weak](const std::optional<platform::Data>& value, bool ok) {
                                        if (auto self = weak.lock())
                                          self->callOnGet(BatteryLevelAnalyzer::analyze(value), ok);
                                      });
  // Without this rollback, a read that never started would leave the state at reading and every
  // later request would be refused.
  if (!started) {
    mGetListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigBasTag, "getBatteryLevel", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigBas::notifyBatteryLevel(std::shared_ptr<ZKMBatteryLevelListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigBasTag, "notifyBatteryLevel", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mProcessState_ = STATE_WAITING_NOTIFICATION;
  mNotifyListener_ = std::move(listener);
  auto weak = weakSelf<ZKMSigBas>();
  bool started =
      mZkmBleGatt() && mZkmBleGatt()->enableNotification(
                           serviceZKMSigBas(), level(), true, nullptr,
                           [weak](const std::optional<platform::Data>& value, bool ok) {
                             if (auto self = weak.lock())
                               self->callOnNotify(BatteryLevelAnalyzer::analyze(value), ok);
                           });
  if (!started) {
    mNotifyListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigBasTag, "notifyBatteryLevel", DebugLog::KIND_END, {"result = ", started});
  return started;
}

void ZKMSigBas::callOnGet(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel,
                          bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigBasTag, "callOnGet", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_READING)
    return;
  mProcessState_ = STATE_IDLE;
  // The slot is emptied before the call, so a listener is told of one result only. A value that
  // couldn't be analyzed into an object is reported as a failure, even when the GATT read
  // succeeded.
  if (auto listener = std::exchange(mGetListener_, nullptr))
    listener->onGet(batteryLevel, isSuccess && batteryLevel);
}

void ZKMSigBas::callOnNotify(const std::shared_ptr<BatteryLevelAnalyzer>& batteryLevel,
                             bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigBasTag, "callOnNotify", DebugLog::KIND_START_END);
  // The first notification sets the state to idle, so a further one is dropped here until
  // notifyBatteryLevel is called again.
  if (mProcessState_ != STATE_WAITING_NOTIFICATION)
    return;
  mProcessState_ = STATE_IDLE;
  // Unlike the read listener, this one stays in its slot after the call, until another notify
  // request replaces it or fails to start.
  if (auto listener = mNotifyListener_)
    listener->onGet(batteryLevel, isSuccess && batteryLevel);
}

uint64_t ZKMSigBas::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

std::shared_ptr<ZKMBatteryLevelListener> ZKMSigBas::mGetListener() {
  std::lock_guard lock(mLock);
  return mGetListener_;
}

std::shared_ptr<ZKMBatteryLevelListener> ZKMSigBas::mNotifyListener() {
  std::lock_guard lock(mLock);
  return mNotifyListener_;
}

}  // namespace velmo
