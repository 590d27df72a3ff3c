// Service, Characteristic and Descriptor: the GATT objects of a connected peripheral, made by its
// central as discovery answers arrive. One attribute of one connection is always the same object,
// so the objects can be compared and kept. Values are updated on the central's delegate queue just
// before the delegate hears of them; reading them from other threads is safe.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/foundation/Object.h"

namespace platform::bluetooth {

class Peripheral;
class Characteristic;

class Service : public Object {
 public:
  // Made by the central only.
  Service(AttributeHandle handle,
          BluetoothUUID uuid,
          bool isPrimary,
          std::weak_ptr<Peripheral> peripheral)
      : handle_(handle), uuid_(std::move(uuid)), isPrimary_(isPrimary), peripheral_(peripheral) {}

  const BluetoothUUID& uuid() const { return uuid_; }
  bool isPrimary() const { return isPrimary_; }
  // The peripheral the service belongs to; nullptr once it is gone.
  std::shared_ptr<Peripheral> peripheral() const { return peripheral_.lock(); }
  // Discovered characteristics, in the peripheral's order; nullopt before their discovery.
  std::optional<std::vector<std::shared_ptr<Characteristic>>> characteristics() const;
  // Discovered included services; nullopt before their discovery.
  std::optional<std::vector<std::shared_ptr<Service>>> includedServices() const;

  std::string description() const override;

  AttributeHandle handle() const { return handle_; }
  void setCharacteristics(std::vector<std::shared_ptr<Characteristic>> list);
  void setIncludedServices(std::vector<std::shared_ptr<Service>> list);

 private:
  const AttributeHandle handle_;
  const BluetoothUUID uuid_;
  const bool isPrimary_;
  const std::weak_ptr<Peripheral> peripheral_;
  mutable std::mutex mutex_;
  std::optional<std::vector<std::shared_ptr<Characteristic>>> characteristics_;
  std::optional<std::vector<std::shared_ptr<Service>>> includedServices_;
};

}  // namespace platform::bluetooth
