// Bluetooth: the process-wide table of open NFC reader pipes (at most eight) and the result of the
// most recent operation. Handles are the values open() returns; every operation stores its result
// code in errcode(). Opening enables value reports on the reader's read and notify
// characteristics; the session must already be connected.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Data.h"

namespace velmo {

class BLEDeviceSession;
class BluetoothHandle;

class Bluetooth {
 public:
  static constexpr size_t MAX_HANDLES = 8;
  using NotifyCallback = void (*)(const platform::Data& packet, void* content);

  static Bluetooth& getInstance();

  BluetoothHandle* open(const std::shared_ptr<BLEDeviceSession>& session);
  uint32_t close(BluetoothHandle* handle);
  uint32_t reset(BluetoothHandle* handle);
  int64_t write(BluetoothHandle* handle, const platform::Data* command, uint32_t timeoutMsecs);
  int64_t read(BluetoothHandle* handle,
               platform::Data* response,
               size_t length,
               uint32_t timeoutMsecs);
  uint32_t clearReceiveBuffer(BluetoothHandle* handle);
  uint32_t registerNotifyCallback(BluetoothHandle* handle, NotifyCallback callback, void* content);
  uint32_t getPeripheralUUID(BluetoothHandle* handle, std::string* uuid);

  uint32_t errcode() const;
  uint32_t initTimeout() const;
  void setInitTimeout(uint32_t ms);
  uint32_t readChTimeout() const;
  void setReadChTimeout(uint32_t ms);
  uint32_t notifyChTimeout() const;
  void setNotifyChTimeout(uint32_t ms);
  int32_t RSSIMinForDiscoverPeripheral() const;
  void setRSSIMinForDiscoverPeripheral(int32_t rssi);

 private:
  Bluetooth() = default;
  void clear();
  std::shared_ptr<BluetoothHandle> find(BluetoothHandle* handle);
  uint32_t result(uint32_t code);

  mutable std::recursive_mutex lock_;
  uint32_t errcode_ = 0;
  uint32_t initTimeout_ = 10000;
  uint32_t readChTimeout_ = 35000;
  uint32_t notifyChTimeout_ = 10000;
  int32_t rssiMin_ = 0;
  std::shared_ptr<BluetoothHandle> connectingHandle;
  std::map<BluetoothHandle*, std::shared_ptr<BluetoothHandle>> handleList;
};

}  // namespace velmo
