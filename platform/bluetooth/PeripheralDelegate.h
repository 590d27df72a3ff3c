// PeripheralDelegate: what a peripheral tells its delegate. Every call arrives on the delegate
// queue of the peripheral's central. A read answer and a notification arrive through the same
// call (peripheralDidUpdateValueForCharacteristic); the new value is already in the
// characteristic. A write without response is never answered.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Error.h"

namespace platform::bluetooth {

class Peripheral;
class Service;
class Characteristic;
class Descriptor;

class PeripheralDelegate {
 public:
  virtual ~PeripheralDelegate() = default;

  virtual void peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>&,
                                             const std::optional<Error>&) {}
  virtual void peripheralDidDiscoverIncludedServicesForService(const std::shared_ptr<Peripheral>&,
                                                               const std::shared_ptr<Service>&,
                                                               const std::optional<Error>&) {}
  virtual void peripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>&,
                                                              const std::shared_ptr<Service>&,
                                                              const std::optional<Error>&) {}
  virtual void peripheralDidDiscoverDescriptorsForCharacteristic(
      const std::shared_ptr<Peripheral>&,
      const std::shared_ptr<Characteristic>&,
      const std::optional<Error>&) {}
  virtual void peripheralDidUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                         const std::shared_ptr<Characteristic>&,
                                                         const std::optional<Error>&) {}
  virtual void peripheralDidWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                        const std::shared_ptr<Characteristic>&,
                                                        const std::optional<Error>&) {}
  virtual void peripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<Peripheral>&,
      const std::shared_ptr<Characteristic>&,
      const std::optional<Error>&) {}
  virtual void peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                                     const std::shared_ptr<Descriptor>&,
                                                     const std::optional<Error>&) {}
  virtual void peripheralDidWriteValueForDescriptor(const std::shared_ptr<Peripheral>&,
                                                    const std::shared_ptr<Descriptor>&,
                                                    const std::optional<Error>&) {}
  // The answer to Peripheral::readRSSI, in dBm (0 with an error).
  virtual void peripheralDidReadRSSI(const std::shared_ptr<Peripheral>&,
                                     int64_t /*RSSI*/,
                                     const std::optional<Error>&) {}
};

}  // namespace platform::bluetooth
