#include "ble/Bluetooth.h"

#include <chrono>

#include "ble/BluetoothHandle.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/testing/Reset.h"

namespace velmo {

namespace {
platform::DispatchTime deadlineIn(uint32_t ms) {
  return platform::DispatchTime::now() + std::chrono::milliseconds(ms);
}
}  // namespace

Bluetooth& Bluetooth::getInstance() {
  static Bluetooth* instance = [] {
    auto* b = new Bluetooth();
    platform::testing::registerReset("velmo.Bluetooth", [b] { b->clear(); });
    return b;
  }();
  return *instance;
}

void Bluetooth::clear() {
  std::lock_guard lock(lock_);
  handleList.clear();
  connectingHandle.reset();
  errcode_ = 0;
  initTimeout_ = 10000;
  readChTimeout_ = 35000;
  notifyChTimeout_ = 10000;
  rssiMin_ = 0;
}

uint32_t Bluetooth::result(uint32_t code) {
  std::lock_guard lock(lock_);
  errcode_ = code;
  return code;
}

std::shared_ptr<BluetoothHandle> Bluetooth::find(BluetoothHandle* handle) {
  std::lock_guard lock(lock_);
  auto it = handleList.find(handle);
  return it == handleList.end() ? nullptr : it->second;
}

BluetoothHandle* Bluetooth::open(const std::shared_ptr<BLEDeviceSession>& session) {
  uint32_t readTimeout, notifyTimeout;
  {
    std::lock_guard lock(lock_);
    if (handleList.size() >= MAX_HANDLES) {
      errcode_ = 11;
      return nullptr;
    }
    errcode_ = 0;
    readTimeout = readChTimeout_;
    notifyTimeout = notifyChTimeout_;
  }
  auto handle = BluetoothHandle::create(session);
  if (!handle) {
    result(10);
    return nullptr;
  }
  {
    std::lock_guard lock(lock_);
    connectingHandle = handle;
  }
  auto fail = [this](uint32_t code) {
    std::lock_guard lock(lock_);
    connectingHandle.reset();
    errcode_ = code == 13 ? 13 : 9;
    return nullptr;
  };
  if (uint32_t r = handle->setNotifyValueToReadCharacteristic(true, deadlineIn(readTimeout)))
    return fail(r);
  if (uint32_t r = handle->setNotifyValueToNotifyCharacteristic(true, deadlineIn(notifyTimeout)))
    return fail(r);
  std::lock_guard lock(lock_);
  connectingHandle.reset();
  if (handleList.size() >= MAX_HANDLES) {
    errcode_ = 11;
    return nullptr;
  }
  handleList[handle.get()] = handle;
  errcode_ = 0;
  return handle.get();
}

uint32_t Bluetooth::close(BluetoothHandle* handle) {
  std::lock_guard lock(lock_);
  return result(handleList.erase(handle) ? 0 : 9);
}

uint32_t Bluetooth::reset(BluetoothHandle* handle) {
  auto h = find(handle);
  if (!h)
    return result(9);
  h->registerNotifyCallback(nullptr, nullptr);
  return result(0);
}

int64_t Bluetooth::write(BluetoothHandle* handle,
                         const platform::Data* command,
                         uint32_t timeoutMsecs) {
  auto h = find(handle);
  if (!h || !h->isConnected()) {
    result(9);
    return -1;
  }
  std::optional<platform::Data> data;
  if (command)
    data = *command;
  uint32_t r = h->write(data, deadlineIn(timeoutMsecs));
  if (r == 0) {
    result(0);
    return static_cast<int64_t>(command->size());
  }
  result(r == 13 ? 13 : 9);
  return -1;
}

int64_t Bluetooth::read(BluetoothHandle* handle,
                        platform::Data* response,
                        size_t length,
                        uint32_t timeoutMsecs) {
  auto h = find(handle);
  if (!h || !h->isConnected()) {
    result(9);
    return -1;
  }
  platform::Data received;
  uint32_t r = h->read(response ? &received : nullptr, length, deadlineIn(timeoutMsecs));
  if (r == 0) {
    if (received.size() == 0) {
      result(15);
      return -1;
    }
    *response = std::move(received);
    result(0);
    return static_cast<int64_t>(response->size());
  }
  result(r == 13 ? 13 : 9);
  return -1;
}

uint32_t Bluetooth::clearReceiveBuffer(BluetoothHandle* handle) {
  auto h = find(handle);
  if (!h)
    return result(9);
  h->clearReceiveBuffer();
  return result(0);
}

uint32_t Bluetooth::registerNotifyCallback(BluetoothHandle* handle,
                                           NotifyCallback callback,
                                           void* content) {
  auto h = find(handle);
  if (!h)
    return result(9);
  h->registerNotifyCallback(callback, content);
  return result(0);
}

uint32_t Bluetooth::getPeripheralUUID(BluetoothHandle*, std::string* uuid) {
  // A handle keeps no platform peripheral of its own, so there is no identifier to give.
  return result(uuid == nullptr ? 6 : 9);
}

uint32_t Bluetooth::errcode() const {
  std::lock_guard lock(lock_);
  return errcode_;
}
uint32_t Bluetooth::initTimeout() const {
  std::lock_guard lock(lock_);
  return initTimeout_;
}
void Bluetooth::setInitTimeout(uint32_t ms) {
  std::lock_guard lock(lock_);
  initTimeout_ = ms;
}
uint32_t Bluetooth::readChTimeout() const {
  std::lock_guard lock(lock_);
  return readChTimeout_;
}
void Bluetooth::setReadChTimeout(uint32_t ms) {
  std::lock_guard lock(lock_);
  readChTimeout_ = ms;
}
uint32_t Bluetooth::notifyChTimeout() const {
  std::lock_guard lock(lock_);
  return notifyChTimeout_;
}
void Bluetooth::setNotifyChTimeout(uint32_t ms) {
  std::lock_guard lock(lock_);
  notifyChTimeout_ = ms;
}
int32_t Bluetooth::RSSIMinForDiscoverPeripheral() const {
  std::lock_guard lock(lock_);
  return rssiMin_;
}
void Bluetooth::setRSSIMinForDiscoverPeripheral(int32_t rssi) {
  std::lock_guard lock(lock_);
  rssiMin_ = rssi;
}

}  // namespace velmo
