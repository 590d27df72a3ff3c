// Peripheral: a remote device as one central knows it. A central makes one Peripheral per
// identifier and keeps it, so a scan report, a retrieve by identifier and every callback hand out
// the same object. Requests go straight to the Bluetooth stack and are answered through the
// delegate (held weakly) on the central's delegate queue; a request while not connected is
// dropped without an answer, as is a request with a missing argument. Its state can be observed
// (PeripheralStateObserver.h).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UUID.h"

namespace platform::bluetooth {

class CentralManager;
class PeripheralDelegate;
class PeripheralStateObserver;
class Service;
class Characteristic;
class Descriptor;

class Peripheral : public Object, public std::enable_shared_from_this<Peripheral> {
 public:
  // Made by the central only.
  Peripheral(platform::UUID identifier, std::weak_ptr<CentralManager> central);

  const platform::UUID& identifier() const { return identifier_; }
  // The device's name, when known.
  std::optional<std::string> name() const;
  PeripheralState state() const;

  std::shared_ptr<PeripheralDelegate> delegate() const;
  void setDelegate(std::weak_ptr<PeripheralDelegate> delegate);

  // Starts observing the state: the current state is reported to the observer before this
  // returns, on the calling thread; each later change on the thread that makes it. The observer
  // is held weakly; the same observer may be added under several contexts.
  void addStateObserver(const std::shared_ptr<PeripheralStateObserver>& observer,
                        const void* context);
  // Ends one observation added with this observer and context (nothing when there is none). A
  // report already under way on another thread may still arrive.
  void removeStateObserver(const PeripheralStateObserver* observer, const void* context);

  // Discovered services, in the peripheral's order; nullopt before the first discovery.
  std::optional<std::vector<std::shared_ptr<Service>>> services() const;

  // nullopt uuids: all.
  void discoverServices(std::optional<std::vector<BluetoothUUID>> serviceUUIDs);
  void discoverIncludedServices(std::optional<std::vector<BluetoothUUID>> includedServiceUUIDs,
                                const std::shared_ptr<Service>& service);
  void discoverCharacteristics(std::optional<std::vector<BluetoothUUID>> characteristicUUIDs,
                               const std::shared_ptr<Service>& service);
  void discoverDescriptorsForCharacteristic(const std::shared_ptr<Characteristic>& characteristic);
  void readValueForCharacteristic(const std::shared_ptr<Characteristic>& characteristic);
  void writeValue(const Data& data,
                  const std::shared_ptr<Characteristic>& characteristic,
                  WriteType type);
  void setNotifyValue(bool enabled, const std::shared_ptr<Characteristic>& characteristic);
  void readValueForDescriptor(const std::shared_ptr<Descriptor>& descriptor);
  // Asks a connected peripheral for its signal strength; the delegate hears peripheralDidReadRSSI.
  void readRSSI();
  // Client configuration descriptors (2902) are set with setNotifyValue; writing one raises
  // "NSInternalInconsistencyException", as the platform does.
  void writeValue(const Data& data, const std::shared_ptr<Descriptor>& descriptor);
  // The largest value one write of this type carries.
  size_t maximumWriteValueLengthForType(WriteType type) const;
  // The lengths of both types at once (one ask of the central); zero without a central.
  WriteValueLengths maximumWriteValueLengths() const;

  std::string description() const override;

 private:
  friend class CentralManager;

  std::shared_ptr<CentralBackend> backend() const;
  // The object for a handle, made on first sight (called on the delegate queue).
  std::shared_ptr<Service> serviceFor(const ServiceInfo& info);
  std::shared_ptr<Characteristic> characteristicFor(const CharacteristicInfo& info,
                                                    const std::shared_ptr<Service>& service);
  std::shared_ptr<Descriptor> descriptorFor(const DescriptorInfo& info,
                                            const std::shared_ptr<Characteristic>& owner);
  std::shared_ptr<Service> findService(AttributeHandle handle) const;
  std::shared_ptr<Characteristic> findCharacteristic(AttributeHandle handle) const;
  std::shared_ptr<Descriptor> findDescriptor(AttributeHandle handle) const;
  void setName(std::optional<std::string> name);
  void setState(PeripheralState state);
  void mergeServices(const std::vector<std::shared_ptr<Service>>& found);
  // A new connection starts with no discovered attributes.
  void forgetAttributes();

  const platform::UUID identifier_;
  const std::weak_ptr<CentralManager> central_;
  mutable std::mutex mutex_;
  std::optional<std::string> name_;
  PeripheralState state_ = PeripheralState::Disconnected;
  std::weak_ptr<PeripheralDelegate> delegate_;
  struct StateObservation {
    const PeripheralStateObserver* key;
    std::weak_ptr<PeripheralStateObserver> observer;
    const void* context;
  };
  std::vector<StateObservation> stateObservations_;
  std::optional<std::vector<std::shared_ptr<Service>>> services_;
  std::map<AttributeHandle, std::shared_ptr<Service>> serviceByHandle_;
  std::map<AttributeHandle, std::shared_ptr<Characteristic>> characteristicByHandle_;
  std::map<AttributeHandle, std::shared_ptr<Descriptor>> descriptorByHandle_;
};

}  // namespace platform::bluetooth
