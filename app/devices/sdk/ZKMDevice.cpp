/*
 * Joins a Bluetooth peripheral to a state machine: callbacks become posted events, and the states'
 * requests become GATT calls. create() sets up the delegate and the state tree once; after that
 * each transfer begins with its fields being reset and Start being posted. A request made through
 * a wrapper returns no result; the reply arrives later in a peripheral callback, which packs the
 * attribute and any error into a dictionary and posts it. The static helpers taking an event
 * object unpack that dictionary with the same keys, so packing and unpacking must change together.
 */
#include "devices/sdk/ZKMDevice.h"

#include <cstdio>

#include "devices/sdk/ZKMLog.h"
#include "devices/sdk/states/ZKMDeviceStates.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/DispatchQueue.h"

namespace vantaline::sdk {

namespace zkmdevice {

// Puts the error into an object so that it can travel inside a Value; without an error the Value
// is empty. errorOfEventObject looks for exactly this object type, so the two must stay matched.
platform::Value errorValue(const std::optional<platform::Error>& error) {
  return error ? platform::Value(std::make_shared<ZKMErrorObject>(*error)) : platform::Value();
}

// An event's object: the attribute under its key, and the error when there is one.
platform::Value eventObject(const char* key,
                            platform::Value attribute,
                            const std::optional<platform::Error>& error) {
  platform::Dictionary object;
  object.set(key, std::move(attribute));
  object.set(ZKMDevice::ErrorKey, errorValue(error));
  return platform::Value(std::move(object));
}

}  // namespace zkmdevice

std::shared_ptr<ZKMDevice> ZKMDevice::create(const std::shared_ptr<Peripheral>& peripheral,
                                             std::shared_ptr<platform::DispatchQueue> queue) {
  // The constructor is protected, which rules out std::make_shared; this static member may call it
  // directly.
  std::shared_ptr<ZKMDevice> device(new ZKMDevice(peripheral, std::move(queue)));
  // This has to follow the line above: initialize() uses shared_from_this(), which works only once
  // a shared_ptr owns the object.
  device->initialize();
  return device;
}

void ZKMDevice::initialize() {
  ZKMLogD("[IN] peripheral:%@ queue:%@", peripheral_, queue()->label());
  // The delegate interface is a separate base class from the state machine, so the pointer is cast
  // across with a dynamic cast. The result shares ownership with the session's other pointers.
  if (peripheral_)
    peripheral_->setDelegate(std::dynamic_pointer_cast<PeripheralDelegate>(shared_from_this()));
  // The tree comes first because the machine is then started in one of the states it adds.
  buildStateTree();
  startWithInitialStateClass(ZKMStateClass::of<InactiveState>());
}

// Only stores its arguments. A subclass with its own factory must also call initialize(), after a
// shared_ptr holds the object.
ZKMDevice::ZKMDevice(std::shared_ptr<Peripheral> peripheral,
                     std::shared_ptr<platform::DispatchQueue> queue)
    : ZKMStateMachine(std::move(queue)), peripheral_(std::move(peripheral)) {}

// Builds a tree up to four levels deep, for example ActiveState, AttributesDiscoveredState,
// NotificationEnabledState, UserRegisteringState. The nesting follows the progress of a session:
// discovery sits directly under ActiveState, reading and subscribing need discovered attributes,
// and user or record operations need notifications enabled. Each parent is added before its
// children; keep to that when inserting a state.
void ZKMDevice::buildStateTree() {
  // InactiveState and ActiveState are added without a parent, so they are the two roots.
  addState(ZKMState::state<InactiveState>());
  addState(ZKMState::state<ActiveState>());
  auto below = [this](std::shared_ptr<ZKMState> state, ZKMStateClass parent) {
    addState(state, parent);
  };
  const auto active = ZKMStateClass::of<ActiveState>();
  const auto discovered = ZKMStateClass::of<AttributesDiscoveredState>();
  const auto enabled = ZKMStateClass::of<NotificationEnabledState>();
  below(ZKMState::state<ServicesDiscoveringState>(), active);
  below(ZKMState::state<IncludedServicesDiscoveringState>(), active);
  below(ZKMState::state<CharacteristicsDiscoveringState>(), active);
  below(ZKMState::state<DescriptorsDiscoveringState>(), active);
  below(ZKMState::state<AttributesDiscoveredState>(), active);
  below(ZKMState::state<DeviceFeatureVerifyingState>(), discovered);
  below(ZKMState::state<DescriptorValuesReadingState>(), discovered);
  below(ZKMState::state<CharacteristicValuesReadingState>(), discovered);
  below(ZKMState::state<NotificationEnablingState>(), discovered);
  below(ZKMState::state<NotificationEnabledState>(), discovered);
  below(ZKMState::state<UserRegisteringState>(), enabled);
  below(ZKMState::state<UserAuthenticatingState>(), enabled);
  below(ZKMState::state<UserDataDeletingState>(), enabled);
  below(ZKMState::state<DatabaseChangeIncrementNotificationWaitingState>(), enabled);
  below(ZKMState::state<UserDataReadingState>(), enabled);
  below(ZKMState::state<UserDataWritingState>(), enabled);
  below(ZKMState::state<MeasurementRecordAccessControllingState>(), enabled);
  below(ZKMState::state<PlxMeasurementRecordAccessControllingState>(), enabled);
}

// Start, Cancel and the peripheral callbacks all pass through here, so a subclass that overrides
// this sees them all. The enum is cast because the machine takes plain integer events.
void ZKMDevice::post(ZKMDeviceEvent event, platform::Value object) {
  updateWithEvent(static_cast<uint64_t>(event), std::move(object));
}

std::string ZKMDevice::peripheralIdentifier() const {
  // The wrappers build their log line before they check the peripheral, so this has to cope with a
  // missing one.
  return peripheral_ ? peripheral_->identifier().uuidString() : "(null)";
}

std::string ZKMDevice::description() const {
  // 32 bytes leave ample room for a printed 64-bit pointer, commonly 18 characters with its 0x
  // prefix; snprintf would cut anything longer.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return std::string("<ZKMDevice: ") + address + " peripheral: " + peripheralIdentifier() + ">";
}

void ZKMDevice::startTransferWithDataObserverBlock(DataObserverBlock dataObserverBlock,
                                                   platform::Dictionary options) {
  ZKMLogD("[IN] dataObserver:%@ options:%@", dataObserverBlock, options);
  // The fields are set before Start is posted, so that a state handling it finds the new observer
  // and options and no leftovers from the previous transfer. They are written directly on the
  // caller's thread while the states use them on the session's queue, so call this on that queue.
  // The public m-prefixed fields are not reset here.
  dataObserverBlock_ = std::move(dataObserverBlock);
  options_ = std::move(options);
  deviceCategory_ = ZKMDeviceCategory::Unknown;
  supportedUserDataKeys_.reset();
  heightCharacteristicPresentationFormatData_.reset();
  registeredUserIndex_ = platform::Value();
  latestDatabaseChangeIncrement_ = platform::Value();
  temporaryMeasurementRecords_.reset();
  post(ZKMDeviceEvent::Start, platform::Value());
}

void ZKMDevice::cancelTransfer() {
  ZKMLogD("[IN]");
  // Only posts the event; the collected fields stay as they are, and what follows depends on the
  // state that handles it.
  post(ZKMDeviceEvent::Cancel, platform::Value());
}

void ZKMDevice::abortTransferWithReason(ZKMCompletionReason reason) {
  // The local shared_ptr keeps the delegate alive during the call. Nothing collected has been
  // cleared at this point, so the delegate can still read measurementRecords() from its callback.
  // Without a delegate the transition is requested all the same.
  if (auto d = delegate())
    d->deviceDidAbortTransferWithReason(std::static_pointer_cast<ZKMDevice>(shared_from_this()),
                                        reason);
  transitionToStateClass<InactiveState>();
}

std::optional<platform::Array> ZKMDevice::measurementRecords() const {
  // Returns a copy. An empty array means that records are being collected but none has arrived,
  // which differs from no value at all.
  return temporaryMeasurementRecords_;
}

std::optional<std::vector<std::shared_ptr<ZKMDevice::Service>>> ZKMDevice::allServices() const {
  auto services = peripheral_ ? peripheral_->services() : std::nullopt;
  if (!services)
    return std::nullopt;
  std::vector<std::shared_ptr<Service>> all;
  for (const auto& service : *services) {
    // Secondary services are skipped here because they are listed after the primary service that
    // includes them. With primaries A (including X) and B the result is A, X, B. Inclusion is
    // followed one level deep, and a service included by two primaries appears twice.
    if (!service->isPrimary())
      continue;
    all.push_back(service);
    if (auto included = service->includedServices())
      all.insert(all.end(), included->begin(), included->end());
  }
  return all;
}

std::shared_ptr<ZKMDevice::Service> ZKMDevice::serviceWithUUID(const BluetoothUUID& uuid) const {
  // The first match in the order of allServices() wins. Naming the optional in the condition keeps
  // the vector alive throughout the loop. A nullptr can mean either that discovery has not
  // happened or that the service is absent.
  if (auto all = allServices())
    for (const auto& service : *all)
      if (service->uuid() == uuid)
        return service;
  return nullptr;
}

std::shared_ptr<ZKMDevice::Characteristic> ZKMDevice::characteristicWithUUID(
    const std::shared_ptr<Service>& service,
    const BluetoothUUID& uuid) {
  // Accepting nullptr lets a caller pass the result of serviceWithUUID straight in without
  // checking it first.
  if (!service)
    return nullptr;
  if (auto list = service->characteristics())
    for (const auto& characteristic : *list)
      if (characteristic->uuid() == uuid)
        return characteristic;
  return nullptr;
}

std::shared_ptr<ZKMDevice::Descriptor> ZKMDevice::descriptorWithUUID(
    const std::shared_ptr<Characteristic>& characteristic,
    const BluetoothUUID& uuid) {
  // Likewise takes an unchecked result of characteristicWithUUID, so a missing service or
  // characteristic ends as nullptr here.
  if (!characteristic)
    return nullptr;
  if (auto list = characteristic->descriptors())
    for (const auto& descriptor : *list)
      if (descriptor->uuid() == uuid)
        return descriptor;
  return nullptr;
}

std::optional<platform::Error> ZKMDevice::errorOfEventObject(const platform::Value& object) {
  if (auto error = object[ErrorKey].objectAs<ZKMErrorObject>())
    return error->error();
  return std::nullopt;
}

std::shared_ptr<ZKMDevice::Service> ZKMDevice::serviceOfEventObject(const platform::Value& object) {
  // Both the key and the type must match: an event about a characteristic has nothing under this
  // key.
  return object[ServiceKey].objectAs<Service>();
}

std::shared_ptr<ZKMDevice::Characteristic> ZKMDevice::characteristicOfEventObject(
    const platform::Value& object) {
  return object[CharacteristicKey].objectAs<Characteristic>();
}

std::shared_ptr<ZKMDevice::Descriptor> ZKMDevice::descriptorOfEventObject(
    const platform::Value& object) {
  return object[DescriptorKey].objectAs<Descriptor>();
}

std::optional<platform::Data> ZKMDevice::characteristicValueOfEventObject(
    const platform::Value& object) {
  // Only Data counts. A descriptor event uses the same key but may hold another type, and then
  // this returns none.
  if (const platform::Data* value = object[ValueKey].asData())
    return *value;
  return std::nullopt;
}

// GATT wrappers.

void ZKMDevice::discoverServices(std::optional<std::vector<BluetoothUUID>> serviceUUIDs) {
  // Logging has to come before the call below, which moves the list away. With no peripheral the
  // request is logged but not made, so no event will answer it; the other wrappers behave the same
  // way.
  ZKMPlainLogD("-[CBPeripheral(%@) discoverServices:] serviceUUIDs:%@", peripheralIdentifier(),
               serviceUUIDs);
  if (peripheral_)
    peripheral_->discoverServices(std::move(serviceUUIDs));
}

void ZKMDevice::discoverIncludedServices(
    std::optional<std::vector<BluetoothUUID>> includedServiceUUIDs,
    const std::shared_ptr<Service>& service) {
  // The reply is an IncludedServicesDiscovered event naming this service, so a state that asks for
  // several services can tell the replies apart.
  ZKMPlainLogD(
      "-[CBPeripheral(%@) discoverIncludedServices:forService:] includedServiceUUIDs:%@ "
      "service:%@",
      peripheralIdentifier(), includedServiceUUIDs, service);
  if (peripheral_)
    peripheral_->discoverIncludedServices(std::move(includedServiceUUIDs), service);
}

void ZKMDevice::discoverCharacteristics(
    std::optional<std::vector<BluetoothUUID>> characteristicUUIDs,
    const std::shared_ptr<Service>& service) {
  ZKMPlainLogD(
      "-[CBPeripheral(%@) discoverCharacteristics:forService:] characteristicUUIDs:%@ service:%@",
      peripheralIdentifier(), characteristicUUIDs, service);
  // Answered by CharacteristicsDiscovered, again naming the service.
  if (peripheral_)
    peripheral_->discoverCharacteristics(std::move(characteristicUUIDs), service);
}

void ZKMDevice::readValueForCharacteristic(const std::shared_ptr<Characteristic>& characteristic) {
  ZKMPlainLogD("-[CBPeripheral(%@) readValueForCharacteristic:] characteristic:%@",
               peripheralIdentifier(), characteristic);
  // The value arrives as CharacteristicValueUpdated, the same event that a notification produces.
  // A waiting state has to compare the characteristic and cannot tell from the event whether it
  // was read or notified.
  if (peripheral_)
    peripheral_->readValueForCharacteristic(characteristic);
}

void ZKMDevice::writeValue(const platform::Data& data,
                           const std::shared_ptr<Characteristic>& characteristic,
                           platform::bluetooth::WriteType type) {
  ZKMPlainLogD(
      "-[CBPeripheral(%@) writeValue:forCharacteristic:type:] data:%@ characteristic:%@ type:%@",
      peripheralIdentifier(), data, characteristic, type);
  // In Core Bluetooth only a write with response is confirmed by a callback, so a state that waits
  // for WriteResponse must not write without response.
  if (peripheral_)
    peripheral_->writeValue(data, characteristic, type);
}

void ZKMDevice::setNotifyValue(bool enabled,
                               const std::shared_ptr<Characteristic>& characteristic) {
  ZKMPlainLogD("-[CBPeripheral(%@) setNotifyValue:forCharacteristic:] enabled:%@ characteristic:%@",
               peripheralIdentifier(), enabled, characteristic);
  // The outcome comes as NotificationStateUpdated; values sent by the device afterwards come as
  // CharacteristicValueUpdated.
  if (peripheral_)
    peripheral_->setNotifyValue(enabled, characteristic);
}

void ZKMDevice::discoverDescriptorsForCharacteristic(
    const std::shared_ptr<Characteristic>& characteristic) {
  ZKMPlainLogD("-[CBPeripheral(%@) discoverDescriptorsForCharacteristic:] characteristic:%@",
               peripheralIdentifier(), characteristic);
  // Answered by DescriptorsDiscovered; until then descriptorWithUUID may find nothing on this
  // characteristic.
  if (peripheral_)
    peripheral_->discoverDescriptorsForCharacteristic(characteristic);
}

void ZKMDevice::readValueForDescriptor(const std::shared_ptr<Descriptor>& descriptor) {
  ZKMPlainLogD("-[CBPeripheral(%@) readValueForDescriptor:] descriptor:%@", peripheralIdentifier(),
               descriptor);
  // Answered by DescriptorValueRead.
  if (peripheral_)
    peripheral_->readValueForDescriptor(descriptor);
}

void ZKMDevice::writeValue(const platform::Data& data,
                           const std::shared_ptr<Descriptor>& descriptor) {
  ZKMPlainLogD("-[CBPeripheral(%@) writeValue:forDescriptor:] data:%@ descriptor:%@",
               peripheralIdentifier(), data, descriptor);
  // This class overrides no callback for descriptor writes, so no event reports the end of this
  // one. Core Bluetooth does not accept the client configuration descriptor here; subscribing goes
  // through setNotifyValue.
  if (peripheral_)
    peripheral_->writeValue(data, descriptor);
}

// Peripheral callbacks.

void ZKMDevice::peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                              const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ error:%@", peripheral, error);
  // Stays empty on success: the discovered services are not in the event but are read from the
  // peripheral through allServices().
  platform::Value object;
  if (error)
    object = platform::Dictionary{{ErrorKey, zkmdevice::errorValue(error)}};
  post(ZKMDeviceEvent::ServicesDiscovered, std::move(object));
}

void ZKMDevice::peripheralDidDiscoverIncludedServicesForService(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Service>& service,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ service:%@ error:%@", peripheral, service, error);
  // The event names the service that was asked about, not the ones found; those are read from its
  // includedServices().
  post(ZKMDeviceEvent::IncludedServicesDiscovered,
       zkmdevice::eventObject(ServiceKey, platform::Value(service), error));
}

void ZKMDevice::peripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Service>& service,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ service:%@ error:%@", peripheral, service, error);
  post(ZKMDeviceEvent::CharacteristicsDiscovered,
       zkmdevice::eventObject(ServiceKey, platform::Value(service), error));
}

void ZKMDevice::peripheralDidDiscoverDescriptorsForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ characteristic:%@ error:%@", peripheral, characteristic, error);
  post(ZKMDeviceEvent::DescriptorsDiscovered,
       zkmdevice::eventObject(CharacteristicKey, platform::Value(characteristic), error));
}

void ZKMDevice::peripheralDidUpdateNotificationStateForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ characteristic:%@ error:%@", peripheral, characteristic, error);
  // The event does not say whether notifying is now on or off; a handler has the characteristic
  // and the error to go by.
  post(ZKMDeviceEvent::NotificationStateUpdated,
       zkmdevice::eventObject(CharacteristicKey, platform::Value(characteristic), error));
}

void ZKMDevice::peripheralDidUpdateValueForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ characteristic:%@ error:%@", peripheral, characteristic, error);
  platform::Value object =
      zkmdevice::eventObject(CharacteristicKey, platform::Value(characteristic), error);
  // An error brings no new value: the event then carries none.
  if (auto value = characteristic && !error ? characteristic->value() : std::nullopt) {
    // The dictionary inside the Value is copied, extended and put back. The dereference holds
    // because eventObject always returns a dictionary. A zero-length value is still added, since
    // the condition tests only whether a value is present.
    platform::Dictionary withValue = *object.asDictionary();
    withValue.set(ValueKey, platform::Value(*value));
    object = platform::Value(std::move(withValue));
  }
  post(ZKMDeviceEvent::CharacteristicValueUpdated, std::move(object));
}

void ZKMDevice::peripheralDidUpdateValueForDescriptor(const std::shared_ptr<Peripheral>& peripheral,
                                                      const std::shared_ptr<Descriptor>& descriptor,
                                                      const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ descriptor:%@ error:%@", peripheral, descriptor, error);
  platform::Value object =
      zkmdevice::eventObject(DescriptorKey, platform::Value(descriptor), error);
  // A descriptor's value is already a Value, of whatever type the platform delivered, so it is
  // stored without being converted to Data.
  if (platform::Value value = descriptor && !error ? descriptor->value() : platform::Value()) {
    platform::Dictionary withValue = *object.asDictionary();
    withValue.set(ValueKey, std::move(value));
    object = platform::Value(std::move(withValue));
  }
  post(ZKMDeviceEvent::DescriptorValueRead, std::move(object));
}

void ZKMDevice::peripheralDidWriteValueForCharacteristic(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<platform::Error>& error) {
  ZKMLogD("[IN] peripheral:%@ characteristic:%@ error:%@", peripheral, characteristic, error);
  // Carries no ValueKey: a state that needs to know what was written must remember it itself.
  post(ZKMDeviceEvent::WriteResponse,
       zkmdevice::eventObject(CharacteristicKey, platform::Value(characteristic), error));
}

}  // namespace vantaline::sdk
