// BLEPeripheral: wraps one platform peripheral for its device session. It asks the central to
// connect and disconnect it, runs the full GATT discovery of the connected peripheral as a small
// state machine (services, included services of selected services, characteristics of every
// service and included service, then descriptors) and reports completion or the first error once,
// passes GATT requests straight to the platform peripheral, and turns every platform callback into
// an event of its own machine whose actions forward the result to the session.
//
// It neither queues nor serialises GATT requests, never checks the connection state before passing
// one on and does not map errors: ordering, time-outs, retries and error codes are the session's.
// Every discovery run starts with fresh counters, so answers of an aborted run never count for the
// next one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ble/BLECentralCallback.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "statemachine/StateMachineCallbacks.h"

namespace platform::bluetooth {
class Peripheral;
class Service;
class Characteristic;
class Descriptor;
}  // namespace platform::bluetooth

namespace velmo {

class State;
class StateMachine;

// What the device session hears from its peripheral wrapper; every operation is called, on the
// wrapper's machine queue.
class BLEPeripheralCallback {
 public:
  using Characteristic = platform::bluetooth::Characteristic;
  using Descriptor = platform::bluetooth::Descriptor;
  using ErrorOpt = std::optional<platform::Error>;

  virtual ~BLEPeripheralCallback() = default;
  // newState: 0 disconnected, 1 connecting, 2 connected, 3 disconnecting.
  virtual void onConnectionStateChange(const ErrorOpt& error, int64_t newState) = 0;
  // The platform central state: 0 unknown, 1 resetting, 2 unsupported, 3 unauthorized, 4 powered
  // off, 5 powered on.
  virtual void onBluetoothStateChange(int64_t state) = 0;
  // None on success, else the error of the failed discovery step.
  virtual void onServicesDiscovered(const ErrorOpt& error) = 0;
  virtual void onNotificationSet(const std::shared_ptr<Characteristic>& characteristic,
                                 const ErrorOpt& status) = 0;
  // A read answer or a notification; the value is read from the characteristic.
  virtual void onCharacteristicChanged(const std::shared_ptr<Characteristic>& characteristic,
                                       const ErrorOpt& status) = 0;
  virtual void onCharacteristicWrite(const std::shared_ptr<Characteristic>& characteristic,
                                     const ErrorOpt& status) = 0;
  virtual void onDescriptorRead(const std::shared_ptr<Descriptor>& descriptor,
                                const ErrorOpt& status) = 0;
  virtual void onDescriptorWrite(const std::shared_ptr<Descriptor>& descriptor,
                                 const ErrorOpt& status) = 0;
};

class BLEPeripheral : public platform::Object,
                      public BLECentralPeripheralListener,
                      public platform::bluetooth::PeripheralDelegate,
                      public std::enable_shared_from_this<BLEPeripheral> {
 public:
  using Peripheral = platform::bluetooth::Peripheral;
  using Service = platform::bluetooth::Service;
  using Characteristic = platform::bluetooth::Characteristic;
  using Descriptor = platform::bluetooth::Descriptor;
  using BluetoothUUID = platform::bluetooth::BluetoothUUID;
  using ErrorOpt = std::optional<platform::Error>;

  // create(): the object becomes the peripheral's delegate; the callback is not owned.
  static std::shared_ptr<BLEPeripheral> create(std::shared_ptr<Peripheral> peripheral,
                                               std::weak_ptr<BLEPeripheralCallback> callback);
  ~BLEPeripheral() override;

  std::shared_ptr<Peripheral> getPeripheral() const override { return peripheral_; }
  // The platform peripheral's state, unchanged.
  int64_t getConnectionState() const;
  // mBluetoothState as a library Bluetooth state: 0-4 give 1 (off), 5 gives 2 (on), else 0.
  int64_t getBluetoothState() const;
  std::optional<std::vector<std::shared_ptr<Service>>> getServices() const;
  // The smaller of the maximum write lengths without and with response.
  int64_t getMTU() const;

  // Through the BLE manager's central.
  void connect();
  void disconnect();

  // GATT requests, passed to the platform at once; a missing argument logs a warning and sends
  // nothing.
  void setNotification(const std::shared_ptr<Characteristic>& characteristic, bool enable);
  void writeCharacteristic(const std::shared_ptr<Characteristic>& characteristic,
                           const std::optional<platform::Data>& writeValue,
                           int64_t writeType);
  // As above, with the bytes referred to (nullptr: none) rather than copied.
  void writeCharacteristic(const std::shared_ptr<Characteristic>& characteristic,
                           const platform::Data* writeValue,
                           int64_t writeType);
  void readCharacteristic(const std::shared_ptr<Characteristic>& characteristic);
  void writeDescriptor(const std::shared_ptr<Descriptor>& descriptor,
                       const std::optional<platform::Data>& writeValue);
  void readDescriptor(const std::shared_ptr<Descriptor>& descriptor);

  // Discovery primitives (called by the discovery machine).
  void discoverServices(const std::optional<std::vector<BluetoothUUID>>& serviceUuids);
  void discoverIncludedServices(const std::optional<std::vector<BluetoothUUID>>& uuids,
                                const std::shared_ptr<Service>& service);
  void discoverCharacteristics(const std::optional<std::vector<BluetoothUUID>>& uuids,
                               const std::shared_ptr<Service>& service);
  void discoverDescriptors(const std::shared_ptr<Characteristic>& characteristic);

  // Starts a discovery run: all services (or those listed), included services of the listed
  // service UUID strings.
  void startDiscoverServices(const std::optional<std::vector<BluetoothUUID>>& serviceUuids,
                             const std::optional<std::vector<std::string>>& includedServiceUuids);
  // Ends the current run without a report.
  void cancelDiscoverServices();

  // Central listener operations (called on the central's queue).
  void onBluetoothStateChange(int64_t state) override;
  void onConnectionStateChange(int64_t state, const ErrorOpt& error) override;

  // Event issuing on this object's machine.
  bool issueEventSync(std::string_view event, const platform::Value& arg);
  bool issueEventSyncWithLog(std::string_view event, const platform::Value& arg);
  // As issueEventSyncWithLog, with the event name already made.
  void issueEventAsync(std::string_view event, const platform::Value& arg);
  void issueEventAsyncWithLog(std::string_view event, const platform::Value& arg);
  std::shared_ptr<StateMachine> getStateMachine();

  // Discovery counters, for tests and logs.
  int64_t cntIncludedService() const { return mCntIncludedService; }
  int64_t cntCharacteristic() const { return mCntCharacteristic; }
  int64_t cntDescriptor() const { return mCntDescriptor; }

  // Platform peripheral delegate.
  void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>&,
                                     const ErrorOpt& error) override;
  void peripheralDidDiscoverIncludedServicesForService(const std::shared_ptr<Peripheral>&,
                                                       const std::shared_ptr<Service>&,
                                                       const ErrorOpt& error) override;
  void peripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>&,
                                                      const std::shared_ptr<Service>&,
                                                      const ErrorOpt& error) override;
  void peripheralDidDiscoverDescriptorsForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                         const std::shared_ptr<Characteristic>&,
                                                         const ErrorOpt& error) override;
  void peripheralDidUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                 const std::shared_ptr<Characteristic>& c,
                                                 const ErrorOpt& error) override;
  void peripheralDidWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                const std::shared_ptr<Characteristic>& c,
                                                const ErrorOpt& error) override;
  void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>&,
      const std::shared_ptr<Characteristic>& c,
      const ErrorOpt& error) override;
  void peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                             const std::shared_ptr<Descriptor>& d,
                                             const ErrorOpt& error) override;
  void peripheralDidWriteValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                            const std::shared_ptr<Descriptor>& d,
                                            const ErrorOpt& error) override;

  std::string description() const override { return "BLEPeripheral"; }

  // The named callbacks of the machine.
  ActionBlock initialize, callDiscoverServices, callDiscoverIncludedServices,
      callDiscoverCharacteristics, callDiscoverDescriptor, decCntIncludedService,
      decCntCharacteristic, decCntDescriptor, endDiscoverServices, notifyGattErr,
      onBluetoothStateChangeAction, onConnectionStateChangeAction, onNotificationSetAction,
      onCharacteristicChangedAction, onCharacteristicWriteAction, onDescriptorReadAction,
      onDescriptorWriteAction;
  GuardBlock hasAllIncludedServices, hasAllCharacteristic, hasAllDescriptor;
  IssueCallback eventCallback;

 private:
  BLEPeripheral(std::shared_ptr<Peripheral> peripheral,
                std::weak_ptr<BLEPeripheralCallback> callback);
  void initVariable();
  void createActions();
  void initStateMachine();
  void beginBackgroundTask();
  std::vector<std::shared_ptr<Service>> servicesOrEmpty() const;

  std::shared_ptr<Peripheral> peripheral_;
  std::weak_ptr<BLEPeripheralCallback> mBlePeripheralCallback;
  std::atomic<int64_t> mBluetoothState{0};
  // Touched on the machine's queue only.
  std::optional<std::vector<std::string>> mSearchIncludeServiceUuids;
  int64_t mCntIncludedService = 0;
  int64_t mCntCharacteristic = 0;
  int64_t mCntDescriptor = 0;
  std::mutex machineMutex_;
  std::shared_ptr<StateMachine> mStateMachine;
  std::shared_ptr<State> mDiscoverService;
};

}  // namespace velmo
