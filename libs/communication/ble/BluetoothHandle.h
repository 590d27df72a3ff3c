// BluetoothHandle: one open byte pipe to the NFC reader over a connected device session. Packets
// are written to the reader's write characteristic with response, received packets arrive as value
// reports of its read characteristic and status reports on its notify characteristic. Every call
// blocks the calling thread until the answer or the deadline and returns a small result code; it
// must not be made on the thread that delivers the session's GATT callbacks.
//
// A value report that carries an error ends a pending read with that error (result 9).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "ble/BLEDeviceSession.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace velmo {

class Semaphore;

class BluetoothHandle : public BLEOnGattCommunicationCallback,
                        public std::enable_shared_from_this<BluetoothHandle> {
 public:
  using NotifyCallback = void (*)(const platform::Data& packet, void* content);

  // create() registers the handle as the session's GATT listener, replacing any other.
  static std::shared_ptr<BluetoothHandle> create(const std::shared_ptr<BLEDeviceSession>& session);
  ~BluetoothHandle() override;

  uint32_t setNotifyValueToReadCharacteristic(bool enable, platform::DispatchTime deadline);
  uint32_t setNotifyValueToNotifyCharacteristic(bool enable, platform::DispatchTime deadline);
  uint32_t write(const std::optional<platform::Data>& data, platform::DispatchTime deadline);
  // Delivers at most `length` bytes of the first buffered packet into *out.
  uint32_t read(platform::Data* out, size_t length, platform::DispatchTime deadline);
  void registerNotifyCallback(NotifyCallback callback, void* content);
  void clearReceiveBuffer();
  bool isConnected() const;
  void callNotifyCallback(const platform::Data& data);

  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& c,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& c,
                               const platform::Value& readData,
                               const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& c,
                             const std::shared_ptr<ErrorInfo>& errorInfo) override;

  explicit BluetoothHandle(const std::shared_ptr<BLEDeviceSession>& session);

 private:
  uint32_t setNotify(const std::string& characteristic,
                     bool enable,
                     platform::DispatchTime deadline);
  static bool failed(const std::shared_ptr<ErrorInfo>& errorInfo);

  std::weak_ptr<BLEDeviceSession> bleDriver;
  std::shared_ptr<Semaphore> semUpdateNotification, semReadValue, semWriteValue;
  mutable std::mutex lock_;
  std::deque<platform::Data> receiveBuffer;
  NotifyCallback notifyCallback = nullptr;
  void* notifyCallbackContent = nullptr;
  std::optional<platform::Error> writeError, updateStateError, readError;
  // Set when an answer carried an error but no platform error.
  bool writeFailed_ = false, updateStateFailed_ = false, readFailed_ = false;
  // Writes whose caller stopped waiting before their answer came.
  uint64_t abandonedWrites_ = 0;
};

}  // namespace velmo
