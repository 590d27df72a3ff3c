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
#include "platform/bluetooth/Identifier.h"
#include "platform/bluetooth/UUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {

// Attribute handles identify services, characteristics and descriptors within one peripheral.
using AttributeHandle = uint16_t;

struct PeripheralInfo {
  Identifier identifier;
  std::optional<std::string> name;
};

struct ServiceInfo {
  AttributeHandle handle = 0;
  UUID uuid;
  bool isPrimary = true;
};

struct CharacteristicInfo {
  AttributeHandle handle = 0;
  UUID uuid;
  uint32_t properties = 0;
};

struct DescriptorInfo {
  AttributeHandle handle = 0;
  UUID uuid;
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
                                       std::optional<std::vector<UUID>> scanServices) = 0;
  virtual void backendDidDiscover(PeripheralInfo peripheral,
                                  Dictionary advertisementData,
                                  int64_t rssi) = 0;
  virtual void backendDidConnect(const Identifier& peripheral) = 0;
  virtual void backendDidFailToConnect(const Identifier& peripheral, Error error) = 0;
  virtual void backendDidDisconnect(const Identifier& peripheral, std::optional<Error> error) = 0;

  virtual void backendDidDiscoverServices(const Identifier& peripheral,
                                          std::vector<ServiceInfo> services,
                                          std::optional<Error> error) = 0;
  virtual void backendDidDiscoverIncludedServices(const Identifier& peripheral,
                                                  AttributeHandle service,
                                                  std::vector<ServiceInfo> included,
                                                  std::optional<Error> error) = 0;
  virtual void backendDidDiscoverCharacteristics(const Identifier& peripheral,
                                                 AttributeHandle service,
                                                 std::vector<CharacteristicInfo> characteristics,
                                                 std::optional<Error> error) = 0;
  virtual void backendDidDiscoverDescriptors(const Identifier& peripheral,
                                             AttributeHandle characteristic,
                                             std::vector<DescriptorInfo> descriptors,
                                             std::optional<Error> error) = 0;

  // A read answer or a notification/indication; value is absent on error.
  virtual void backendDidUpdateValue(const Identifier& peripheral,
                                     AttributeHandle characteristic,
                                     std::optional<Data> value,
                                     std::optional<Error> error) = 0;
  virtual void backendDidWriteValue(const Identifier& peripheral,
                                    AttributeHandle characteristic,
                                    std::optional<Error> error) = 0;
  virtual void backendDidUpdateNotificationState(const Identifier& peripheral,
                                                 AttributeHandle characteristic,
                                                 bool notifying,
                                                 std::optional<Error> error) = 0;
  virtual void backendDidUpdateDescriptorValue(const Identifier& peripheral,
                                               AttributeHandle descriptor,
                                               std::optional<Data> value,
                                               std::optional<Error> error) = 0;
  virtual void backendDidWriteDescriptorValue(const Identifier& peripheral,
                                              AttributeHandle descriptor,
                                              std::optional<Error> error) = 0;
};

class CentralBackend {
 public:
  virtual ~CentralBackend() = default;

  // Starts or restarts a scan; nullopt services: every peripheral. False when refused.
  virtual bool scan(std::optional<std::vector<UUID>> services, ScanOptions options) = 0;
  virtual void stopScan() = 0;
  // Peripherals the system knows by these identifiers (seen or connected before), in the order
  // asked; unknown identifiers are left out.
  virtual std::vector<PeripheralInfo> knownPeripherals(const std::vector<Identifier>& ids) = 0;
  // False when refused (the central is not powered on).
  virtual bool connect(const Identifier& peripheral) = 0;
  virtual bool cancelConnection(const Identifier& peripheral) = 0;

  // nullopt uuids: all.
  virtual void discoverServices(const Identifier& peripheral,
                                std::optional<std::vector<UUID>> uuids) = 0;
  virtual void discoverIncludedServices(const Identifier& peripheral,
                                        AttributeHandle service,
                                        std::optional<std::vector<UUID>> uuids) = 0;
  virtual void discoverCharacteristics(const Identifier& peripheral,
                                       AttributeHandle service,
                                       std::optional<std::vector<UUID>> uuids) = 0;
  virtual void discoverDescriptors(const Identifier& peripheral,
                                   AttributeHandle characteristic) = 0;
  virtual void readValue(const Identifier& peripheral, AttributeHandle characteristic) = 0;
  virtual void writeValue(const Identifier& peripheral,
                          AttributeHandle characteristic,
                          const Data& value,
                          WriteType type) = 0;
  virtual void setNotifyValue(const Identifier& peripheral,
                              AttributeHandle characteristic,
                              bool enabled) = 0;
  virtual void readDescriptorValue(const Identifier& peripheral, AttributeHandle descriptor) = 0;
  virtual void writeDescriptorValue(const Identifier& peripheral,
                                    AttributeHandle descriptor,
                                    const Data& value) = 0;
  // The largest value one write of this type carries to the peripheral.
  virtual size_t maximumWriteValueLength(const Identifier& peripheral, WriteType type) = 0;

  // The central is going away: end its scan and its connections (a central with a restore
  // identifier leaves them to the system instead).
  virtual void close() = 0;
};

}  // namespace platform::bluetooth
