// ZKMBleGatt: the GATT interface the standard-service drivers see of one connected device. It sits
// on the device session and adds addressing by (service UUID, characteristic UUID) and one result
// callback per characteristic and kind of result: a one-shot callback for a notification switch, a
// standing callback for every value the characteristic delivers, a one-shot callback for a read and
// one for a write. A new registration for the same characteristic replaces the earlier one.
//
// Requests go to the device session at once; it serialises them and applies its own time-out. Each
// request answers true when the characteristic was found and the session took the request; only
// then does a callback follow. Every callback runs on the serial queue "ZKM_GATT_CALLBACK", one at
// a time, in the order the session delivered the results, never on the session's own queue.
//
// Creating the object makes it the session's GATT listener (the session has one such slot).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ble/BLEDeviceSession.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

// A result: the value bytes (none for switch and write results) and the success flag.
using ZKMBleGattCallback = std::function<void(const std::optional<platform::Data>&, bool)>;

// What a standard-service driver may ask of a connected device. An empty callback is "none".
class ZKMBleGattInterface {
 public:
  using BluetoothUUID = platform::bluetooth::BluetoothUUID;

  virtual ~ZKMBleGattInterface() = default;

  // Switches notifications (or indications, as the characteristic offers) on or off. The notify
  // callback is called once when the switch has been answered; the change callback with every value
  // the characteristic delivers afterwards, until notifications are switched off. Switching off, or
  // switching on without a change callback, removes the characteristic's change callback.
  virtual bool enableNotification(const BluetoothUUID& serviceUuid,
                                  const BluetoothUUID& characteristicUuid,
                                  bool enable,
                                  ZKMBleGattCallback notifyCallback,
                                  ZKMBleGattCallback changeCallback) = 0;
  // Reads the value; the callback is called once with it.
  virtual bool readCharacteristic(const BluetoothUUID& serviceUuid,
                                  const BluetoothUUID& characteristicUuid,
                                  ZKMBleGattCallback callback) = 0;
  // Writes with response; the callback is called once when the write has been answered.
  virtual bool writeCharacteristic(const BluetoothUUID& serviceUuid,
                                   const BluetoothUUID& characteristicUuid,
                                   const platform::Data& writeData,
                                   ZKMBleGattCallback callback) = 0;
  // Whether the connected device offers the characteristic (found by the discovery), for a
  // characteristic a service may leave out; an interface that cannot tell answers true.
  virtual bool hasCharacteristic(const BluetoothUUID& serviceUuid,
                                 const BluetoothUUID& characteristicUuid) {
    (void)serviceUuid;
    (void)characteristicUuid;
    return true;
  }
};

class ZKMBleGatt;

// The listener registered with the device session; it hands every result to its ZKMBleGatt's
// callback queue. It does not own the ZKMBleGatt.
class BLEOnGattCommunicationCallbackImplimentation : public platform::Object,
                                                     public BLEOnGattCommunicationCallback {
 public:
  explicit BLEOnGattCommunicationCallbackImplimentation(std::weak_ptr<ZKMBleGatt> bleGatt);

  void onCharacteristicChanged(const std::shared_ptr<BLECharacteristic>& characteristic,
                               const platform::Value& readData,
                               const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onCharacteristicWrite(const std::shared_ptr<BLECharacteristic>& characteristic,
                             const std::shared_ptr<ErrorInfo>& errorInfo) override;
  void onNotificationSet(const std::shared_ptr<BLECharacteristic>& characteristic,
                         const std::shared_ptr<ErrorInfo>& errorInfo) override;

  std::shared_ptr<ZKMBleGatt> mBleGatt() const { return mBleGatt_.lock(); }

 private:
  std::weak_ptr<ZKMBleGatt> mBleGatt_;
};

class ZKMBleGatt : public platform::Object,
                   public ZKMBleGattInterface,
                   public std::enable_shared_from_this<ZKMBleGatt> {
 public:
  // create() makes the object the session's GATT listener.
  static std::shared_ptr<ZKMBleGatt> create(std::shared_ptr<BLEDeviceSession> bleDevice);
  ~ZKMBleGatt() override;

  bool enableNotification(const BluetoothUUID& serviceUuid,
                          const BluetoothUUID& characteristicUuid,
                          bool enable,
                          ZKMBleGattCallback notifyCallback,
                          ZKMBleGattCallback changeCallback) override;
  bool readCharacteristic(const BluetoothUUID& serviceUuid,
                          const BluetoothUUID& characteristicUuid,
                          ZKMBleGattCallback callback) override;
  bool writeCharacteristic(const BluetoothUUID& serviceUuid,
                           const BluetoothUUID& characteristicUuid,
                           const platform::Data& writeData,
                           ZKMBleGattCallback callback) override;
  bool hasCharacteristic(const BluetoothUUID& serviceUuid,
                         const BluetoothUUID& characteristicUuid) override;

  // Queues the work on the callback queue.
  void postHandler(std::function<void()> work);

  // The results the listener hands on (called on the callback queue).
  void deliverNotificationSet(const std::string& key, bool success);
  void deliverWrite(const std::string& key, bool success);
  void deliverChanged(const std::string& key, const platform::Data& data, bool success);

  // The key of a characteristic: its service's UUID text followed by its own ("18102a35").
  static std::string keyOf(const BLECharacteristic& characteristic);

  const std::shared_ptr<BLEDeviceSession>& mBleDevice() const { return mBleDevice_; }
  const std::string& mTag() const { return mTag_; }
  std::shared_ptr<platform::DispatchQueue> mSerialQueue() const;
  // Whether a callback of the kind is registered for the key (for inspection).
  bool hasNotificationCallback(const std::string& key) const;
  bool hasChangeCallback(const std::string& key) const;
  bool hasReadCallback(const std::string& key) const;
  bool hasWriteCallback(const std::string& key) const;

  std::string description() const override { return mTag_; }

 private:
  struct CallbackTable {
    mutable std::recursive_mutex mutex;
    std::map<std::string, ZKMBleGattCallback> callbacks;

    void put(const std::string& key, ZKMBleGattCallback callback);
    void remove(const std::string& key);
    bool contains(const std::string& key) const;
    // The key's callback; a one-shot one is taken out of the table.
    ZKMBleGattCallback take(const std::string& key, bool keep);
  };

  explicit ZKMBleGatt(std::shared_ptr<BLEDeviceSession> bleDevice);
  void initHandler();

  std::shared_ptr<BLEDeviceSession> mBleDevice_;
  std::shared_ptr<BLEOnGattCommunicationCallbackImplimentation> mBLEOnGattCommunicationCallback_;
  std::shared_ptr<platform::DispatchQueue> mSerialQueue_;
  mutable std::mutex queueMutex_;
  std::string mTag_;
  CallbackTable mGattNotificationCallback_;
  CallbackTable mGattChangeCallback_;
  CallbackTable mGattReadCallback_;
  CallbackTable mGattWriteCallback_;
};

}  // namespace velmo
