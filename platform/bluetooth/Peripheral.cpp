/*
 * Forwards a remote device's requests to the Bluetooth stack and keeps what is known of the
 * device. A request finds the stack through the weakly held central and passes the identifier with
 * an attribute handle; without a central it falls away silently. In the other direction the
 * central uses the private methods to turn handles into objects, merge discovered services and
 * change name or state. One mutex guards the changing fields, and both the stack and the observers
 * are called with it released.
 */
#include "platform/bluetooth/Peripheral.h"

#include <algorithm>

#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/bluetooth/PeripheralStateObserver.h"
#include "platform/bluetooth/Service.h"
#include "platform/foundation/Error.h"

namespace platform::bluetooth {

Peripheral::Peripheral(platform::UUID identifier, std::weak_ptr<CentralManager> central)
    : identifier_(std::move(identifier)), central_(std::move(central)) {}

std::optional<std::string> Peripheral::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

PeripheralState Peripheral::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// The caller gets a strong reference, so the delegate outlives the call made on it; null once the
// delegate is gone or when none was set.
std::shared_ptr<PeripheralDelegate> Peripheral::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void Peripheral::setDelegate(std::weak_ptr<PeripheralDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

// Adding the same observer and context twice makes two entries and two reports per change. A null
// observer is ignored.
void Peripheral::addStateObserver(const std::shared_ptr<PeripheralStateObserver>& observer,
                                  const void* context) {
  if (!observer)
    return;
  PeripheralState current;
  {
    // The entry is added and the state read under one lock, so no change can slip between them: an
    // earlier one is in current, a later one is reported by setState.
    std::lock_guard lock(mutex_);
    stateObservations_.push_back({observer.get(), observer, context});
    current = state_;
  }
  // Called after the lock is released, because an observer that asks for state() or removes itself
  // here would otherwise block on the same non-recursive mutex.
  observer->observePeripheralState(weak_from_this().lock(), current, context);
}

// Takes off the first matching entry only, so a pair added twice needs two removals. The raw key
// is compared, not the weak pointer, which lets an observer remove itself from its own destructor,
// when the weak pointer can no longer be locked.
void Peripheral::removeStateObserver(const PeripheralStateObserver* observer, const void* context) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(
      stateObservations_.begin(), stateObservations_.end(),
      [&](const StateObservation& o) { return o.key == observer && o.context == context; });
  if (it != stateObservations_.end())
    stateObservations_.erase(it);
}

std::optional<std::vector<std::shared_ptr<Service>>> Peripheral::services() const {
  std::lock_guard lock(mutex_);
  return services_;
}

// The returned strong pointer keeps the backend alive for the length of one request. Callers must
// expect null, which is what remains once the central has gone.
std::shared_ptr<CentralBackend> Peripheral::backend() const {
  auto central = central_.lock();
  return central ? central->backend() : nullptr;
}

void Peripheral::discoverServices(std::optional<std::vector<BluetoothUUID>> serviceUUIDs) {
  if (auto b = backend())
    b->discoverServices(identifier_, std::move(serviceUUIDs));
}

// The service is named to the stack by its handle, not its UUID, since one peripheral may hold
// several services with the same UUID.
void Peripheral::discoverIncludedServices(
    std::optional<std::vector<BluetoothUUID>> includedServiceUUIDs,
    const std::shared_ptr<Service>& service) {
  if (!service)
    return;
  if (auto b = backend())
    b->discoverIncludedServices(identifier_, service->handle(), std::move(includedServiceUUIDs));
}

void Peripheral::discoverCharacteristics(
    std::optional<std::vector<BluetoothUUID>> characteristicUUIDs,
    const std::shared_ptr<Service>& service) {
  if (!service)
    return;
  if (auto b = backend())
    b->discoverCharacteristics(identifier_, service->handle(), std::move(characteristicUUIDs));
}

void Peripheral::discoverDescriptorsForCharacteristic(
    const std::shared_ptr<Characteristic>& characteristic) {
  if (!characteristic)
    return;
  if (auto b = backend())
    b->discoverDescriptors(identifier_, characteristic->handle());
}

void Peripheral::readValueForCharacteristic(const std::shared_ptr<Characteristic>& characteristic) {
  if (!characteristic)
    return;
  if (auto b = backend())
    b->readValue(identifier_, characteristic->handle());
}

void Peripheral::writeValue(const Data& data,
                            const std::shared_ptr<Characteristic>& characteristic,
                            WriteType type) {
  if (!characteristic)
    return;
  if (auto b = backend())
    b->writeValue(identifier_, characteristic->handle(), data, type);
}

void Peripheral::setNotifyValue(bool enabled,
                                const std::shared_ptr<Characteristic>& characteristic) {
  if (!characteristic)
    return;
  if (auto b = backend())
    b->setNotifyValue(identifier_, characteristic->handle(), enabled);
}

void Peripheral::readValueForDescriptor(const std::shared_ptr<Descriptor>& descriptor) {
  if (!descriptor)
    return;
  if (auto b = backend())
    b->readDescriptorValue(identifier_, descriptor->handle());
}

void Peripheral::readRSSI() {
  if (auto b = backend())
    b->readRSSI(identifier_);
}

void Peripheral::writeValue(const Data& data, const std::shared_ptr<Descriptor>& descriptor) {
  if (!descriptor)
    return;
  // Checked before the backend is looked up, so the exception is raised even when there is no
  // central. A null descriptor has already returned and does not raise.
  if (descriptor->uuid() == BluetoothUUID(0x2902))
    throw Exception("NSInternalInconsistencyException",
                    "the client configuration descriptor is set with setNotifyValue");
  if (auto b = backend())
    b->writeDescriptorValue(identifier_, descriptor->handle(), data);
}

// Gives 0 without a central, so code that splits data into pieces of this length must handle 0
// before dividing or looping.
size_t Peripheral::maximumWriteValueLengthForType(WriteType type) const {
  auto b = backend();
  return b ? b->maximumWriteValueLength(identifier_, type) : 0;
}

WriteValueLengths Peripheral::maximumWriteValueLengths() const {
  auto b = backend();
  return b ? b->maximumWriteValueLengths(identifier_) : WriteValueLengths{};
}

// Takes the lock through name(), so it must not be called while mutex_ is held. A nameless device
// shows its identifier alone.
std::string Peripheral::description() const {
  auto n = name();
  return "<Peripheral " + identifier_.uuidString() + (n ? " " + *n : std::string()) + ">";
}

// Looks the handle up and fills the slot under one lock. A handle seen again with the same UUID
// gives the same object, with isPrimary as first reported; a different UUID at that handle gets a
// new object. For example, handle 12 reported twice as 180F yields one Service, and a later report
// of it as 180A replaces that one in the map, while holders of the old object keep it.
std::shared_ptr<Service> Peripheral::serviceFor(const ServiceInfo& info) {
  std::lock_guard lock(mutex_);
  auto& slot = serviceByHandle_[info.handle];
  if (!slot || !(slot->uuid() == info.uuid))
    slot = std::make_shared<Service>(info.handle, info.uuid, info.isPrimary, weak_from_this());
  return slot;
}

// Same reuse rule as serviceFor: on a repeated report the properties and service given the first
// time stay.
std::shared_ptr<Characteristic> Peripheral::characteristicFor(
    const CharacteristicInfo& info,
    const std::shared_ptr<Service>& service) {
  std::lock_guard lock(mutex_);
  auto& slot = characteristicByHandle_[info.handle];
  if (!slot || !(slot->uuid() == info.uuid))
    slot = std::make_shared<Characteristic>(info.handle, info.uuid, info.properties, service);
  return slot;
}

std::shared_ptr<Descriptor> Peripheral::descriptorFor(
    const DescriptorInfo& info,
    const std::shared_ptr<Characteristic>& owner) {
  std::lock_guard lock(mutex_);
  auto& slot = descriptorByHandle_[info.handle];
  if (!slot || !(slot->uuid() == info.uuid))
    slot = std::make_shared<Descriptor>(info.handle, info.uuid, owner);
  return slot;
}

// Uses find rather than the index operator, which would insert an empty slot for an unknown
// handle. Unknown handles give null.
std::shared_ptr<Service> Peripheral::findService(AttributeHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = serviceByHandle_.find(handle);
  return it == serviceByHandle_.end() ? nullptr : it->second;
}

std::shared_ptr<Characteristic> Peripheral::findCharacteristic(AttributeHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = characteristicByHandle_.find(handle);
  return it == characteristicByHandle_.end() ? nullptr : it->second;
}

std::shared_ptr<Descriptor> Peripheral::findDescriptor(AttributeHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = descriptorByHandle_.find(handle);
  return it == descriptorByHandle_.end() ? nullptr : it->second;
}

// A missing name leaves the known one in place, so a report without a name does not erase it.
void Peripheral::setName(std::optional<std::string> name) {
  if (!name)
    return;
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

// Setting the state it already has reports nothing. Otherwise the live observers are gathered
// under the lock and called after it, in the order they were added.
void Peripheral::setState(PeripheralState state) {
  std::vector<std::pair<std::shared_ptr<PeripheralStateObserver>, const void*>> targets;
  {
    std::lock_guard lock(mutex_);
    if (state_ == state)
      return;
    state_ = state;
    // Observers that died without removing themselves are cleared out here.
    std::erase_if(stateObservations_,
                  [](const StateObservation& o) { return o.observer.expired(); });
    // Strong references keep each observer alive until its report is done, even if its owner lets
    // go meanwhile. One that is removed during the round still hears this change.
    for (const auto& o : stateObservations_)
      if (auto observer = o.observer.lock())
        targets.emplace_back(std::move(observer), o.context);
  }
  if (targets.empty())
    return;
  // Locking the weak pointer gives null where shared_from_this would throw, if no shared owner is
  // left.
  auto self = weak_from_this().lock();
  for (const auto& [observer, context] : targets)
    observer->observePeripheralState(self, state, context);
}

// Adds to earlier results instead of replacing them, so a discovery limited to some UUIDs does not
// drop services found before. Duplicates are told by pointer, which works because serviceFor
// returns one object per handle. Handles 16 and 48 merged with 32 give 16, 32, 48.
void Peripheral::mergeServices(const std::vector<std::shared_ptr<Service>>& found) {
  std::lock_guard lock(mutex_);
  // Made even when nothing was found: an empty list means discovered with no result, nullopt means
  // not yet discovered.
  if (!services_)
    services_.emplace();
  for (const auto& s : found)
    if (std::find(services_->begin(), services_->end(), s) == services_->end())
      services_->push_back(s);
  std::stable_sort(services_->begin(), services_->end(),
                   [](const auto& a, const auto& b) { return a->handle() < b->handle(); });
}

// The list and the three maps are cleared together, otherwise a find by handle could return an
// object of the previous connection. Name, state, delegate and observers stay.
void Peripheral::forgetAttributes() {
  std::lock_guard lock(mutex_);
  services_.reset();
  serviceByHandle_.clear();
  characteristicByHandle_.clear();
  descriptorByHandle_.clear();
}

}  // namespace platform::bluetooth
