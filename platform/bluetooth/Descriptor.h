// Descriptor: one descriptor of a discovered characteristic. Its value is given as the platform
// gives it, by descriptor type: a number for the extended properties (2900), the client and server
// configurations (2902, 2903); a string for the user description (2901); bytes for every other
// descriptor; absent before the first read.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralBackend.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {

class Characteristic;

class Descriptor : public Object {
 public:
  // Made by the central only.
  Descriptor(AttributeHandle handle,
             BluetoothUUID uuid,
             std::weak_ptr<Characteristic> characteristic)
      : handle_(handle), uuid_(std::move(uuid)), characteristic_(characteristic) {}

  const BluetoothUUID& uuid() const { return uuid_; }
  std::shared_ptr<Characteristic> characteristic() const { return characteristic_.lock(); }
  Value value() const;

  std::string description() const override;

  // The value the platform shows for these bytes of a descriptor of this type.
  static Value valueFromBytes(const BluetoothUUID& type, const Data& bytes);

  AttributeHandle handle() const { return handle_; }
  void setValue(Value value);

 private:
  const AttributeHandle handle_;
  const BluetoothUUID uuid_;
  const std::weak_ptr<Characteristic> characteristic_;
  mutable std::mutex mutex_;
  Value value_;
};

}  // namespace platform::bluetooth
