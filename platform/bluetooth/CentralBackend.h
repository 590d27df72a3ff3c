// CentralBackend: what a Bluetooth stack provides to one CentralManager, and
// CentralBackendClient: what it reports back. The central and its peripherals keep the objects the
// application sees (peripherals, services, characteristics, descriptors) and their identity; a
// backend deals only in plain values: peripheral identifiers, attribute handles, UUIDs, bytes and
// errors. The simulated radio implements it for tests and the demo; a backend over the system's
// Bluetooth daemon would implement the same calls.
//
// Promises a backend keeps:
//   - It reports the central's state once soon after creation and again on every change; until it
//     has reported powered on, it refuses scans and connections (returns false).
//   - Reports reach the client in the order they happen; the client may be called on any thread.
//   - A connection attempt has no time limit; it ends by connecting, failing or cancellation.
//   - Cancelling a connection or a pending attempt is answered by a disconnection report without
//     error; a link lost when the central powers off is not reported per peripheral.
//   - A write without response is never answered; read answers and notifications both arrive as
//     value updates.
//   - GATT requests for a peripheral that is not connected are dropped without an answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {

// Attribute handles identify services, characteristics and descriptors within one peripheral.
using AttributeHandle = uint16_t;

struct PeripheralInfo {
  platform::UUID identifier;
  std::optional<std::string> name;
};

struct ServiceInfo {
  AttributeHandle handle = 0;
  BluetoothUUID uuid;
  bool isPrimary = true;
};

struct CharacteristicInfo {
  AttributeHandle handle = 0;
  BluetoothUUID uuid;
  uint32_t properties = 0;
};

struct DescriptorInfo {
  AttributeHandle handle = 0;
  BluetoothUUID uuid;
};

// A peripheral handed back to a restored central, with its connection state at that moment.
struct RestoredPeripheral {
  PeripheralInfo info;
  PeripheralState state = PeripheralState::Disconnected;
};

class CentralBackendClient {
 public:
  virtual ~CentralBackendClient() = default;

  virtual void backendDidUpdateState(ManagerState state) = 0;
  virtual void backendWillRestoreState(std::vector<RestoredPeripheral> peripherals,
                                       std::optional<std::vector<BluetoothUUID>> scanServices) = 0;
  virtual void backendDidDiscover(PeripheralInfo peripheral,
                                  Dictionary advertisementData,
                                  int64_t rssi) = 0;
  virtual void backendDidConnect(const platform::UUID& peripheral) = 0;
  virtual void backendDidFailToConnect(const platform::UUID& peripheral, Error error) = 0;
  virtual void backendDidDisconnect(const platform::UUID& peripheral,
                                    std::optional<Error> error) = 0;

  virtual void backendDidDiscoverServices(const platform::UUID& peripheral,
                                          std::vector<ServiceInfo> services,
                                          std::optional<Error> error) = 0;
  virtual void backendDidDiscoverIncludedServices(const platform::UUID& peripheral,
                                                  AttributeHandle service,
                                                  std::vector<ServiceInfo> included,
                                                  std::optional<Error> error) = 0;
  virtual void backendDidDiscoverCharacteristics(const platform::UUID& peripheral,
                                                 AttributeHandle service,
                                                 std::vector<CharacteristicInfo> characteristics,
                                                 std::optional<Error> error) = 0;
  virtual void backendDidDiscoverDescriptors(const platform::UUID& peripheral,
                                             AttributeHandle characteristic,
                                             std::vector<DescriptorInfo> descriptors,
                                             std::optional<Error> error) = 0;

  // A read answer or a notification/indication; value is absent on error.
  virtual void backendDidUpdateValue(const platform::UUID& peripheral,
                                     AttributeHandle characteristic,
                                     std::optional<Data> value,
                                     std::optional<Error> error) = 0;
  virtual void backendDidWriteValue(const platform::UUID& peripheral,
                                    AttributeHandle characteristic,
                                    std::optional<Error> error) = 0;
  virtual void backendDidUpdateNotificationState(const platform::UUID& peripheral,
                                                 AttributeHandle characteristic,
                                                 bool notifying,
                                                 std::optional<Error> error) = 0;
  virtual void backendDidUpdateDescriptorValue(const platform::UUID& peripheral,
                                               AttributeHandle descriptor,
                                               std::optional<Data> value,
                                               std::optional<Error> error) = 0;
  virtual void backendDidWriteDescriptorValue(const platform::UUID& peripheral,
                                              AttributeHandle descriptor,
                                              std::optional<Error> error) = 0;
  // The signal strength of a connected peripheral in dBm; absent on error.
  virtual void backendDidReadRSSI(const platform::UUID& peripheral,
                                  std::optional<int64_t> rssi,
                                  std::optional<Error> error) = 0;
};

class CentralBackend {
 public:
  virtual ~CentralBackend() = default;

  // Starts or restarts a scan; nullopt services: every peripheral. False when refused.
  virtual bool scan(std::optional<std::vector<BluetoothUUID>> services, ScanOptions options) = 0;
  virtual void stopScan() = 0;
  // Peripherals the system knows by these identifiers (seen or connected before), in the order
  // asked; unknown identifiers are left out.
  virtual std::vector<PeripheralInfo> knownPeripherals(const std::vector<platform::UUID>& ids) = 0;
  // False when refused (the central is not powered on).
  virtual bool connect(const platform::UUID& peripheral) = 0;
  virtual bool cancelConnection(const platform::UUID& peripheral) = 0;

  // nullopt uuids: all.
  virtual void discoverServices(const platform::UUID& peripheral,
                                std::optional<std::vector<BluetoothUUID>> uuids) = 0;
  virtual void discoverIncludedServices(const platform::UUID& peripheral,
                                        AttributeHandle service,
                                        std::optional<std::vector<BluetoothUUID>> uuids) = 0;
  virtual void discoverCharacteristics(const platform::UUID& peripheral,
                                       AttributeHandle service,
                                       std::optional<std::vector<BluetoothUUID>> uuids) = 0;
  virtual void discoverDescriptors(const platform::UUID& peripheral,
                                   AttributeHandle characteristic) = 0;
  virtual void readValue(const platform::UUID& peripheral, AttributeHandle characteristic) = 0;
  virtual void writeValue(const platform::UUID& peripheral,
                          AttributeHandle characteristic,
                          const Data& value,
                          WriteType type) = 0;
  virtual void setNotifyValue(const platform::UUID& peripheral,
                              AttributeHandle characteristic,
                              bool enabled) = 0;
  virtual void readDescriptorValue(const platform::UUID& peripheral,
                                   AttributeHandle descriptor) = 0;
  virtual void writeDescriptorValue(const platform::UUID& peripheral,
                                    AttributeHandle descriptor,
                                    const Data& value) = 0;
  // Reads the signal strength of a connected peripheral (answered by backendDidReadRSSI).
  virtual void readRSSI(const platform::UUID& peripheral) = 0;
  // The largest value one write of this type carries to the peripheral.
  virtual size_t maximumWriteValueLength(const platform::UUID& peripheral, WriteType type) = 0;
  // Both lengths in one ask; by default the two asks above.
  virtual WriteValueLengths maximumWriteValueLengths(const platform::UUID& peripheral) {
    return {maximumWriteValueLength(peripheral, WriteType::WithoutResponse),
            maximumWriteValueLength(peripheral, WriteType::WithResponse)};
  }

  // The central is going away: end its scan and its connections (a central with a restore
  // identifier leaves them to the system instead).
  virtual void close() = 0;
};

}  // namespace platform::bluetooth
