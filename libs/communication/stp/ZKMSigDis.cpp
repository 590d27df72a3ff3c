/*
 * Reads the System ID over GATT, one read at a time. getSystemId stores the listener, marks the
 * driver busy and sends the read; the reply goes to callOnGet, which frees the driver and answers
 * the listener. Both steps share the state and the listener under mLock.
 */
#include "stp/ZKMSigDis.h"

#include <utility>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

namespace {
using platform::bluetooth::BluetoothUUID;
constexpr const char* kZKMSigDisTag = "ZKMSigDis";
}  // namespace

std::shared_ptr<ZKMSigDis> ZKMSigDis::create(std::shared_ptr<ZKMBleGattInterface> gattInterface) {
  return std::make_shared<ZKMSigDis>(std::move(gattInterface));
}

ZKMSigDis::ZKMSigDis(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : ZKMSigBase(std::move(gattInterface)) {}

bool ZKMSigDis::getSystemId(std::shared_ptr<ZKMSystemIdGetListener> listener) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigDisTag, "getSystemId", DebugLog::KIND_START);
  if (mProcessState_ != STATE_IDLE)
    return false;
  mProcessState_ = STATE_GETTING_SYSTEM_ID;
  mGetListener_ = std::move(listener);
  // The callback holds a weak pointer, so a pending read does not keep the driver alive and a
  // reply after its destruction is dropped.
  auto weak = weakSelf<ZKMSigDis>();
  bool started = mZkmBleGatt() && mZkmBleGatt()->readCharacteristic(
                                      BluetoothUUID::parse(BLEServiceUuids::DEVICE_INFORMATION()),
                                      BluetoothUUID::parse(BLECharacteristicUuids::SYSTEM_ID()),
                                      [weak](const std::optional<platform::Data>& value, bool ok) {
                                        if (auto self = weak.lock())
                                          self->callOnGet(SystemIdAnalyzer::analyze(value), ok);
                                      });
  // A read that was not sent must not leave the driver busy, or later calls would be refused.
  if (!started) {
    mGetListener_.reset();
    mProcessState_ = STATE_IDLE;
  }
  ZKMDebugLog::v(kZKMSigDisTag, "getSystemId", DebugLog::KIND_END, {"result = ", started});
  return started;
}

void ZKMSigDis::callOnGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess) {
  std::lock_guard lock(mLock);
  ZKMDebugLog::v(kZKMSigDisTag, "callOnGet", DebugLog::KIND_START_END);
  // A reply that no read is waiting for, such as a second one, is ignored.
  if (mProcessState_ != STATE_GETTING_SYSTEM_ID)
    return;
  mProcessState_ = STATE_IDLE;
  // The driver is idle and the member empty before the listener runs, so onGet can start the next
  // read.
  auto listener = std::exchange(mGetListener_, nullptr);
  if (!listener)
    return;
  if (systemId)
    listener->onGet(systemId, isSuccess);
  else
    listener->onGet(std::make_shared<SystemIdAnalyzer>(), false);
}

uint64_t ZKMSigDis::mProcessState() {
  std::lock_guard lock(mLock);
  return mProcessState_;
}

}  // namespace velmo
