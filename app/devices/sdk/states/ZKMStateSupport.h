// What the states of a device session share in their sources: the request routine, the session
// options they read, the UUID table and the Current Time characteristic's value (ten bytes: year,
// month, day, hours, minutes, seconds, day of week Monday 1 to Sunday 7, fractions of 1/256 s,
// adjust reason).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDevice.h"
#include "devices/sdk/ZKMLog.h"
#include "devices/sdk/states/ZKMDeviceStates.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Date.h"

namespace vantaline::sdk {

template <typename Attribute>
void ZKMDeviceState::requestForAttribute(
    const std::shared_ptr<Attribute>& attribute,
    std::function<void(ZKMDevice&, const std::shared_ptr<Attribute>&)> gatt) {
  if (!attribute)
    return;
  attributesOfInterest_.push_back(attribute);
  auto session = device();
  if (!session)
    return;
  session->queue()->async(
      [weak = std::weak_ptr<ZKMDevice>(session), attribute, gatt = std::move(gatt)] {
        if (auto d = weak.lock())
          gatt(*d, attribute);
      });
}

namespace zkmstates {

inline const ZKMUUIDs& uuids() {
  return ZKMUUIDs::shared();
}

// A boolean option; a missing one reads as false.
inline bool boolOption(const ZKMDevice& device, const char* key) {
  return device.options().get(key).boolValue();
}

inline bool hasOption(const ZKMDevice& device, const char* key) {
  return device.options().contains(key);
}

// Both options that let the session choose the first record to read are set.
inline bool readsRecordsByPosition(const ZKMDevice& device) {
  return boolOption(device, ZKMSessionOptionKey::ReadMeasurementRecords) &&
         boolOption(device, ZKMSessionOptionKey::AllowControlOfReadingPositionToMeasurementRecords);
}

// The characteristic of the service with the UUID, when both were discovered.
inline std::shared_ptr<ZKMDevice::Characteristic> characteristicOf(
    const ZKMDevice& device,
    const platform::bluetooth::BluetoothUUID& service,
    const platform::bluetooth::BluetoothUUID& characteristic) {
  return ZKMDevice::characteristicWithUUID(device.serviceWithUUID(service), characteristic);
}

// The Current Time value for the date, in the phone's calendar and time zone.
platform::Data currentTimeValue(platform::Date date, uint8_t adjustReason);
// The log text of a Current Time value ("CurrentTime:2024-01-31 12:30:45 DayOfWeek:3
// Fractions256:0 AdjustReason:0x01"); missing bytes read as 0.
std::string currentTimeText(const platform::Data& value);
// The date a Current Time value names (local wall time); none when it is shorter than seven bytes
// or names no date.
std::optional<platform::Date> currentTimeDate(const platform::Data& value);
// Writes the phone's clock to the Current Time characteristic with response, with the adjust
// reason; when `report` the data observer gets the written time first.
void writeCurrentTime(ZKMDevice& device, uint8_t adjustReason, bool report);

}  // namespace zkmstates

}  // namespace vantaline::sdk
