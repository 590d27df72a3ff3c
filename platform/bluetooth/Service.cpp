/*
 * Holds the changing parts of the GATT objects: discovered children, values and the notifying
 * flag. Each object has its own mutex, and getters return copies, so a caller can walk a list
 * while a later discovery extends it. The list setters all go through mergeByHandle, which takes
 * no lock itself and relies on the setter holding it.
 */
#include "platform/bluetooth/Service.h"

#include <algorithm>

#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"

namespace platform::bluetooth {

namespace {
// Adds the found objects to the list, keeping the peripheral's (handle) order and each object once.
template <typename T>
void mergeByHandle(std::optional<std::vector<std::shared_ptr<T>>>& list,
                   const std::vector<std::shared_ptr<T>>& found) {
  // An empty answer still creates the list, which sets it apart from nullopt, the state before
  // discovery.
  if (!list)
    list.emplace();
  for (const auto& item : found)
    if (std::find(list->begin(), list->end(), item) == list->end())
      list->push_back(item);
  std::stable_sort(list->begin(), list->end(),
                   [](const auto& a, const auto& b) { return a->handle() < b->handle(); });
}
}  // namespace

std::optional<std::vector<std::shared_ptr<Characteristic>>> Service::characteristics() const {
  std::lock_guard lock(mutex_);
  return characteristics_;
}

std::optional<std::vector<std::shared_ptr<Service>>> Service::includedServices() const {
  std::lock_guard lock(mutex_);
  return includedServices_;
}

// Merges despite its name: a list holding handles 10 and 20, given 15, becomes 10, 15, 20, and
// nothing is taken out.
void Service::setCharacteristics(std::vector<std::shared_ptr<Characteristic>> list) {
  std::lock_guard lock(mutex_);
  mergeByHandle(characteristics_, list);
}

void Service::setIncludedServices(std::vector<std::shared_ptr<Service>> list) {
  std::lock_guard lock(mutex_);
  mergeByHandle(includedServices_, list);
}

std::string Service::description() const {
  return "<Service " + uuid_.UUIDString() + (isPrimary_ ? " primary" : "") + ">";
}

// Gives nullopt both when no value is held and when the held Value is not data; valueObject
// returns it whatever its kind.
std::optional<Data> Characteristic::value() const {
  std::lock_guard lock(mutex_);
  if (const Data* bytes = value_.asData())
    return *bytes;
  return std::nullopt;
}

Value Characteristic::valueObject() const {
  std::lock_guard lock(mutex_);
  return value_;
}

bool Characteristic::isNotifying() const {
  std::lock_guard lock(mutex_);
  return notifying_;
}

std::optional<std::vector<std::shared_ptr<Descriptor>>> Characteristic::descriptors() const {
  std::lock_guard lock(mutex_);
  return descriptors_;
}

void Characteristic::setValue(std::optional<Data> value) {
  // The Value is built before locking to keep the lock short; nullopt becomes an empty Value.
  Value held = value ? Value(std::move(*value)) : Value();
  std::lock_guard lock(mutex_);
  value_ = std::move(held);
}

void Characteristic::setNotifying(bool notifying) {
  std::lock_guard lock(mutex_);
  notifying_ = notifying;
}

void Characteristic::setDescriptors(std::vector<std::shared_ptr<Descriptor>> list) {
  std::lock_guard lock(mutex_);
  mergeByHandle(descriptors_, list);
}

std::string Characteristic::description() const {
  return "<Characteristic " + uuid_.UUIDString() + ">";
}

Value Descriptor::value() const {
  std::lock_guard lock(mutex_);
  return value_;
}

void Descriptor::setValue(Value value) {
  std::lock_guard lock(mutex_);
  value_ = std::move(value);
}

std::string Descriptor::description() const {
  return "<Descriptor " + uuid_.UUIDString() + ">";
}

// Chooses the kind of Value by the descriptor's type: a number for 2900, 2902 and 2903, text for
// 2901, the raw bytes for other types.
Value Descriptor::valueFromBytes(const BluetoothUUID& type, const Data& bytes) {
  auto shortType = type.shortValue();
  if (shortType == 0x2900 || shortType == 0x2902 || shortType == 0x2903) {
    uint64_t number = 0;
    // Little-endian, at most two bytes: 02 00 gives 2 and 00 01 gives 256. A single byte stands
    // for itself, empty data gives 0, and bytes after the second are ignored.
    for (size_t i = 0; i < bytes.size() && i < 2; ++i)
      number |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return Value(number);
  }
  if (shortType == 0x2901)
    return Value(bytes.toString());
  return Value(bytes);
}

}  // namespace platform::bluetooth
