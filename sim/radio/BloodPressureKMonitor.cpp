#include "sim/radio/BloodPressureKMonitor.h"

#include <algorithm>

namespace sim {

namespace CP = platform::bluetooth::CharacteristicProperty;

namespace {
constexpr size_t kPacketSize = 20;
constexpr size_t kPatientIdHalf = 10;

Data packet(Data body, uint8_t index) {
  body.resize(kPacketSize - 1);
  body.append(index);
  return body;
}

void appendText(Data& data, const std::string& text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    data.append(i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0});
}
}  // namespace

std::array<Data, 3> BloodPressureKReading::encode() const {
  Data first = measurement.encode();
  // The maker's flags byte adds warning status (bit 5) and cuff use (bit 6) to the standard ones,
  // and the patient id (bit 7).
  first[0] = static_cast<uint8_t>(first[0] | (warningStatus ? 0x20 : 0) | (cuffUse ? 0x40 : 0) |
                                  (patientId ? 0x80 : 0));
  const std::string id = patientId.value_or("");
  const std::string high = id.substr(0, std::min(id.size(), kPatientIdHalf));
  const std::string low = id.size() > kPatientIdHalf ? id.substr(kPatientIdHalf) : std::string();

  Data second;
  second.append(warningStatus.value_or(0));
  const uint32_t cuff = cuffUse.value_or(0);
  for (int shift = 0; shift < 32; shift += 8)
    second.append(static_cast<uint8_t>(cuff >> shift));
  appendText(second, low, kPatientIdHalf);

  Data third;
  appendText(third, high, kPatientIdHalf);
  return {packet(first, 0), packet(second, 1), packet(third, 2)};
}

std::shared_ptr<BloodPressureKMonitor> BloodPressureKMonitor::create(
    std::string name,
    std::optional<platform::UUID> id) {
  return std::make_shared<BloodPressureKMonitor>(std::move(name), id);
}

BloodPressureKMonitor::BloodPressureKMonitor(std::string name, std::optional<platform::UUID> id)
    : SimulatedDevice(std::move(name), id) {
  auto& db = database();
  auto bp = db.addService(Service);
  db.addCharacteristic(bp, Measurement, CP::Indicate);
  db.addCharacteristic(bp, Feature, CP::Read, Data{0x1F, 0x00});
  auto battery = db.addService(BatteryService);
  db.addCharacteristic(battery, BatteryLevel, CP::Read | CP::Notify, Data{80});
  auto a = advertising();
  a.serviceUUIDs = {Service};
  setAdvertising(a);
}

void BloodPressureKMonitor::setReadings(std::vector<BloodPressureKReading> readings) {
  std::lock_guard lock(mutex());
  readings_ = std::move(readings);
}

void BloodPressureKMonitor::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
}

void BloodPressureKMonitor::setFeatureValue(Data value) {
  std::lock_guard lock(mutex());
  if (auto* c = database().characteristic(Feature))
    c->value = std::move(value);
}

void BloodPressureKMonitor::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (!(characteristic.uuid == Measurement))
    return;
  uint64_t transfer = ++transfer_;
  if (!enabled)
    return;
  auto at = behaviour_.firstPacketDelay;
  bool any = false;
  for (const auto& reading : readings_) {
    for (const auto& value : reading.encode()) {
      after(at, [this, transfer, value] {
        if (transfer == transfer_)
          notify(Measurement, value);
      });
      at += behaviour_.packetInterval;
      any = true;
    }
  }
  at += behaviour_.disconnectDelay - (any ? behaviour_.packetInterval : platform::Duration{});
  after(at, [this, transfer] {
    if (transfer == transfer_)
      disconnect();
  });
}

void BloodPressureKMonitor::didDisconnect() {
  ++transfer_;
}

}  // namespace sim
