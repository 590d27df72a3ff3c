// Characteristic: one characteristic of a discovered service (see Service.h for what the GATT
// objects promise). Its value is the last read answer or notification; nullopt before any.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {

class Service;
class Descriptor;

class Characteristic : public Object {
 public:
  // Made by the central only.
  Characteristic(AttributeHandle handle,
                 BluetoothUUID uuid,
                 uint32_t properties,
                 std::weak_ptr<Service> service)
      : handle_(handle), uuid_(std::move(uuid)), properties_(properties), service_(service) {}

  const BluetoothUUID& uuid() const { return uuid_; }
  // The platform's property bits (CharacteristicProperty).
  uint32_t properties() const { return properties_; }
  std::shared_ptr<Service> service() const { return service_.lock(); }
  std::optional<Data> value() const;
  // The same value as a Value holding the bytes (absent before any), shared rather than copied.
  Value valueObject() const;
  bool isNotifying() const;
  // Discovered descriptors; nullopt before their discovery.
  std::optional<std::vector<std::shared_ptr<Descriptor>>> descriptors() const;

  std::string description() const override;

  AttributeHandle handle() const { return handle_; }
  void setValue(std::optional<Data> value);
  void setNotifying(bool notifying);
  void setDescriptors(std::vector<std::shared_ptr<Descriptor>> list);

 private:
  const AttributeHandle handle_;
  const BluetoothUUID uuid_;
  const uint32_t properties_;
  const std::weak_ptr<Service> service_;
  mutable std::mutex mutex_;
  // Absent, or the bytes.
  Value value_;
  bool notifying_ = false;
  std::optional<std::vector<std::shared_ptr<Descriptor>>> descriptors_;
};

}  // namespace platform::bluetooth
