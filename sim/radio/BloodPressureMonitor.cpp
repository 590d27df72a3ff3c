#include "sim/radio/BloodPressureMonitor.h"

#include "sim/radio/Sfloat.h"

namespace sim {

namespace CP = platform::bluetooth::CharacteristicProperty;

Data BloodPressureReading::encode() const {
  uint8_t flags = (kilopascal ? 0x01 : 0) | (timeStamp ? 0x02 : 0) | (pulseRate ? 0x04 : 0) |
                  (userId ? 0x08 : 0) | (measurementStatus ? 0x10 : 0);
  Data d;
  d.append(flags);
  d.appendUInt16LE(sfloat(systolic));
  d.appendUInt16LE(sfloat(diastolic));
  d.appendUInt16LE(sfloat(meanArterialPressure));
  if (timeStamp) {
    d.appendUInt16LE((*timeStamp)[0]);
    for (int i = 1; i < 6; ++i)
      d.append(static_cast<uint8_t>((*timeStamp)[i]));
  }
  if (pulseRate)
    d.appendUInt16LE(sfloat(*pulseRate));
  if (userId)
    d.append(*userId);
  if (measurementStatus)
    d.appendUInt16LE(*measurementStatus);
  return d;
}

std::shared_ptr<BloodPressureMonitor> BloodPressureMonitor::create(std::string name,
                                                                   std::optional<platform::UUID> id,
                                                                   DeviceInformation information) {
  return std::make_shared<BloodPressureMonitor>(std::move(name), id, std::move(information));
}

BloodPressureMonitor::BloodPressureMonitor(std::string name,
                                           std::optional<platform::UUID> id,
                                           DeviceInformation information)
    : SimulatedDevice(std::move(name), id) {
  auto& db = database();
  auto bp = db.addService(BloodPressureService);
  db.addCharacteristic(bp, BloodPressureMeasurement, CP::Indicate);
  db.addCharacteristic(bp, BloodPressureFeature, CP::Read, Data{0x00, 0x00});
  auto ct = db.addService(CurrentTimeService);
  db.addCharacteristic(ct, CurrentTime, CP::Read | CP::Write | CP::Notify,
                       Data{0xE2, 0x07, 1, 1, 0, 0, 0, 1, 0, 0});
  auto battery = db.addService(BatteryService);
  db.addCharacteristic(battery, BatteryLevel, CP::Read | CP::Notify, Data{100});
  auto info = db.addService(DeviceInformationService);
  db.addCharacteristic(info, SystemID, CP::Read,
                       Data{0x01, 0x02, 0x03, 0xFE, 0xFF, 0x04, 0x05, 0x06});
  const std::pair<const BluetoothUUID*, const std::optional<std::string>*> strings[] = {
      {&ModelNumber, &information.modelNumber},
      {&FirmwareRevision, &information.firmwareRevision},
      {&SoftwareRevision, &information.softwareRevision},
      {&ManufacturerName, &information.manufacturerName},
  };
  for (const auto& [uuid, text] : strings)
    if (*text)
      db.addCharacteristic(info, *uuid, CP::Read, Data::fromString(**text));
  auto a = advertising();
  a.serviceUUIDs = {BloodPressureService};
  setAdvertising(a);
}

void BloodPressureMonitor::setReadings(std::vector<BloodPressureReading> readings) {
  std::lock_guard lock(mutex());
  readings_ = std::move(readings);
  if (recordAccess_) {
    std::vector<uint16_t> numbers;
    for (size_t i = 0; i < readings_.size(); ++i)
      numbers.push_back(static_cast<uint16_t>(firstSequenceNumber_ + i));
    recordAccess_->setSequenceNumbers(std::move(numbers));
  }
}

void BloodPressureMonitor::addOptionService(uint16_t firstSequenceNumber) {
  std::lock_guard lock(mutex());
  MakerRecordAccess::addService(database(), false);
  firstSequenceNumber_ = firstSequenceNumber;
  recordAccess_ = std::make_unique<MakerRecordAccess>(*this, [this](size_t index) {
    if (index < readings_.size())
      notify(BloodPressureMeasurement, readings_[index].encode());
  });
  MakerRecordAccess::Behaviour access;
  access.disconnectAfterLatest = behaviour_.disconnectDelay;
  recordAccess_->setBehaviour(access);
  setReadings(readings_);
}

std::vector<BloodPressureReading> BloodPressureMonitor::readings() const {
  std::lock_guard lock(mutex());
  return readings_;
}

void BloodPressureMonitor::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
  if (recordAccess_) {
    MakerRecordAccess::Behaviour access;
    access.disconnectAfterLatest = behaviour_.disconnectDelay;
    recordAccess_->setBehaviour(access);
  }
}

void BloodPressureMonitor::setBatteryLevel(uint8_t percent) {
  std::lock_guard lock(mutex());
  if (auto* c = database().characteristic(BatteryLevel))
    c->value = Data{percent};
}

void BloodPressureMonitor::setSystemId(Data systemId) {
  std::lock_guard lock(mutex());
  if (auto* c = database().characteristic(SystemID))
    c->value = std::move(systemId);
}

void BloodPressureMonitor::setFeature(uint16_t feature) {
  std::lock_guard lock(mutex());
  if (auto* c = database().characteristic(BloodPressureFeature)) {
    Data value;
    value.appendUInt16LE(feature);
    c->value = value;
  }
}

void BloodPressureMonitor::setBatteryLevel(uint8_t percent, bool notifySubscribers) {
  setBatteryLevel(percent);
  if (notifySubscribers)
    notify(BatteryLevel, Data{percent});
}

Data BloodPressureMonitor::currentTime() const {
  std::lock_guard lock(mutex());
  auto* c = const_cast<BloodPressureMonitor*>(this)->database().characteristic(CurrentTime);
  return c ? c->value : Data{};
}

std::vector<Data> BloodPressureMonitor::currentTimeWrites() const {
  std::lock_guard lock(mutex());
  return currentTimeWrites_;
}

void BloodPressureMonitor::adjustCurrentTime(Data value) {
  {
    std::lock_guard lock(mutex());
    if (auto* c = database().characteristic(CurrentTime))
      c->value = value;
  }
  notify(CurrentTime, std::move(value));
}

GattResponse BloodPressureMonitor::write(GattCharacteristic& characteristic,
                                         const Data& value,
                                         platform::bluetooth::WriteType type) {
  if (recordAccess_ && characteristic.uuid == MakerRecordAccess::ControlPoint) {
    recordAccess_->write(value);
    return GattResponse::ok();
  }
  // Writes without response cannot be refused; they are stored as they come.
  if (!(characteristic.uuid == CurrentTime) || type != platform::bluetooth::WriteType::WithResponse)
    return SimulatedDevice::write(characteristic, value, type);
  currentTimeWrites_.push_back(value);
  if (value.size() != 10)
    return GattResponse::att(platform::bluetooth::ATTError::InvalidAttributeValueLength);
  // Month 1-12, day 1-31, hours, minutes and seconds in range, day of week 0 (unknown) to 7.
  if (value[2] < 1 || value[2] > 12 || value[3] < 1 || value[3] > 31 || value[4] > 23 ||
      value[5] > 59 || value[6] > 59 || value[7] > 7)
    return GattResponse::failure(
        platform::bluetooth::makeError(static_cast<platform::bluetooth::ATTError>(0x80)));
  return SimulatedDevice::write(characteristic, value, type);
}

void BloodPressureMonitor::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (characteristic.uuid == CurrentTime && enabled && behaviour_.notifyCurrentTimeOnSubscribe) {
    after({}, [this] { notify(CurrentTime, currentTime()); });
    return;
  }
  // Stored records wait for the record access control point.
  if (!(characteristic.uuid == BloodPressureMeasurement) || recordAccess_)
    return;
  uint64_t transfer = ++transfer_;
  if (!enabled)
    return;
  if (behaviour_.notifyCurrentTimeWithReadings)
    after(behaviour_.firstReadingDelay / 2, [this, transfer] {
      if (transfer == transfer_)
        notify(CurrentTime, currentTime());
    });
  auto readings = readings_;
  auto at = behaviour_.firstReadingDelay;
  for (const auto& reading : readings) {
    after(at, [this, transfer, value = reading.encode()] {
      if (transfer == transfer_)
        notify(BloodPressureMeasurement, value);
    });
    at += behaviour_.readingInterval;
  }
  at += behaviour_.disconnectDelay -
        (readings.empty() ? platform::Duration{} : behaviour_.readingInterval);
  after(at, [this, transfer] {
    if (transfer == transfer_)
      disconnect();
  });
}

void BloodPressureMonitor::didDisconnect() {
  ++transfer_;
  if (recordAccess_)
    recordAccess_->reset();
}

}  // namespace sim
