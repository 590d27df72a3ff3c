// ZKMDevice: one transfer session with one Bluetooth LE peripheral, run by a hierarchical state
// machine (ZKMStateMachine) on the queue the peripheral's central reports on. The session is the
// peripheral's delegate: each GATT callback becomes a ZKMDeviceEvent whose object is a dictionary
// ("service", "characteristic" or "descriptor", and "error" only when the platform reported one;
// a services discovery without error has no object). A value read or notified also carries the
// value as it came, under "value", so that a later notification of the same characteristic does
// not change what the event reports. Its states reach the peripheral only through
// the logged GATT wrappers below and find attributes through the lookups. Results go to the data
// observer; a state ends a transfer with abortTransferWithReason, which tells the delegate first
// and then returns the session to InactiveState. Two sessions are equal when their peripherals are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/sdk/ZKMStateMachine.h"
#include "devices/sdk/ZKMTypes.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class Peripheral;
class Service;
class Characteristic;
class Descriptor;
}  // namespace platform::bluetooth

namespace vantaline::sdk {

class ZKMDevice;

class ZKMDeviceDelegate {
 public:
  virtual ~ZKMDeviceDelegate() = default;
  virtual void deviceDidAbortTransferWithReason(const std::shared_ptr<ZKMDevice>& /*device*/,
                                                ZKMCompletionReason /*reason*/) {}
};

// A platform error carried in an event's object under "error".
class ZKMErrorObject : public platform::Object {
 public:
  explicit ZKMErrorObject(platform::Error error) : error_(std::move(error)) {}
  const platform::Error& error() const { return error_; }
  std::string description() const override { return error_.description(); }

 private:
  platform::Error error_;
};

class ZKMDevice : public ZKMStateMachine, public platform::bluetooth::PeripheralDelegate {
 public:
  using Peripheral = platform::bluetooth::Peripheral;
  using Service = platform::bluetooth::Service;
  using Characteristic = platform::bluetooth::Characteristic;
  using Descriptor = platform::bluetooth::Descriptor;
  using BluetoothUUID = platform::bluetooth::BluetoothUUID;
  using DataObserverBlock = std::function<void(ZKMDataType, const platform::Value&)>;

  static inline constexpr const char* ServiceKey = "service";
  static inline constexpr const char* CharacteristicKey = "characteristic";
  static inline constexpr const char* DescriptorKey = "descriptor";
  static inline constexpr const char* ErrorKey = "error";
  static inline constexpr const char* ValueKey = "value";

  // initWithPeripheral:queue: becomes the peripheral's delegate, builds the state tree and starts
  // the machine in InactiveState.
  static std::shared_ptr<ZKMDevice> create(const std::shared_ptr<Peripheral>& peripheral,
                                           std::shared_ptr<platform::DispatchQueue> queue);

  std::shared_ptr<ZKMDeviceDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ZKMDeviceDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<Peripheral>& peripheral() const { return peripheral_; }

  // Keeps the observer and the options, clears what a transfer collects (the latest user data
  // stays) and posts start.
  void startTransferWithDataObserverBlock(DataObserverBlock dataObserverBlock,
                                          platform::Dictionary options);
  // Posts cancel.
  void cancelTransfer();
  // Tells the delegate, then asks for InactiveState (which follows the current handler).
  void abortTransferWithReason(ZKMCompletionReason reason);

  // The collected records, or none when the transfer collects none.
  std::optional<platform::Array> measurementRecords() const;

  // Every discovered primary service, each followed by its included services; none before the
  // first discovery.
  std::optional<std::vector<std::shared_ptr<Service>>> allServices() const;
  std::shared_ptr<Service> serviceWithUUID(const BluetoothUUID& uuid) const;
  static std::shared_ptr<Characteristic> characteristicWithUUID(
      const std::shared_ptr<Service>& service,
      const BluetoothUUID& uuid);
  static std::shared_ptr<Descriptor> descriptorWithUUID(
      const std::shared_ptr<Characteristic>& characteristic,
      const BluetoothUUID& uuid);
  // The error an event's object carries, if any.
  static std::optional<platform::Error> errorOfEventObject(const platform::Value& object);
  // The attribute an event's object names; nullptr when it names none of that kind.
  static std::shared_ptr<Service> serviceOfEventObject(const platform::Value& object);
  static std::shared_ptr<Characteristic> characteristicOfEventObject(const platform::Value& object);
  static std::shared_ptr<Descriptor> descriptorOfEventObject(const platform::Value& object);
  // The characteristic value an event reported (as it came); none when it carried none.
  static std::optional<platform::Data> characteristicValueOfEventObject(
      const platform::Value& object);

  // GATT wrappers: each logs the request, then makes it of the peripheral.
  void discoverServices(std::optional<std::vector<BluetoothUUID>> serviceUUIDs);
  void discoverIncludedServices(std::optional<std::vector<BluetoothUUID>> includedServiceUUIDs,
                                const std::shared_ptr<Service>& service);
  void discoverCharacteristics(std::optional<std::vector<BluetoothUUID>> characteristicUUIDs,
                               const std::shared_ptr<Service>& service);
  void readValueForCharacteristic(const std::shared_ptr<Characteristic>& characteristic);
  void writeValue(const platform::Data& data,
                  const std::shared_ptr<Characteristic>& characteristic,
                  platform::bluetooth::WriteType type);
  void setNotifyValue(bool enabled, const std::shared_ptr<Characteristic>& characteristic);
  void discoverDescriptorsForCharacteristic(const std::shared_ptr<Characteristic>& characteristic);
  void readValueForDescriptor(const std::shared_ptr<Descriptor>& descriptor);
  void writeValue(const platform::Data& data, const std::shared_ptr<Descriptor>& descriptor);

  // What the states share during a transfer (read and written on the session's queue).
  const DataObserverBlock& dataObserverBlock() const { return dataObserverBlock_; }
  const platform::Dictionary& options() const { return options_; }
  ZKMDeviceCategory deviceCategory() const { return deviceCategory_; }
  void setDeviceCategory(ZKMDeviceCategory category) { deviceCategory_ = category; }
  const std::optional<std::vector<std::string>>& supportedUserDataKeys() const {
    return supportedUserDataKeys_;
  }
  void setSupportedUserDataKeys(std::optional<std::vector<std::string>> keys) {
    supportedUserDataKeys_ = std::move(keys);
  }
  const std::optional<platform::Data>& heightCharacteristicPresentationFormatData() const {
    return heightCharacteristicPresentationFormatData_;
  }
  void setHeightCharacteristicPresentationFormatData(std::optional<platform::Data> data) {
    heightCharacteristicPresentationFormatData_ = std::move(data);
  }
  const platform::Value& registeredUserIndex() const { return registeredUserIndex_; }
  void setRegisteredUserIndex(platform::Value index) { registeredUserIndex_ = std::move(index); }
  const platform::Value& latestDatabaseChangeIncrement() const {
    return latestDatabaseChangeIncrement_;
  }
  void setLatestDatabaseChangeIncrement(platform::Value value) {
    latestDatabaseChangeIncrement_ = std::move(value);
  }
  std::optional<platform::Dictionary>& latestUserData() { return latestUserData_; }
  std::optional<platform::Array>& temporaryMeasurementRecords() {
    return temporaryMeasurementRecords_;
  }
  uint16_t mPulseOximeterFeatures = 0;
  int64_t mPlxpReortedNumberOfMeasurement = 0;
  int64_t mPlxpNumberOfRecords = 0;
  bool mPlxpIsCheckNumberOfRecords = false;
  bool mPlxpWaitingSportCheckMeasurement = false;
  // Set once the device clock has been written during this transfer, and once a spot-check
  // measurement has arrived during it; both cleared when subscribing starts.
  bool mCurrentTimeWritten = false;
  bool mSpotCheckMeasurementReceived = false;

  bool isEqual(const ZKMDevice& other) const { return peripheral_ == other.peripheral_; }
  size_t hash() const { return std::hash<const void*>()(peripheral_.get()); }
  std::string description() const override;

  // Peripheral callbacks: each logs its entry and posts its event.
  void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                     const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverIncludedServicesForService(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Service>& service,
      const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverCharacteristicsForService(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Service>& service,
      const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverDescriptorsForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;
  void peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>& peripheral,
                                             const std::shared_ptr<Descriptor>& descriptor,
                                             const std::optional<platform::Error>& error) override;
  void peripheralDidWriteValueForCharacteristic(
      const std::shared_ptr<Peripheral>& peripheral,
      const std::shared_ptr<Characteristic>& characteristic,
      const std::optional<platform::Error>& error) override;

 protected:
  ZKMDevice(std::shared_ptr<Peripheral> peripheral, std::shared_ptr<platform::DispatchQueue> queue);
  // What create() does once the object exists: becomes the peripheral's delegate, builds the
  // state tree and starts in InactiveState.
  void initialize();
  // Posts one of the session's events to its machine.
  virtual void post(ZKMDeviceEvent event, platform::Value object);

 private:
  void buildStateTree();
  std::string peripheralIdentifier() const;

  std::weak_ptr<ZKMDeviceDelegate> delegate_;
  const std::shared_ptr<Peripheral> peripheral_;
  DataObserverBlock dataObserverBlock_;
  platform::Dictionary options_;
  ZKMDeviceCategory deviceCategory_ = ZKMDeviceCategory::Unknown;
  std::optional<std::vector<std::string>> supportedUserDataKeys_;
  std::optional<platform::Data> heightCharacteristicPresentationFormatData_;
  platform::Value registeredUserIndex_;
  platform::Value latestDatabaseChangeIncrement_;
  std::optional<platform::Dictionary> latestUserData_;
  std::optional<platform::Array> temporaryMeasurementRecords_;
};

}  // namespace vantaline::sdk
