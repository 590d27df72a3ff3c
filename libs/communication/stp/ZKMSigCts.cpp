/*
 * Writes, reads and subscribes to the Current Time characteristic, with one state variable that
 * lets a single request run at a time. Each request stores its listener, sends the GATT call and
 * returns to idle in the matching callOn method. The subscription differs: only switching it on
 * counts as an operation, and its listener stays behind afterwards. Time values can therefore keep
 * arriving while the driver is idle or busy with a set or a get.
 */
#include "stp/ZKMSigCts.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* kZKMSigCtsTag = "ZKMSigCts";

BluetoothUUID serviceZKMSigCts() {
  return BluetoothUUID::parse(BLEServiceUuids::CURRENT_TIME());
}
// The parameter of the same name hides this function inside callOnGet and callOnNotifyChange.
BluetoothUUID currentTime() {
  return BluetoothUUID::parse(BLECharacteristicUuids::CURRENT_TIME());
}
}  // namespace

std::shared_ptr<ZKMSigCts> ZKMSigCts::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  auto driver = std::make_shared<ZKMSigCts>(std::move(gattInterface));
  // Switches the subscription off, as far as there is an interface to do it with. The outcome is
  // not checked, and the driver is returned either way.
  if (driver->mZkmBleGatt())
    driver->mZkmBleGatt()->enableNotification(serviceZKMSigCts(), currentTime(), false, nullptr,
                                              nullptr);
  return driver;
}

ZKMSigCts::ZKMSigCts(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

bool ZKMSigCts::setTime(platform::Date date, std::shared_ptr<ZKMCurrentTimeSetListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "setTime", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  // State and listener are set before the write, because callOnSet ignores a result that finds any
  // other state.
  mProcessState_ = STATE_SETTING;
  mSetListener_ = std::move(listener);
  auto weak = weakSelf<ZKMSigCts>();
  // Without a GATT interface this is false and takes the same path as a write that could not be
  // sent.
  bool started = mZkmBleGatt() &&
                 mZkmBleGatt()->writeCharacteristic(
                     serviceZKMSigCts(), currentTime(), CurrentTimeAnalyzer::getTimeData(date),
                     [weak](const std::optional<platform::Data>&, bool ok) {
                       if (auto self = weak.lock())
                         self->callOnSet(ok);
                     });
  // Returns the driver to idle without calling onSet; the caller has only the return value to go
  // by.
  if (!started) {
    mSetListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigCtsTag, "setTime", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigCts::getTime(std::shared_ptr<ZKMCurrentTimeGetListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "getTime", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mProcessState_ = STATE_GETTING;
  mGetListener_ = std::move(listener);
  auto weak = weakSelf<ZKMSigCts>();
  // A value that does not parse reaches callOnGet as a null record and is reported there as a
  // failure, even if the read itself succeeded.
  bool started = mZkmBleGatt() && mZkmBleGatt()->readCharacteristic(
                                      serviceZKMSigCts(), currentTime(),
                                      [weak](const std::optional<platform::Data>& value, bool ok) {
                                        if (auto self = weak.lock())
                                          self->callOnGet(CurrentTimeAnalyzer::analyze(value), ok);
                                      });
  if (!started) {
    mGetListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigCtsTag, "getTime", DebugLog::KIND_END, {"result = ", started});
  return started;
}

bool ZKMSigCts::notifyTime(std::shared_ptr<ZKMCurrentTimeNotifyListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "notifyTime", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mProcessState_ = STATE_ENABLING_NOTIFICATION;
  // Replaces the listener of an earlier subscription. If the request then fails to start, the
  // field is cleared below, so the earlier listener gets no more values either. A call refused as
  // busy returns before this and leaves it in place.
  mNotifyListener_ = std::move(listener);
  auto weak = weakSelf<ZKMSigCts>();
  // The first callback reports whether switching on worked and ends the operation; the second runs
  // for the values and leaves the state alone.
  bool started = mZkmBleGatt() && mZkmBleGatt()->enableNotification(
                                      serviceZKMSigCts(), currentTime(), true,
                                      [weak](const std::optional<platform::Data>&, bool ok) {
                                        if (auto self = weak.lock())
                                          self->callOnNotify(ok);
                                      },
                                      [weak](const std::optional<platform::Data>& value, bool ok) {
                                        auto self = weak.lock();
                                        if (!self)
                                          return;
                                        auto time = CurrentTimeAnalyzer::analyze(value);
                                        // A whole value whose clock is no date (a device whose
                                        // clock was never set) is still the device telling its
                                        // time: handed on as a notification without a record, so
                                        // that its time gets set.
                                        bool told = ok && (time || (value && value->size() == 10));
                                        // With ok true, ten bytes that do not parse give a null
                                        // time and told = true, while nine such bytes give told =
                                        // false. With ok false, told is false whatever came.
                                        self->callOnNotifyChange(time, told);
                                      });
  if (!started) {
    mNotifyListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigCtsTag, "notifyTime", DebugLog::KIND_END, {"result = ", started});
  return started;
}

void ZKMSigCts::callOnSet(bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "callOnSet", DebugLog::KIND_START_END, {"isSuccess = ", isSuccess});
  // Without this check a late or repeated result could end an operation of another kind that has
  // started since.
  if (mProcessState_ != STATE_SETTING)
    return;
  // Idle state and emptied field come first, so that onSet can start the next operation, even
  // another setTime, without its listener being lost.
  mProcessState_ = STATE_IDLE;
  if (auto listener = std::exchange(mSetListener_, nullptr))
    listener->onSet(isSuccess);
}

void ZKMSigCts::callOnGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "callOnGet", DebugLog::KIND_START_END);
  if (mProcessState_ != STATE_GETTING)
    return;
  mProcessState_ = STATE_IDLE;
  // Success is passed on only together with a record, so a listener that sees true can use
  // currentTime without a null check.
  if (auto listener = std::exchange(mGetListener_, nullptr))
    listener->onGet(currentTime, isSuccess && currentTime);
}

void ZKMSigCts::callOnNotify(bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "callOnNotify", DebugLog::KIND_START_END,
                 {"isSuccess = ", isSuccess});
  if (mProcessState_ != STATE_ENABLING_NOTIFICATION)
    return;
  mProcessState_ = STATE_IDLE;
  // Copied rather than taken out of the field, unlike in callOnSet and callOnGet, because
  // callOnNotifyChange needs the listener for each later value. The state is already idle, so
  // onEnable may call setTime directly.
  if (auto listener = mNotifyListener_)
    listener->onEnable(isSuccess);
}

void ZKMSigCts::callOnNotifyChange(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime,
                                   bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigCtsTag, "callOnNotifyChange", DebugLog::KIND_START_END);
  // There is no state check here, since values may come at any time, even before onEnable. A
  // listener must accept a null currentTime together with isSuccess = true.
  if (auto listener = mNotifyListener_)
    listener->onGet(currentTime, isSuccess);
}

uint64_t ZKMSigCts::mProcessState() {
  // Idle means that no request is outstanding; a subscription may still be delivering values.
  std::lock_guard lock(mLock);
  return mProcessState_;
}

std::shared_ptr<ZKMCurrentTimeNotifyListener> ZKMSigCts::mNotifyListener() {
  // A listener found here shows that a notifyTime request was sent, not that it succeeded:
  // callOnNotify keeps the listener in both cases.
  std::lock_guard lock(mLock);
  return mNotifyListener_;
}

}  // namespace velmo
