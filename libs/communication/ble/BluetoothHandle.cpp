#include "ble/BluetoothHandle.h"

#include <algorithm>

#include "api/ErrorInfo.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEService.h"
#include "ble/BLEServiceUuids.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/DispatchQueue.h"
#include "statemachine/Semaphore.h"
#include "tracking/BLEErrorInfo.h"

namespace velmo {

namespace {
constexpr size_t MAX_PACKET = 28;

bool sameUuidBluetoothHandle(const std::shared_ptr<BLECharacteristic>& c, const std::string& uuid) {
  if (!c)
    return false;
  auto a = platform::bluetooth::BluetoothUUID::fromString(c->getUuid());
  auto b = platform::bluetooth::BluetoothUUID::fromString(uuid);
  return a && b && *a == *b;
}
}  // namespace

std::shared_ptr<BluetoothHandle> BluetoothHandle::create(
    const std::shared_ptr<BLEDeviceSession>& session) {
  if (!session)
    return nullptr;
  auto handle = std::make_shared<BluetoothHandle>(session);
  session->setOnGattCommunicationCallback(handle);
  return handle;
}

BluetoothHandle::BluetoothHandle(const std::shared_ptr<BLEDeviceSession>& session)
    : bleDriver(session),
      semUpdateNotification(Semaphore::create(0)),
      semReadValue(Semaphore::create(0)),
      semWriteValue(Semaphore::create(0)) {}

BluetoothHandle::~BluetoothHandle() = default;

bool BluetoothHandle::failed(const std::shared_ptr<ErrorInfo>& errorInfo) {
  return errorInfo && !errorInfo->isSuccess();
}

uint32_t BluetoothHandle::setNotifyValueToReadCharacteristic(bool enable,
                                                             platform::DispatchTime deadline) {
  return setNotify(BLECharacteristicUuids::PASORI_READ(), enable, deadline);
}

uint32_t BluetoothHandle::setNotifyValueToNotifyCharacteristic(bool enable,
                                                               platform::DispatchTime deadline) {
  return setNotify(BLECharacteristicUuids::PASORI_NOTIFY(), enable, deadline);
}

uint32_t BluetoothHandle::setNotify(const std::string& characteristic,
                                    bool enable,
                                    platform::DispatchTime deadline) {
  auto session = bleDriver.lock();
  if (!session)
    return 3;
  auto c = session->searchBLECharacteristic(
      platform::bluetooth::BluetoothUUID::fromString(BLEServiceUuids::PASORI()),
      platform::bluetooth::BluetoothUUID::fromString(characteristic));
  auto started = session->setNotificationValue(c, enable);
  if (!started || !started->isSuccess())
    return 3;
  if (semUpdateNotification->waitTimeout(deadline) != Semaphore::kWaitSuccess)
    return 13;
  std::lock_guard lock(lock_);
  if (updateStateError || updateStateFailed_) {
    updateStateError.reset();
    updateStateFailed_ = false;
    return 9;
  }
  return 0;
}

uint32_t BluetoothHandle::write(const std::optional<platform::Data>& data,
                                platform::DispatchTime deadline) {
  if (!data || data->size() >= MAX_PACKET)
    return 6;
  auto session = bleDriver.lock();
  if (!session)
    return 3;
  auto started = session->writeCharacteristicWithServiceUuid(
      platform::bluetooth::BluetoothUUID::parse(BLEServiceUuids::PASORI()),
      platform::bluetooth::BluetoothUUID::parse(BLECharacteristicUuids::PASORI_WRITE()), data, 0);
  if (!started || !started->isSuccess())
    return 3;
  const bool answered = semWriteValue->waitTimeout(deadline) == Semaphore::kWaitSuccess;
  std::lock_guard lock(lock_);
  if (!answered) {
    // An answer that came just at the deadline is this write's; otherwise the answer still owed
    // to this write must not be taken for the next one's.
    const platform::DispatchTime past = platform::DispatchTime::now() + platform::Duration(-1);
    if (semWriteValue->waitTimeout(past) != Semaphore::kWaitSuccess) {
      ++abandonedWrites_;
      return 13;
    }
  }
  if (writeError || writeFailed_) {
    writeError.reset();
    writeFailed_ = false;
    return 9;
  }
  return 0;
}

uint32_t BluetoothHandle::read(platform::Data* out,
                               size_t length,
                               platform::DispatchTime deadline) {
  if (out == nullptr)
    return 6;
  if (semReadValue->waitTimeout(deadline) != Semaphore::kWaitSuccess)
    return 13;
  std::lock_guard lock(lock_);
  if (readError || readFailed_) {
    readError.reset();
    readFailed_ = false;
    return 9;
  }
  if (receiveBuffer.empty())
    return 9;
  platform::Data& first = receiveBuffer.front();
  if (first.size() >= MAX_PACKET) {
    // Refused once and dropped, so the packets behind it can still be read.
    receiveBuffer.pop_front();
    return 15;
  }
  if (first.size() <= length) {
    *out = std::move(first);
    receiveBuffer.pop_front();
    return 0;
  }
  const uint8_t* bytes = first.bytes();
  *out = platform::Data(bytes, length);
  platform::Data rest(bytes + length, first.size() - length);
  first = std::move(rest);
  semReadValue->signal();
  return 0;
}

void BluetoothHandle::registerNotifyCallback(NotifyCallback callback, void* content) {
  std::lock_guard lock(lock_);
  notifyCallback = callback;
  notifyCallbackContent = content;
}

void BluetoothHandle::clearReceiveBuffer() {
  std::lock_guard lock(lock_);
  receiveBuffer.clear();
  // An error waiting on the receive side goes with its signal.
  readError.reset();
  readFailed_ = false;
  semReadValue->reset();
}

bool BluetoothHandle::isConnected() const {
  auto session = bleDriver.lock();
  return session && session->getDeviceState() == BLEDevice::STATE_CONNECTED;
}

void BluetoothHandle::callNotifyCallback(const platform::Data& data) {
  NotifyCallback callback;
  void* content;
  {
    std::lock_guard lock(lock_);
    callback = notifyCallback;
    content = notifyCallbackContent;
  }
  if (data.size() < MAX_PACKET && callback != nullptr)
    callback(data, content);
}

void BluetoothHandle::onNotificationSet(const std::shared_ptr<BLECharacteristic>&,
                                        const std::shared_ptr<ErrorInfo>& errorInfo) {
  if (failed(errorInfo)) {
    std::lock_guard lock(lock_);
    updateStateError = errorInfo->error();
    updateStateFailed_ = true;
  }
  semUpdateNotification->signal();
}

void BluetoothHandle::onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& c,
                                              const platform::Value& readValue,
                                              const std::shared_ptr<ErrorInfo>& errorInfo) {
  static const platform::Data none;
  const platform::Data& readData = readValue.asData() ? *readValue.asData() : none;
  if (failed(errorInfo)) {
    // The error ends the pending read instead of waiting for the next notification change.
    {
      std::lock_guard lock(lock_);
      readError = errorInfo->error();
      readFailed_ = true;
    }
    semReadValue->signal();
    return;
  }
  if (sameUuidBluetoothHandle(c, BLECharacteristicUuids::PASORI_READ())) {
    {
      std::lock_guard lock(lock_);
      receiveBuffer.push_back(readData);
    }
    semReadValue->signal();
  } else if (sameUuidBluetoothHandle(c, BLECharacteristicUuids::PASORI_NOTIFY())) {
    if (readData.size() > 0 && readData[0] == 0)
      return;
    std::weak_ptr<BluetoothHandle> weak = weak_from_this();
    platform::DispatchQueue::global()->async([weak, readData] {
      if (auto self = weak.lock())
        self->callNotifyCallback(readData);
    });
  }
}

void BluetoothHandle::onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>&,
                                            const std::shared_ptr<ErrorInfo>& errorInfo) {
  // The session answers its writes one at a time, in order: the oldest write still owed an
  // answer is the one whose caller gave up first, and the answer is dropped with it.
  std::lock_guard lock(lock_);
  if (abandonedWrites_ > 0) {
    --abandonedWrites_;
    return;
  }
  if (failed(errorInfo)) {
    writeError = errorInfo->error();
    writeFailed_ = true;
  }
  // Signalled under the lock, so a write that gives up at this moment sees the answer.
  semWriteValue->signal();
}

}  // namespace velmo
