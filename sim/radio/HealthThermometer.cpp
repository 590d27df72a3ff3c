/*
 * Sends a thermometer's stored readings to a central that subscribes. The constructor builds the
 * services; didSetNotify then encodes the readings and schedules the sends and the closing
 * disconnect in one go. Scheduled callbacks are not cancelled: each keeps the transfer number it
 * was made under and does nothing once transfer_ has moved on. Readings and delays have to be set
 * before the subscription, because the schedule is built from their values at that moment.
 */
#include "sim/radio/HealthThermometer.h"

namespace sim {

// With the default temperature and type 2 the value is 04 6E 01 00 FF 02: flags, four
// little-endian bytes, type.
Data TemperatureReading::encode() const {
  uint8_t flags = (fahrenheit ? 0x01 : 0) | (timeStamp ? 0x02 : 0) | (type ? 0x04 : 0);
  Data d;
  d.append(flags);
  d.appendUInt32LE(temperature);
  if (timeStamp) {
    // Only the year takes two bytes; the other five fields take one each, seven in all.
    d.appendUInt16LE((*timeStamp)[0]);
    for (size_t i = 1; i < timeStamp->size(); ++i)
      d.append(static_cast<uint8_t>((*timeStamp)[i]));
  }
  if (type)
    d.append(*type);
  return d;
}

std::shared_ptr<HealthThermometer> HealthThermometer::create(std::string name,
                                                             std::optional<platform::UUID> id,
                                                             std::string modelNumber) {
  return std::make_shared<HealthThermometer>(std::move(name), id, std::move(modelNumber));
}

HealthThermometer::HealthThermometer(std::string name,
                                     std::optional<platform::UUID> id,
                                     std::string modelNumber)
    : SimulatedDevice(std::move(name), id) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  auto& db = database();
  auto thermometer = db.addService(HealthThermometerService);
  db.addCharacteristic(thermometer, TemperatureMeasurement, CP::Indicate);
  auto battery = db.addService(BatteryService);
  db.addCharacteristic(battery, BatteryLevel, CP::Read | CP::Notify, Data{80});
  auto info = db.addService(DeviceInformationService);
  db.addCharacteristic(info, ModelNumber, CP::Read, Data::fromString(modelNumber));
  auto a = advertising();
  a.serviceUUIDs = {HealthThermometerService};
  setAdvertising(a);
}

void HealthThermometer::setReadings(std::vector<TemperatureReading> readings) {
  std::lock_guard lock(mutex());
  readings_ = std::move(readings);
}

void HealthThermometer::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
}

void HealthThermometer::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (!(characteristic.uuid == TemperatureMeasurement))
    return;
  // Raised before the test of enabled, so unsubscribing also stops a transfer in progress.
  uint64_t transfer = ++transfer_;
  if (!enabled)
    return;
  auto at = behaviour_.firstReadingDelay;
  for (const auto& reading : readings_) {
    after(at, [this, transfer, value = reading.encode()] {
      if (transfer == transfer_)
        notify(TemperatureMeasurement, value);
    });
    at += behaviour_.readingInterval;
  }
  // at is already one interval past the last reading. With the default delays and two readings,
  // the values go at 300 and 400 ms and the link ends at 1500 ms.
  after(at + behaviour_.disconnectDelay, [this, transfer] {
    if (transfer == transfer_)
      disconnect();
  });
}

void HealthThermometer::didDisconnect() {
  ++transfer_;
}

}  // namespace sim
