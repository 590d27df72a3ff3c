/*
 * Builds a simulated oximeter's GATT services and plays its readings back as timed notifications.
 * A request written to the control point goes from write to answer, which chooses the reply and
 * schedules it, along with any records, through after. A subscription to the spot-check
 * characteristic starts the live readings through the same timer. Scheduled sends capture the
 * current transfer number and compare it when they fire, so a disconnect, which raises the number,
 * silences what is still pending.
 */
#include "sim/radio/PulseOximeter.h"

#include <algorithm>

#include "sim/radio/RecordAccessCodes.h"
#include "sim/radio/Sfloat.h"

namespace sim {

namespace CP = platform::bluetooth::CharacteristicProperty;

namespace {

// Bit 9 of the measurement status; encode forces it on for stored readings and off for live ones,
// whatever the reading itself holds.
constexpr uint16_t kFromStorage = 0x0200;

}  // namespace

using namespace racp;

// The flags byte announces which optional fields follow, so the fields must be appended in this
// fixed order. A default reading encoded as stored gives 02 61 00 3E 00 00 02: status flag, 97,
// 62, then status 0x0200 with the low byte first.
Data SpotCheckReading::encode(bool stored) const {
  uint8_t flags = (timeStamp ? 0x01 : 0) | (measurementStatus ? 0x02 : 0) |
                  (deviceAndSensorStatus ? 0x04 : 0) | (pulseAmplitudeIndex ? 0x08 : 0);
  Data d;
  d.append(flags);
  d.appendUInt16LE(sfloat(spo2));
  d.appendUInt16LE(sfloat(pulseRate));
  if (timeStamp) {
    // The year takes two bytes and the other five parts one byte each, so a time stamp adds seven
    // bytes.
    d.appendUInt16LE((*timeStamp)[0]);
    for (size_t i = 1; i < timeStamp->size(); ++i)
      d.append(static_cast<uint8_t>((*timeStamp)[i]));
  }
  if (measurementStatus)
    d.appendUInt16LE(static_cast<uint16_t>(stored ? (*measurementStatus | kFromStorage)
                                                  : (*measurementStatus & ~kFromStorage)));
  if (deviceAndSensorStatus) {
    // Three bytes, low byte first; bits 24 and up are dropped.
    d.append(static_cast<uint8_t>(*deviceAndSensorStatus & 0xFF));
    d.append(static_cast<uint8_t>((*deviceAndSensorStatus >> 8) & 0xFF));
    d.append(static_cast<uint8_t>((*deviceAndSensorStatus >> 16) & 0xFF));
  }
  if (pulseAmplitudeIndex)
    d.appendUInt16LE(*pulseAmplitudeIndex);
  return d;
}

std::shared_ptr<PulseOximeter> PulseOximeter::create(std::string name,
                                                     std::optional<platform::UUID> id,
                                                     Variant variant) {
  return std::make_shared<PulseOximeter>(std::move(name), id, variant);
}

PulseOximeter::PulseOximeter(std::string name, std::optional<platform::UUID> id, Variant variant)
    : SimulatedDevice(std::move(name), id), variant_(variant) {
  auto& db = database();
  auto plx = db.addService(service());
  db.addCharacteristic(plx, spotCheck(), CP::Indicate);
  db.addCharacteristic(plx, features(), CP::Read);
  db.addCharacteristic(plx, controlPoint(), CP::Write | CP::Indicate);
  // The characteristics must exist by now, because setFeatures silently does nothing when it
  // cannot find the features one.
  setFeatures(kStorageFeatures);
  auto a = advertising();
  a.serviceUUIDs = {service()};
  setAdvertising(a);
}

const BluetoothUUID& PulseOximeter::service() const {
  return variant_ == Variant::Standard ? PulseOximeterService : MakerService;
}
const BluetoothUUID& PulseOximeter::spotCheck() const {
  return variant_ == Variant::Standard ? SpotCheckMeasurement : MakerSpotCheckMeasurement;
}
const BluetoothUUID& PulseOximeter::features() const {
  return variant_ == Variant::Standard ? Features : MakerFeatures;
}
const BluetoothUUID& PulseOximeter::controlPoint() const {
  return variant_ == Variant::Standard ? RecordAccessControlPoint : MakerRecordAccessControlPoint;
}

void PulseOximeter::setStoredReadings(std::vector<SpotCheckReading> readings) {
  std::lock_guard lock(mutex());
  stored_ = std::move(readings);
}

std::vector<SpotCheckReading> PulseOximeter::storedReadings() const {
  std::lock_guard lock(mutex());
  return stored_;
}

void PulseOximeter::setLiveReadings(std::vector<SpotCheckReading> readings) {
  std::lock_guard lock(mutex());
  live_ = std::move(readings);
}

void PulseOximeter::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
}

void PulseOximeter::setFeatures(uint16_t supported, uint16_t statusSupport) {
  std::lock_guard lock(mutex());
  Data value;
  value.appendUInt16LE(supported);
  // Each optional field is present only when its feature bit is set, so the value is 2, 4, 5 or 7
  // bytes long.
  if (supported & 0x0001)
    value.appendUInt16LE(statusSupport);
  if (supported & 0x0002)
    value.append(Data{0x00, 0x00, 0x00});
  if (auto* c = database().characteristic(features()))
    c->value = std::move(value);
}

std::vector<Data> PulseOximeter::racpRequests() const {
  std::lock_guard lock(mutex());
  return requests_;
}

GattResponse PulseOximeter::write(GattCharacteristic& characteristic,
                                  const Data& value,
                                  platform::bluetooth::WriteType type) {
  if (!(characteristic.uuid == controlPoint()))
    return SimulatedDevice::write(characteristic, value, type);
  // Requests are recorded before they are judged, so refused ones appear in racpRequests too. The
  // write itself succeeds either way; a refusal arrives later as a response code on the control
  // point.
  requests_.push_back(value);
  answer(value);
  return GattResponse::ok();
}

void PulseOximeter::answer(const Data& request) {
  auto at = behaviour_.recordInterval;
  // An empty request is treated as op code 0, which is answered as not supported.
  uint8_t opCode = request.empty() ? 0 : request[0];
  if (opCode != kReportStoredRecords && opCode != kDeleteStoredRecords &&
      opCode != kReportNumberOfStoredRecords) {
    respond(responseCode(opCode, kOpCodeNotSupported), at);
    return;
  }
  // The op code is checked first, so a known one with a missing operator, another operator or
  // extra bytes ends here.
  if (request.size() != 2 || request[1] != kAllRecords) {
    respond(responseCode(opCode, kOperatorNotSupported), at);
    return;
  }
  if (opCode == kReportNumberOfStoredRecords) {
    // The stored count is capped at 65535 to fit two bytes. A count of 300 (0x012C) is sent as 05
    // 00 2C 01.
    auto count = behaviour_.announcedCount.value_or(
        static_cast<uint16_t>(std::min<size_t>(stored_.size(), 0xFFFF)));
    respond(Data{kNumberOfStoredRecordsResponse, 0x00, static_cast<uint8_t>(count & 0xFF),
                 static_cast<uint8_t>(count >> 8)},
            at);
    return;
  }
  if (opCode == kDeleteStoredRecords) {
    // Records go at once, before the response is sent, and only if the configured response is
    // success; any other value leaves them in place.
    if (behaviour_.deleteResponse == kSuccess)
      stored_.clear();
    respond(responseCode(kDeleteStoredRecords, behaviour_.deleteResponse), at);
    return;
  }
  if (stored_.empty()) {
    respond(responseCode(kReportStoredRecords, kNoRecordsFound), at);
    return;
  }
  // Encoding up front gives the report its own copy, so a deletion or a new set of readings does
  // not alter a report already under way.
  std::vector<Data> values;
  for (const auto& reading : stored_)
    values.push_back(reading.encode(true));
  // reports_ counts reports that had records to send, and a disconnect does not reset it.
  if (reports_++ < behaviour_.shortReports) {
    size_t gap = behaviour_.shortReportGap.value_or(values.size() - 1);
    // values holds at least one entry here, so size minus one cannot wrap. With three records, a
    // gap of 7 becomes 2 and drops the last one. With a single record the report is left empty and
    // just the success response is sent.
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(std::min(gap, values.size() - 1)));
  }
  const size_t count = values.size();
  uint64_t transfer = transfer_;
  const bool early = behaviour_.responseBeforeLastRecord && count > 0;
  for (size_t i = 0; i < count; ++i) {
    // With three records at 20 ms the sends fall at 20, 40 and 60 ms and the response at 80. When
    // the response comes early it takes the 60 ms slot and the last record moves to 80.
    if (early && i + 1 == count) {
      respond(responseCode(kReportStoredRecords, kSuccess), at);
      at += behaviour_.recordInterval;
    }
    after(at, [this, transfer, value = values[i]] {
      if (transfer == transfer_)
        notify(spotCheck(), value);
    });
    at += behaviour_.recordInterval;
  }
  if (!early)
    respond(responseCode(kReportStoredRecords, kSuccess), at);
}

void PulseOximeter::respond(Data response, platform::Duration at) {
  uint64_t transfer = transfer_;
  after(at, [this, transfer, response = std::move(response)] {
    if (transfer == transfer_)
      notify(controlPoint(), response);
  });
}

// The live readings are encoded at the moment of subscription, so a later setLiveReadings affects
// the next subscription only.
void PulseOximeter::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (!(characteristic.uuid == spotCheck()) || !enabled)
    return;
  uint64_t transfer = transfer_;
  auto at = behaviour_.liveDelay;
  for (const auto& reading : live_) {
    after(at, [this, transfer, value = reading.encode(false)] {
      if (transfer == transfer_)
        notify(spotCheck(), value);
    });
    at += behaviour_.liveInterval;
  }
}

void PulseOximeter::didDisconnect() {
  ++transfer_;
}

}  // namespace sim
