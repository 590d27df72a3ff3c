// The idle and active states, discovery, the category and feature check and the two reading
// states of a device session.
#include <cstdio>
#include <string>
#include <vector>

#include "devices/sdk/ZKMDescriptionTables.h"
#include "devices/sdk/states/ZKMStateSupport.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"

namespace vantaline::sdk {

namespace zkmdiscoverystates {

using platform::bluetooth::BluetoothUUID;
using zkmstates::boolOption;
using zkmstates::hasOption;
using zkmstates::uuids;
namespace Opt = ZKMSessionOptionKey;

// The same test picks the user data service in ServicesDiscoveringState and its characteristics in
// CharacteristicsDiscoveringState, so the two requests agree. Either option is enough, since
// registering and authenticating both go through the user control point.
bool asksForUserData(const ZKMDevice& device) {
  return boolOption(device, Opt::RegisterNewUser) || hasOption(device, Opt::UserIndex);
}

// The text is used in log lines, so a session without a peripheral yields "(null)" instead of
// dereferencing a null pointer.
std::string peripheralName(const ZKMDevice& device) {
  return device.peripheral() ? device.peripheral()->identifier().uuidString() : "(null)";
}

}  // namespace zkmdiscoverystates

// Start is the one event that leaves this state. Once recognised it counts as handled even when
// the device object is already gone.
bool InactiveState::shouldHandleEvent(uint64_t event, const platform::Value&) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::Start))
    return false;
  if (auto d = device()) {
    // These fields outlive a single run, so they are cleared before the first active state is
    // entered. A leftover count or feature bit would make the notification states misjudge how
    // many oximeter measurements to expect, for example treating the first new one as surplus.
    d->mPulseOximeterFeatures = 0;
    d->mPlxpNumberOfRecords = 0;
    d->mPlxpReortedNumberOfMeasurement = 0;
    d->mPlxpIsCheckNumberOfRecords = false;
    d->mPlxpWaitingSportCheckMeasurement = false;
    d->transitionToStateClass<ServicesDiscoveringState>();
  }
  return true;
}

// Cancel returns the session to InactiveState, from where a new Start begins again with cleared
// oximeter counters.
bool ActiveState::shouldHandleEvent(uint64_t event, const platform::Value&) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::Cancel))
    return false;
  if (auto d = device())
    d->transitionToStateClass<InactiveState>();
  return true;
}

// Asks for a fixed set of services plus those that the session options call for. The state then
// waits for ServicesDiscovered.
void ServicesDiscoveringState::didEnter() {
  using namespace zkmdiscoverystates;
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  // The device's category is not known yet, so the services of all five categories are requested
  // together. DeviceFeatureVerifyingState later derives the category from those that were found.
  std::vector<BluetoothUUID> services{u.deviceInformationService, u.batteryService,
                                      u.currentTimeService,       u.bloodPressureService,
                                      u.weightScaleService,       u.bodyCompositionService,
                                      u.pulseOximeterService,     u.healthThermometerService};
  if (asksForUserData(*d))
    services.push_back(u.userDataService);
  // Extended records need the option service only when records are read at all. With extended
  // access on, reading off and position control off, the service is not requested; position
  // control alone is enough to request it.
  if (boolOption(*d, Opt::AllowControlOfReadingPositionToMeasurementRecords) ||
      (boolOption(*d, Opt::ReadMeasurementRecords) &&
       boolOption(*d, Opt::AccessToVelmoExtendedMeasurementRecords)))
    services.push_back(u.optionService);
  d->discoverServices(services);
}

bool ServicesDiscoveringState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::ServicesDiscovered))
    return false;
  auto d = device();
  if (!d)
    return true;
  // A failed discovery ends the session. A service that is merely absent is no error here:
  // DeviceFeatureVerifyingState decides later whether the device can be used without it.
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  d->transitionToStateClass<IncludedServicesDiscoveringState>();
  return true;
}

// Looks for a scale or body composition service nested in the other one. attributesOfInterest_
// holds the services whose answers are outstanding, and the state is left when that list runs
// empty.
void IncludedServicesDiscoveringState::didEnter() {
  using namespace zkmdiscoverystates;
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  // A weight scale and a body-composition monitor may each carry the other as included service.
  auto weightScale = d->serviceWithUUID(u.weightScaleService);
  auto bodyComposition = d->serviceWithUUID(u.bodyCompositionService);
  // When both services were already found there is nothing left to look up. Otherwise the one that
  // exists is asked for the other: with just a weight scale service, the body composition service
  // is sought inside it.
  if (!weightScale || !bodyComposition) {
    // The UUIDs are copied and captured by value, so the request callbacks hold no reference to
    // locals of this method.
    const BluetoothUUID bodyCompositionUUID = u.bodyCompositionService;
    const BluetoothUUID weightScaleUUID = u.weightScaleService;
    requestForAttribute<ZKMDevice::Service>(
        weightScale, [bodyCompositionUUID](ZKMDevice& session, const auto& service) {
          session.discoverIncludedServices(std::vector{bodyCompositionUUID}, service);
        });
    requestForAttribute<ZKMDevice::Service>(
        bodyComposition, [weightScaleUUID](ZKMDevice& session, const auto& service) {
          session.discoverIncludedServices(std::vector{weightScaleUUID}, service);
        });
  }
  // Without an outstanding request no answer would arrive to drive the state on, so it moves on at
  // once. The later states that wait on attributesOfInterest_ make the same check when they are
  // entered.
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<CharacteristicsDiscoveringState>();
}

bool IncludedServicesDiscoveringState::shouldHandleEvent(uint64_t event,
                                                         const platform::Value& object) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::IncludedServicesDiscovered))
    return false;
  auto service = ZKMDevice::serviceOfEventObject(object);
  // Interest is checked before the error, so a failure that belongs to a service this state did
  // not ask about cannot abort the session.
  if (!isOfInterest(service))
    return false;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  // With two requests pending, the first answer shortens the list and the second one empties it.
  // Only then may characteristics be discovered, because an included service could still turn up.
  removeFromInterest(service);
  if (attributesOfInterest_.empty())
    if (auto d = device())
      d->transitionToStateClass<CharacteristicsDiscoveringState>();
  return true;
}

// Sends one request per service, limited to the characteristics that later states use. What is
// left out here is missing for the rest of the run, since the later states look characteristics up
// instead of discovering them again.
void CharacteristicsDiscoveringState::didEnter() {
  using namespace zkmdiscoverystates;
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  const bool readRecords = boolOption(*d, Opt::ReadMeasurementRecords);
  // Wraps the request for one service. The list is moved into the callback, which therefore owns
  // it and does not depend on the argument's lifetime.
  auto ask = [this, &d](const BluetoothUUID& serviceUUID, std::vector<BluetoothUUID> list) {
    requestForAttribute<ZKMDevice::Service>(
        d->serviceWithUUID(serviceUUID),
        [list = std::move(list)](ZKMDevice& session, const auto& service) {
          session.discoverCharacteristics(list, service);
        });
  };
  ask(u.deviceInformationService, {u.modelNumberString});
  ask(u.batteryService, {u.batteryLevel});
  ask(u.currentTimeService, {u.currentTime});
  // Without record reading the feature characteristics are enough. The measurement ones are
  // checked in DeviceFeatureVerifyingState and subscribed to in NotificationEnablingState under
  // the same option, so all three places have to stay in step.
  if (readRecords) {
    ask(u.bloodPressureService, {u.bloodPressureFeature, u.bloodPressureMeasurement});
    ask(u.weightScaleService, {u.weightScaleFeature, u.weightMeasurement});
    ask(u.bodyCompositionService, {u.bodyCompositionFeature, u.bodyCompositionMeasurement});
  } else {
    ask(u.bloodPressureService, {u.bloodPressureFeature});
    ask(u.weightScaleService, {u.weightScaleFeature});
    ask(u.bodyCompositionService, {u.bodyCompositionFeature});
  }
  // The User Data characteristics whenever the service was asked for.
  if (asksForUserData(*d)) {
    std::vector<BluetoothUUID> userData{u.userControlPoint, u.databaseChangeIncrement};
    // The profile fields are added only when the UserData option is present. Without it the height
    // characteristic is not discovered, so the two descriptor states have nothing to ask for and
    // the list of supported user data keys stays empty.
    if (hasOption(*d, Opt::UserData))
      userData.insert(userData.end(), {u.dateOfBirth, u.height, u.gender});
    ask(u.userDataService, std::move(userData));
  }
  // The option service's control point and extended measurement whenever reading-position
  // control or extended records are asked for.
  std::vector<BluetoothUUID> option;
  if (boolOption(*d, Opt::AllowControlOfReadingPositionToMeasurementRecords))
    option.push_back(u.recordAccessControlPoint);
  if (boolOption(*d, Opt::AccessToVelmoExtendedMeasurementRecords))
    option.push_back(u.extendedBodyCompositionMeasurement);
  if (!option.empty())
    ask(u.optionService, std::move(option));
  // Features and spot-check measurement are requested whether or not records are read, because
  // DeviceFeatureVerifyingState rejects an oximeter that lacks either. The record access control
  // point depends on reading; when it is missing, NotificationEnablingState takes the device as
  // having no stored records.
  std::vector<BluetoothUUID> oximeter{u.pulseOximeterFeatures, u.pulseOximeterSpotCheckMeasurement};
  if (readRecords)
    oximeter.push_back(u.pulseOximeterRecordAccessControlPoint);
  ask(u.pulseOximeterService, std::move(oximeter));
  std::vector<BluetoothUUID> thermometer{u.temperatureMeasurement};
  if (readRecords)
    thermometer.push_back(u.temperatureMeasurement);
  ask(u.healthThermometerService, std::move(thermometer));
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<DescriptorsDiscoveringState>();
}

bool CharacteristicsDiscoveringState::shouldHandleEvent(uint64_t event,
                                                        const platform::Value& object) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicsDiscovered))
    return false;
  auto service = ZKMDevice::serviceOfEventObject(object);
  if (!isOfInterest(service))
    return false;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    // An included service whose characteristics the platform will not name is passed over.
    const bool ignored =
        !service->isPrimary() && error->domain() == platform::bluetooth::BluetoothErrorDomain &&
        error->code() == static_cast<int64_t>(platform::bluetooth::BluetoothError::UUIDNotAllowed);
    // All three conditions must hold for the error to be passed over. The same code on a primary
    // service, or another error on an included one, still aborts the transfer.
    if (!ignored) {
      abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
      return true;
    }
    ZKMLogE("error:%@", error);
    ZKMLogE("error:%@ ignore", error);
  }
  // A passed-over service is removed just like an answered one; if it stayed in the list, the
  // state would never finish.
  removeFromInterest(service);
  if (attributesOfInterest_.empty())
    if (auto d = device())
      d->transitionToStateClass<DescriptorsDiscoveringState>();
  return true;
}

// Only the height characteristic needs its descriptors, as DescriptorValuesReadingState reads its
// presentation format. When height was not discovered, the state is passed through.
void DescriptorsDiscoveringState::didEnter() {
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = zkmstates::uuids();
  requestForAttribute<ZKMDevice::Characteristic>(
      zkmstates::characteristicOf(*d, u.userDataService, u.height),
      [](ZKMDevice& session, const auto& characteristic) {
        session.discoverDescriptorsForCharacteristic(characteristic);
      });
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<DeviceFeatureVerifyingState>();
}

// Descriptors of a characteristic that is not awaited are reported as unhandled, and their errors
// are ignored here. The awaited answer either aborts the transfer or leads on to the verification.
bool DescriptorsDiscoveringState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::DescriptorsDiscovered))
    return false;
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!isOfInterest(characteristic))
    return false;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  removeFromInterest(characteristic);
  if (attributesOfInterest_.empty())
    if (auto d = device())
      d->transitionToStateClass<DeviceFeatureVerifyingState>();
  return true;
}

// Sends no requests: it judges what has been discovered and, in the same call, either aborts with
// OperationNotSupported or moves on. This is why the class has no event handling here.
void DeviceFeatureVerifyingState::didEnter() {
  using namespace zkmdiscoverystates;
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  // The order is a priority. A device offering both body composition and weight scale services
  // becomes a BodyCompositionMonitor, because that entry is met first and the loop stops there.
  const std::pair<const BluetoothUUID*, ZKMDeviceCategory> categories[] = {
      {&u.bloodPressureService, ZKMDeviceCategory::BloodPressureMonitor},
      {&u.bodyCompositionService, ZKMDeviceCategory::BodyCompositionMonitor},
      {&u.weightScaleService, ZKMDeviceCategory::WeightScale},
      {&u.pulseOximeterService, ZKMDeviceCategory::PulseOximeter},
      {&u.healthThermometerService, ZKMDeviceCategory::HealthThermometer},
  };
  for (const auto& [service, category] : categories)
    if (d->serviceWithUUID(*service)) {
      d->setDeviceCategory(category);
      break;
    }
  if (d->deviceCategory() == ZKMDeviceCategory::Unknown) {
    d->abortTransferWithReason(ZKMCompletionReason::OperationNotSupported);
    return;
  }
  // The category is reported before the remaining checks, so an observer learns it even when one
  // of them then aborts the transfer.
  observe(ZKMDataType::DeviceCategory, platform::Value(static_cast<uint64_t>(d->deviceCategory())));

  // The supported keys come from the characteristics found, not from the options. If date of birth
  // and gender were found but height was not, just those two keys are stored.
  if (auto userData = d->serviceWithUUID(u.userDataService)) {
    std::vector<std::string> keys;
    const std::pair<const BluetoothUUID*, const char*> fields[] = {
        {&u.dateOfBirth, ZKMUserDataKey::DateOfBirth},
        {&u.height, ZKMUserDataKey::Height},
        {&u.gender, ZKMUserDataKey::Gender},
    };
    for (const auto& [uuid, key] : fields)
      if (ZKMDevice::characteristicWithUUID(userData, *uuid))
        keys.emplace_back(key);
    d->setSupportedUserDataKeys(std::move(keys));
  } else if (hasOption(*d, Opt::UserIndex)) {
    // A session bound to a user index cannot go on without the user data service, as there would
    // be no control point to authenticate the user with.
    d->abortTransferWithReason(ZKMCompletionReason::OperationNotSupported);
    return;
  }

  // True only when extended access was asked for and the characteristic was really found. A device
  // without it falls back to the standard measurements and has to pass the check below.
  const bool extended =
      boolOption(*d, Opt::AccessToVelmoExtendedMeasurementRecords) &&
      zkmstates::characteristicOf(*d, u.optionService, u.extendedBodyCompositionMeasurement);
  if (boolOption(*d, Opt::ReadMeasurementRecords) && !extended) {
    const std::pair<const BluetoothUUID*, const BluetoothUUID*> required[] = {
        {&u.bloodPressureService, &u.bloodPressureMeasurement},
        {&u.bodyCompositionService, &u.bodyCompositionMeasurement},
        {&u.weightScaleService, &u.weightMeasurement},
        {&u.healthThermometerService, &u.temperatureMeasurement},
    };
    for (const auto& [service, characteristic] : required) {
      auto found = d->serviceWithUUID(*service);
      // An absent service is acceptable; a present one without its measurement characteristic is
      // not. A device with just a blood pressure service is thus tested for the blood pressure
      // measurement alone.
      if (found && !ZKMDevice::characteristicWithUUID(found, *characteristic)) {
        d->abortTransferWithReason(ZKMCompletionReason::OperationNotSupported);
        return;
      }
    }
  }

  // This check does not depend on ReadMeasurementRecords. The feature value is needed to decode
  // spot-check measurements, and NotificationEnablingState subscribes to the measurement for every
  // oximeter.
  if (auto oximeter = d->serviceWithUUID(u.pulseOximeterService))
    if (!ZKMDevice::characteristicWithUUID(oximeter, u.pulseOximeterFeatures) ||
        !ZKMDevice::characteristicWithUUID(oximeter, u.pulseOximeterSpotCheckMeasurement)) {
      d->abortTransferWithReason(ZKMCompletionReason::OperationNotSupported);
      return;
    }

  d->transitionToStateClass<DescriptorValuesReadingState>();
}

// Reads the presentation format of the height characteristic, which tells how its raw number is to
// be scaled and in which unit. Without that descriptor the state goes straight on to the
// characteristic values.
void DescriptorValuesReadingState::didEnter() {
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = zkmstates::uuids();
  auto height = zkmstates::characteristicOf(*d, u.userDataService, u.height);
  requestForAttribute<ZKMDevice::Descriptor>(
      ZKMDevice::descriptorWithUUID(height, u.characteristicPresentationFormat),
      [](ZKMDevice& session, const auto& descriptor) {
        session.readValueForDescriptor(descriptor);
      });
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<CharacteristicValuesReadingState>();
}

bool DescriptorValuesReadingState::shouldHandleEvent(uint64_t event,
                                                     const platform::Value& object) {
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::DescriptorValueRead))
    return false;
  auto descriptor = ZKMDevice::descriptorOfEventObject(object);
  if (!isOfInterest(descriptor))
    return false;
  auto d = device();
  if (!d)
    return true;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  const auto& u = zkmstates::uuids();
  const platform::Value value = object[ZKMDevice::ValueKey];
  if (descriptor->uuid() == u.characteristicPresentationFormat) {
    const platform::Data* format = value.asData();
    // Bytes 0 to 3 are read below, so a shorter value must not get in.
    if (format && format->size() >= 4) {
      const uint8_t code = (*format)[0];
      // The exponent is a signed byte: 0xFE means -2, not 254. The unit is little-endian, so bytes
      // 01 27 give 0x2701.
      const int exponent = static_cast<int8_t>((*format)[1]);
      const uint16_t unit = static_cast<uint16_t>((*format)[2] | ((*format)[3] << 8));
      ZKMLogI("%@ format:%@", descriptor,
              ZKMFormat("%@ [type:%@ exp:%d]", zkmdiscoverystates::BluetoothUUID(unit),
                        ZKMFormatName(code), exponent));
      // The format is stored only if the descriptor belongs to the height characteristic.
      auto owner = descriptor->characteristic();
      if (owner && owner->uuid() == u.height)
        d->setHeightCharacteristicPresentationFormatData(*format);
    } else {
      ZKMLogW("%@ format:%@ too short, ignored", descriptor, value);
    }
  }
  // A value that was too short still counts as answered. The session then continues without a
  // stored height format instead of waiting for a second answer.
  removeFromInterest(descriptor);
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<CharacteristicValuesReadingState>();
  return true;
}

// Reads the model name and the feature values before subscribing. The oximeter features in
// particular must be known first, because NotificationEnablingState chooses its subscriptions by
// them.
void CharacteristicValuesReadingState::didEnter() {
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = zkmstates::uuids();
  auto read = [this](const std::shared_ptr<ZKMDevice::Characteristic>& characteristic) {
    requestForAttribute<ZKMDevice::Characteristic>(
        characteristic,
        [](ZKMDevice& session, const auto& c) { session.readValueForCharacteristic(c); });
  };
  read(zkmstates::characteristicOf(*d, u.deviceInformationService, u.modelNumberString));
  // The battery level is read actively only on an oximeter. For the other categories it is
  // reported when the device notifies it after the subscription.
  if (d->deviceCategory() == ZKMDeviceCategory::PulseOximeter)
    read(zkmstates::characteristicOf(*d, u.batteryService, u.batteryLevel));
  read(zkmstates::characteristicOf(*d, u.bloodPressureService, u.bloodPressureFeature));
  read(zkmstates::characteristicOf(*d, u.weightScaleService, u.weightScaleFeature));
  read(zkmstates::characteristicOf(*d, u.bodyCompositionService, u.bodyCompositionFeature));
  read(zkmstates::characteristicOf(*d, u.pulseOximeterService, u.pulseOximeterFeatures));
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<NotificationEnablingState>();
}

bool CharacteristicValuesReadingState::shouldHandleEvent(uint64_t event,
                                                         const platform::Value& object) {
  using namespace zkmdiscoverystates;
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!isOfInterest(characteristic))
    return false;
  auto d = device();
  if (!d)
    return true;
  // One failed read aborts the whole transfer, even where the value would only have been logged.
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  const auto& u = uuids();
  const auto value = ZKMDevice::characteristicValueOfEventObject(object);
  const auto& uuid = characteristic->uuid();
  if (uuid == u.modelNumberString) {
    // A missing value is still reported, as an empty one, so the observer gets an answer for the
    // model name.
    observe(ZKMDataType::ModelName, value ? platform::Value(value->toString()) : platform::Value());
  } else if (uuid == u.batteryLevel) {
    // The byte is a percentage and is reported as a fraction: 87 becomes 0.87. A missing or empty
    // value is reported as 0.
    const uint8_t level = value && !value->empty() ? (*value)[0] : 0;
    observe(ZKMDataType::BatteryLevel, platform::Value(level * 0.01f));
  } else if (uuid == u.bloodPressureFeature) {
    ZKMLogI("peripheral(%@) BloodPressureFeature:%@", peripheralName(*d), value);
  } else if (uuid == u.weightScaleFeature) {
    ZKMLogI("peripheral(%@) WeightScaleFeature:%@", peripheralName(*d), value);
  } else if (uuid == u.bodyCompositionFeature) {
    ZKMLogI("peripheral(%@) BodyCompositionFeature:%@", peripheralName(*d), value);
  } else if (uuid == u.pulseOximeterFeatures) {
    ZKMLogI("peripheral(%@) VelmoCustomPlxFeatures:%@", peripheralName(*d), value);
    uint16_t features = 0;
    // The value is little-endian and may be a single byte. Bytes 05 00 and the lone byte 05 both
    // give 0x0005, while an empty value gives 0, which means no features.
    if (value && !value->empty())
      features = static_cast<uint16_t>((*value)[0] | (value->size() > 1 ? (*value)[1] << 8 : 0));
    // Must be stored before the transition below: NotificationEnablingState tests these bits as
    // soon as it is entered, and the spot-check decoder takes them as an argument.
    d->mPulseOximeterFeatures = features;
  }
  removeFromInterest(characteristic);
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<NotificationEnablingState>();
  return true;
}

}  // namespace vantaline::sdk
