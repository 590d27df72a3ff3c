/*
 * Holds what a simulated peripheral is set up to do and answers GATT requests from handlers or,
 * where none is set, from the values in its database. Setters change state under a lock that
 * becomes the radio's once the device is added, and the radio reads that state when its scheduled
 * work runs. Requests arrive through the virtual hooks, which rely on the caller holding the lock.
 * Notifications, disconnections and delayed work go the other way, through a weak pointer to the
 * radio, and reach nobody when there is none.
 */
#include "sim/radio/SimulatedDevice.h"

#include "platform/bluetooth/BluetoothError.h"
#include "sim/radio/SimulatedRadio.h"

namespace sim {

using platform::bluetooth::ATTError;
using platform::bluetooth::WriteType;
namespace CP = platform::bluetooth::CharacteristicProperty;

// identifier_ is declared before name_ and so is initialised first, while name still holds its
// text; hashing after the move could give another identifier. The mutex made here serves until
// addDevice() puts the radio's in its place.
SimulatedDevice::SimulatedDevice(std::string name, std::optional<platform::UUID> identifier)
    : identifier_(identifier ? *identifier : identifierFor(name)),
      name_(std::move(name)),
      mutex_(std::make_shared<std::recursive_mutex>()) {}

platform::UUID SimulatedDevice::identifierFor(std::string_view name) {
  // Two FNV-1a passes with different seeds fill the 16 bytes; then the version-4 and variant bits.
  platform::UUID::Bytes bytes{};
  const uint64_t seeds[2] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull};
  for (int half = 0; half < 2; ++half) {
    uint64_t h = seeds[half];
    // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
    // hashes alike on every platform. An empty name leaves the seed as it is.
    for (char c : name)
      h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // The highest byte goes first: i = 0 shifts by 56 and i = 7 by 0, and the second half starts
    // at bytes[8].
    for (int i = 0; i < 8; ++i)
      bytes[half * 8 + i] = static_cast<uint8_t>(h >> (56 - 8 * i));
  }
  // Only the upper bits change: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return platform::UUID(bytes);
}

std::string SimulatedDevice::name() const {
  return name_;
}

SimulatedDevice::Advertising SimulatedDevice::advertising() const {
  std::lock_guard lock(*mutex_);
  return advertising_;
}

void SimulatedDevice::setAdvertising(Advertising advertising) {
  std::lock_guard lock(*mutex_);
  // Only a change from off to on restarts the instant from which scheduleReport() counts
  // intervals; other changes keep the rhythm. The comparison must come before advertising_ is
  // overwritten.
  bool starts = advertising.enabled && !advertising_.enabled;
  advertising_ = std::move(advertising);
  if (starts)
    advertisingSince_ = platform::Clock::monotonicNow();
  if (auto r = radio_.lock())
    r->advertisingChanged(shared_from_this());
}

void SimulatedDevice::startAdvertising() {
  auto a = advertising();
  a.enabled = true;
  setAdvertising(a);
}

// Links that are up stay up, and a report already scheduled is dropped when deliverReport() finds
// the device invisible.
void SimulatedDevice::stopAdvertising() {
  auto a = advertising();
  a.enabled = false;
  setAdvertising(a);
}

// The radio need not be told: reports and RSSI reads take the value at the moment they run.
void SimulatedDevice::setRSSI(int64_t rssi) {
  std::lock_guard lock(*mutex_);
  advertising_.rssi = rssi;
}

SimulatedDevice::Timing SimulatedDevice::timing() const {
  std::lock_guard lock(*mutex_);
  return timing_;
}

// Work already scheduled keeps its due time; the new values count for what is scheduled next.
void SimulatedDevice::setTiming(Timing timing) {
  std::lock_guard lock(*mutex_);
  timing_ = timing;
}

void SimulatedDevice::setMtu(size_t mtu) {
  std::lock_guard lock(*mutex_);
  // The floor keeps mtu_ - 3 from wrapping around in unsigned arithmetic: setMtu(2) stores 23,
  // which leaves 20 bytes for a write without response.
  mtu_ = mtu < 23 ? 23 : mtu;
}

void SimulatedDevice::setMaximumWriteLengthWithResponse(size_t length) {
  std::lock_guard lock(*mutex_);
  maximumWriteWithResponse_ = length;
}

size_t SimulatedDevice::maximumWriteValueLength(WriteType type) const {
  std::lock_guard lock(*mutex_);
  return type == WriteType::WithoutResponse ? mtu_ - 3 : maximumWriteWithResponse_;
}

platform::bluetooth::WriteValueLengths SimulatedDevice::maximumWriteValueLengths() const {
  std::lock_guard lock(*mutex_);
  return {mtu_ - 3, maximumWriteWithResponse_};
}

// Each attempt that completes uses up one: with a count of 2 the first two fail and the third goes
// through. Zero or less turns the fault off.
void SimulatedDevice::failConnects(int count, platform::Error error) {
  std::lock_guard lock(*mutex_);
  faults_.failConnects = count;
  faults_.connectError = std::move(error);
}

// Holds one drop at a time, so a second call replaces the first; the radio clears it when it
// fires.
void SimulatedDevice::dropLink(DeviceFaults::LinkDrop drop) {
  std::lock_guard lock(*mutex_);
  faults_.linkDrop = std::move(drop);
}

void SimulatedDevice::failDiscovery(DeviceFaults::DiscoveryFault fault) {
  std::lock_guard lock(*mutex_);
  faults_.discovery = std::move(fault);
}

// Faults add up here: attributeFault() takes the first in the list that matches and still has uses
// left.
void SimulatedDevice::failAttribute(DeviceFaults::AttributeFault fault) {
  std::lock_guard lock(*mutex_);
  faults_.attribute.push_back(std::move(fault));
}

void SimulatedDevice::raceNotificationWithRead(const BluetoothUUID& characteristic, Data value) {
  std::lock_guard lock(*mutex_);
  faults_.notificationBeforeRead = DeviceFaults::NotificationRace{characteristic, std::move(value)};
}

DeviceFaults SimulatedDevice::faults() const {
  std::lock_guard lock(*mutex_);
  return faults_;
}

// Handlers are found by UUID, so characteristics with the same UUID in different services share
// one, and a later call replaces the earlier handler.
void SimulatedDevice::onRead(const BluetoothUUID& characteristic, ReadHandler handler) {
  std::lock_guard lock(*mutex_);
  readHandlers_[characteristic] = std::move(handler);
}

void SimulatedDevice::onWrite(const BluetoothUUID& characteristic, WriteHandler handler) {
  std::lock_guard lock(*mutex_);
  writeHandlers_[characteristic] = std::move(handler);
}

void SimulatedDevice::onSetNotify(const BluetoothUUID& characteristic, NotifyHandler handler) {
  std::lock_guard lock(*mutex_);
  notifyHandlers_[characteristic] = std::move(handler);
}

void SimulatedDevice::onReadDescriptor(const BluetoothUUID& descriptor,
                                       DescriptorReadHandler handler) {
  std::lock_guard lock(*mutex_);
  descriptorReadHandlers_[descriptor] = std::move(handler);
}

void SimulatedDevice::onWriteDescriptor(const BluetoothUUID& descriptor,
                                        DescriptorWriteHandler handler) {
  std::lock_guard lock(*mutex_);
  descriptorWriteHandlers_[descriptor] = std::move(handler);
}

bool SimulatedDevice::notify(const BluetoothUUID& characteristic, Data value) {
  std::lock_guard lock(*mutex_);
  auto r = radio_.lock();
  return r && r->notify(*this, characteristic, std::move(value));
}

bool SimulatedDevice::notify(GattCharacteristic& characteristic, Data value) {
  std::lock_guard lock(*mutex_);
  auto r = radio_.lock();
  if (!r) {
    // Off the radio the value is still kept, so a later read answers with it.
    characteristic.value = std::move(value);
    return false;
  }
  return r->notify(*this, characteristic, std::move(value));
}

void SimulatedDevice::disconnect() {
  std::lock_guard lock(*mutex_);
  if (auto r = radio_.lock())
    r->disconnectDevice(*this);
}

void SimulatedDevice::after(platform::Duration delay, std::function<void()> work) {
  std::lock_guard lock(*mutex_);
  // Without a radio the work is dropped. The weak pointer is checked when the delay is over, so
  // the work is skipped if the device has been destroyed by then.
  if (auto r = radio_.lock())
    r->schedule(delay, [weak = weak_from_this(), work = std::move(work)] {
      if (weak.lock())
        work();
    });
}

void SimulatedDevice::scheduleWhileAlive(platform::Duration delay, std::function<void()> work) {
  std::lock_guard lock(*mutex_);
  if (auto r = radio_.lock())
    r->schedule(delay, std::move(work));
}

bool SimulatedDevice::isConnected() const {
  std::lock_guard lock(*mutex_);
  auto r = radio_.lock();
  return r && r->deviceLinked(identifier_);
}

bool SimulatedDevice::isSubscribed(const BluetoothUUID& characteristic) const {
  std::lock_guard lock(*mutex_);
  auto r = radio_.lock();
  if (!r)
    return false;
  // Subscriptions are stored by handle, so the UUID is first resolved in the database.
  const auto* c = database_.characteristic(characteristic);
  if (!c)
    return false;
  for (auto& [key, link] : r->links_)
    if (link.device == identifier_ && link.connected && link.subscriptions.count(c->handle))
      return true;
  return false;
}

GattResponse SimulatedDevice::read(GattCharacteristic& c) {
  // A handler takes over completely: the property check below is skipped, so it can answer for a
  // characteristic that does not allow reads.
  if (auto it = readHandlers_.find(c.uuid); it != readHandlers_.end())
    return it->second(c);
  if (!(c.properties & CP::Read))
    return GattResponse::att(ATTError::ReadNotPermitted);
  return GattResponse::value(c.value);
}

GattResponse SimulatedDevice::write(GattCharacteristic& c, const Data& value, WriteType type) {
  // With a handler the stored value stays as it was, since the handler gets the characteristic as
  // const.
  if (auto it = writeHandlers_.find(c.uuid); it != writeHandlers_.end())
    return it->second(c, value, type);
  // The two write types need different properties: with only Write set, a write without response
  // is refused.
  uint32_t needed = type == WriteType::WithResponse ? CP::Write : CP::WriteWithoutResponse;
  if (!(c.properties & needed))
    return GattResponse::att(ATTError::WriteNotPermitted);
  c.value = value;
  return GattResponse::ok();
}

GattResponse SimulatedDevice::setNotify(GattCharacteristic& c, bool enabled) {
  if (auto it = notifyHandlers_.find(c.uuid); it != notifyHandlers_.end())
    return it->second(c, enabled);
  if (!(c.properties & (CP::Notify | CP::Indicate)))
    return GattResponse::att(ATTError::RequestNotSupported);
  return GattResponse::ok();
}

void SimulatedDevice::didSetNotify(GattCharacteristic&, bool) {}

// The radio answers reads of the client configuration descriptor itself, so they do not come here.
GattResponse SimulatedDevice::readDescriptor(GattDescriptor& d) {
  if (auto it = descriptorReadHandlers_.find(d.uuid); it != descriptorReadHandlers_.end())
    return it->second(d);
  return GattResponse::value(d.value);
}

GattResponse SimulatedDevice::writeDescriptor(GattDescriptor& d, const Data& value) {
  if (auto it = descriptorWriteHandlers_.find(d.uuid); it != descriptorWriteHandlers_.end())
    return it->second(d, value);
  d.value = value;
  return GattResponse::ok();
}

}  // namespace sim
