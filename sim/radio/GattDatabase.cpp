/*
 * Builds and searches the attribute tree of a simulated device. One counter numbers services,
 * characteristics and descriptors alike, so a handle names one attribute across the whole table. A
 * parent must be added before its children, because the add methods look it up by handle and throw
 * when it is missing. Lookups walk the nested vectors and return nullptr when nothing matches.
 */
#include "sim/radio/GattDatabase.h"

#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/foundation/Error.h"

namespace sim {

namespace CP = platform::bluetooth::CharacteristicProperty;

AttributeHandle GattDatabase::addService(const BluetoothUUID& uuid, bool isPrimary) {
  GattService s;
  s.handle = next_++;
  s.uuid = uuid;
  s.isPrimary = isPrimary;
  services_.push_back(std::move(s));
  return services_.back().handle;
}

// Both services must already exist, so the included one is added before this call; only its handle
// is stored.
void GattDatabase::addIncludedService(AttributeHandle service, AttributeHandle included) {
  auto* s = this->service(service);
  if (!s || !this->service(included))
    throw platform::Exception("IllegalArgumentException", "no such service");
  s->includedServices.push_back(included);
}

AttributeHandle GattDatabase::addCharacteristic(AttributeHandle service,
                                                const BluetoothUUID& uuid,
                                                uint32_t properties,
                                                Data value) {
  auto* s = this->service(service);
  if (!s)
    throw platform::Exception("IllegalArgumentException", "no such service");
  GattCharacteristic c;
  c.handle = next_++;
  c.service = service;
  c.uuid = uuid;
  c.properties = properties;
  c.value = std::move(value);
  // In a new table the service gets handle 1, a notifying characteristic 2, this descriptor 3 and
  // the next characteristic 4. The value 00 00 means neither notifications nor indications are
  // enabled.
  if (properties & (CP::Notify | CP::Indicate))
    c.descriptors.push_back({next_++, ClientConfiguration, Data{0x00, 0x00}});
  s->characteristics.push_back(std::move(c));
  return s->characteristics.back().handle;
}

AttributeHandle GattDatabase::addDescriptor(AttributeHandle characteristic,
                                            const BluetoothUUID& uuid,
                                            Data value) {
  auto* c = this->characteristic(characteristic);
  if (!c)
    throw platform::Exception("IllegalArgumentException", "no such characteristic");
  c->descriptors.push_back({next_++, uuid, std::move(value)});
  return c->descriptors.back().handle;
}

// The pointer leads into a vector, so a later addService may invalidate it; the handle stays
// valid.
GattService* GattDatabase::service(AttributeHandle handle) {
  for (auto& s : services_)
    if (s.handle == handle)
      return &s;
  return nullptr;
}

GattCharacteristic* GattDatabase::characteristic(AttributeHandle handle) {
  for (auto& s : services_)
    for (auto& c : s.characteristics)
      if (c.handle == handle)
        return &c;
  return nullptr;
}

GattCharacteristic* GattDatabase::characteristic(const BluetoothUUID& uuid) {
  GattCharacteristic* found = nullptr;
  // The search goes on after a match because a characteristic added late to an early service has a
  // higher handle than one in a later service.
  for (auto& s : services_)
    for (auto& c : s.characteristics)
      if (c.uuid == uuid && (!found || c.handle < found->handle))
        found = &c;
  return found;
}

GattDescriptor* GattDatabase::descriptor(AttributeHandle handle) {
  for (auto& s : services_)
    for (auto& c : s.characteristics)
      for (auto& d : c.descriptors)
        if (d.handle == handle)
          return &d;
  return nullptr;
}

GattCharacteristic* GattDatabase::characteristicOfDescriptor(AttributeHandle descriptor) {
  for (auto& s : services_)
    for (auto& c : s.characteristics)
      for (auto& d : c.descriptors)
        if (d.handle == descriptor)
          return &c;
  return nullptr;
}

}  // namespace sim
