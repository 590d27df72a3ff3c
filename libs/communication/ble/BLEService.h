// BLEService, BLECharacteristic and BLEDescriptor: the device session's snapshot of a connected
// peripheral's GATT tree. Each node wraps one discovered platform object and makes its children
// when it is made; it never refreshes them. A node owns its children; a child's link to its
// parent does not own it and reads as none once the parent is gone. UUIDs are the platform's text
// in lower case, and lookups compare them case-insensitively, so a 16-bit UUID does not match its
// 128-bit expansion.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace platform::bluetooth {
class Service;
class Characteristic;
class Descriptor;
}  // namespace platform::bluetooth

namespace velmo {

class BLECharacteristic;
class BLEDescriptor;

class BLEService : public platform::Object, public std::enable_shared_from_this<BLEService> {
 public:
  // A missing service gives a node without characteristics.
  static std::shared_ptr<BLEService> create(std::shared_ptr<platform::bluetooth::Service> service);
  ~BLEService() override;

  // nullopt: every characteristic. A list (an empty one included): the characteristics whose
  // UUID equals one of the list case-insensitively, in the service's order, each once.
  std::vector<std::shared_ptr<BLECharacteristic>> getBleCharacteristics(
      const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids) const;
  // The first of getBleCharacteristics({uuid}), without building the lists; nullptr: none.
  std::shared_ptr<BLECharacteristic> firstBleCharacteristic(
      const platform::bluetooth::BluetoothUUID& uuid) const;
  std::string getUuid() const;
  // Whether getUuid() equals the text of `uuid` case-insensitively (the same form and value).
  bool hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const;

  std::shared_ptr<platform::bluetooth::Service> service() const;
  void setService(std::shared_ptr<platform::bluetooth::Service> service);
  std::vector<std::shared_ptr<BLECharacteristic>> bleCharacteristicsArray() const;
  void setBleCharacteristicsArray(std::vector<std::shared_ptr<BLECharacteristic>> array);
  std::string mTag() const;
  void setMTag(std::string tag);

  std::string description() const override { return mTag(); }

  // A count of the changes made through the setters of any node (service, characteristic or
  // parent/child links): what a lookup of the tree found holds while the count stays the same.
  static uint64_t treeGeneration();

 private:
  BLEService() = default;
  friend class BLECharacteristic;
  static void treeChanged();

  mutable std::mutex mutex_;
  std::shared_ptr<platform::bluetooth::Service> service_;
  std::vector<std::shared_ptr<BLECharacteristic>> bleCharacteristicsArray_;
  std::string mTag_;
};

class BLECharacteristic : public platform::Object,
                          public std::enable_shared_from_this<BLECharacteristic> {
 public:
  // The parent service may be missing.
  static std::shared_ptr<BLECharacteristic> create(
      std::shared_ptr<platform::bluetooth::Characteristic> characteristic,
      const std::shared_ptr<BLEService>& bleService = nullptr);
  ~BLECharacteristic() override;

  std::shared_ptr<BLEService> getBleService() const { return bleService_.lock(); }
  // nullopt or an empty list: every descriptor; otherwise those whose UUID equals one of the list
  // case-insensitively, in order, each once.
  std::vector<std::shared_ptr<BLEDescriptor>> getBleDescriptor(
      const std::optional<std::vector<platform::bluetooth::BluetoothUUID>>& uuids) const;
  // The current value; empty bytes (never none) before any read or notification.
  platform::Data getValue() const;
  std::string getUuid() const;
  bool hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const;
  // Whether both UUIDs read the same (both none included).
  bool hasSameUuid(const BLECharacteristic& other) const;
  // The platform's property bits, limited to the ten known ones (0x3FF).
  uint32_t getProperties() const;

  const std::string& mTag() const { return mTag_; }
  std::vector<std::shared_ptr<BLEDescriptor>> bleDescriptorArray() const;
  std::shared_ptr<platform::bluetooth::Characteristic> characteristic() const;
  void setCharacteristic(std::shared_ptr<platform::bluetooth::Characteristic> characteristic);

  std::string description() const override { return mTag_; }

 private:
  BLECharacteristic() = default;

  std::string mTag_;
  // Guards bleDescriptorArray_ (the lock of getBleDescriptor) and characteristic_.
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<BLEDescriptor>> bleDescriptorArray_;
  std::weak_ptr<BLEService> bleService_;
  std::shared_ptr<platform::bluetooth::Characteristic> characteristic_;
  // getUuid() of characteristic_, made when it is set: the link layer reads it for every packet.
  std::string uuidText_;
};

class BLEDescriptor : public platform::Object {
 public:
  // The parent characteristic may be missing.
  static std::shared_ptr<BLEDescriptor> create(
      std::shared_ptr<platform::bluetooth::Descriptor> descriptor,
      const std::shared_ptr<BLECharacteristic>& bleCharacteristic = nullptr);
  ~BLEDescriptor() override;

  std::shared_ptr<BLECharacteristic> getBleCharacteristic() const {
    return bleCharacteristic_.lock();
  }
  // The value as bytes: a string's UTF-8 bytes; a number as 16 bits, low byte first; bytes as
  // they are; none for anything else or no value.
  std::optional<platform::Data> getValue() const;
  std::string getUuid() const;
  bool hasUuid(const platform::bluetooth::BluetoothUUID& uuid) const;

  const std::string& mTag() const { return mTag_; }
  std::shared_ptr<platform::bluetooth::Descriptor> descriptor() const;
  void setDescriptor(std::shared_ptr<platform::bluetooth::Descriptor> descriptor);

  std::string description() const override { return mTag_; }

 private:
  BLEDescriptor() = default;

  std::string mTag_;
  std::weak_ptr<BLECharacteristic> bleCharacteristic_;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::bluetooth::Descriptor> descriptor_;
};

}  // namespace velmo
