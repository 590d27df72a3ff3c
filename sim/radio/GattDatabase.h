// GattDatabase: the attribute table of a simulated device, built in code: services (primary or
// secondary, with included services), characteristics with their property bits and values, and
// descriptors. Handles are given out in the order attributes are added. A characteristic that can
// notify or indicate gets its client configuration descriptor (2902) at once.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/foundation/Data.h"

namespace sim {

using platform::Data;
using platform::bluetooth::AttributeHandle;
using platform::bluetooth::BluetoothUUID;

struct GattDescriptor {
  AttributeHandle handle = 0;
  BluetoothUUID uuid;
  Data value;
};

struct GattCharacteristic {
  AttributeHandle handle = 0;
  AttributeHandle service = 0;
  BluetoothUUID uuid;
  uint32_t properties = 0;
  Data value;
  std::vector<GattDescriptor> descriptors;
};

struct GattService {
  AttributeHandle handle = 0;
  BluetoothUUID uuid;
  bool isPrimary = true;
  std::vector<AttributeHandle> includedServices;
  std::vector<GattCharacteristic> characteristics;
};

class GattDatabase {
 public:
  static inline const BluetoothUUID ClientConfiguration{0x2902};

  AttributeHandle addService(const BluetoothUUID& uuid, bool isPrimary = true);
  void addIncludedService(AttributeHandle service, AttributeHandle included);
  AttributeHandle addCharacteristic(AttributeHandle service,
                                    const BluetoothUUID& uuid,
                                    uint32_t properties,
                                    Data value = {});
  AttributeHandle addDescriptor(AttributeHandle characteristic,
                                const BluetoothUUID& uuid,
                                Data value = {});

  const std::vector<GattService>& services() const { return services_; }
  GattService* service(AttributeHandle handle);
  GattCharacteristic* characteristic(AttributeHandle handle);
  // The first characteristic with this UUID, in handle order.
  GattCharacteristic* characteristic(const BluetoothUUID& uuid);
  const GattCharacteristic* characteristic(const BluetoothUUID& uuid) const {
    return const_cast<GattDatabase*>(this)->characteristic(uuid);
  }
  GattDescriptor* descriptor(AttributeHandle handle);
  // The characteristic that holds the descriptor.
  GattCharacteristic* characteristicOfDescriptor(AttributeHandle descriptor);

 private:
  std::vector<GattService> services_;
  AttributeHandle next_ = 1;
};

}  // namespace sim
