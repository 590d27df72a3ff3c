/*
 * Models the cap's state and answers reads from its fields rather than from values stored in the
 * database. open() gives each opening a sequence number and keeps it in openings_ until an
 * acknowledgement of that or a later number erases it. A live subscriber is told at once, and a
 * new subscription replays what is still kept, so an opening made while no one listens still
 * reaches the next subscriber.
 */
#include "sim/radio/SmartMedicationCap.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

void appendText(Data& data, const std::string& text) {
  // The length has to fit the one byte in front, so text beyond 255 bytes is cut. "CW1" becomes 03
  // 43 57 31, and empty text a single 00.
  const size_t length = std::min<size_t>(text.size(), 255);
  data.append(static_cast<uint8_t>(length));
  data.append(Data::fromString(std::string_view(text).substr(0, length)));
}

}  // namespace

Data SmartMedicationCap::CapIdentity::encode() const {
  Data data;
  // With the default texts the whole value is 39 bytes: 16 for the uuid, then 1+10, 1+3 and 1+7.
  for (uint8_t byte : uuid.bytes())
    data.append(byte);
  appendText(data, serial);
  appendText(data, modelCode);
  appendText(data, modelName);
  return data;
}

std::shared_ptr<SmartMedicationCap> SmartMedicationCap::create(
    std::string name,
    std::optional<CapIdentity> identity) {
  return std::make_shared<SmartMedicationCap>(std::move(name), std::move(identity));
}

SmartMedicationCap::SmartMedicationCap(std::string name, std::optional<CapIdentity> identity)
    : SimulatedDevice(std::move(name)) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  if (identity) {
    identity_ = *identity;
  } else {
    // The three texts keep their defaults here, whereas a given identity replaces all four fields.
    identity_.uuid = this->identifier();
  }
  auto& db = database();
  auto service = db.addService(CapService);
  db.addCharacteristic(service, Identity, CP::Read);
  db.addCharacteristic(service, State, CP::Read | CP::Notify);
  db.addCharacteristic(service, Openings, CP::Notify);
  db.addCharacteristic(service, Acknowledgement, CP::Write);
  auto a = advertising();
  a.serviceUUIDs = {CapService};
  setAdvertising(a);
}

SmartMedicationCap::CapIdentity SmartMedicationCap::identity() const {
  std::lock_guard lock(mutex());
  return identity_;
}

void SmartMedicationCap::setBattery(uint8_t percent) {
  std::lock_guard lock(mutex());
  battery_ = percent;
  if (isSubscribed(State))
    notify(State, stateValue());
}

void SmartMedicationCap::open(platform::Date at) {
  std::lock_guard lock(mutex());
  open_ = true;
  // Seconds travel as an unsigned 32-bit number, and casting a double outside that range is
  // undefined, so both ends are clamped first. A date before 1970 becomes 0.
  const double seconds = std::max(0.0, std::floor(at.timeIntervalSince1970));
  Opening opening{nextSequence_++, static_cast<uint32_t>(std::min(seconds, 4294967295.0))};
  openings_.push_back(opening);
  if (isSubscribed(State))
    notify(State, stateValue());
  if (isSubscribed(Openings))
    notify(Openings, openingValue(opening));
}

void SmartMedicationCap::close() {
  std::lock_guard lock(mutex());
  open_ = false;
  if (isSubscribed(State))
    notify(State, stateValue());
}

bool SmartMedicationCap::isOpen() const {
  std::lock_guard lock(mutex());
  return open_;
}

void SmartMedicationCap::setInRange(bool inRange) {
  std::lock_guard lock(mutex());
  // An unchanged value does nothing, so a second setInRange(false) does not disconnect again.
  if (inRange_ == inRange)
    return;
  inRange_ = inRange;
  if (inRange) {
    startAdvertising();
    return;
  }
  stopAdvertising();
  disconnect();
}

bool SmartMedicationCap::isInRange() const {
  std::lock_guard lock(mutex());
  return inRange_;
}

void SmartMedicationCap::failIdentityReads(int count) {
  failAttribute({Identity, GattOperation::Read,
                 platform::bluetooth::makeError(platform::bluetooth::ATTError::UnlikelyError),
                 count});
}

void SmartMedicationCap::dropLinkDuringIdentityRead() {
  std::lock_guard lock(mutex());
  dropDuringIdentityRead_ = true;
}

std::vector<SmartMedicationCap::Opening> SmartMedicationCap::openings() const {
  std::lock_guard lock(mutex());
  return openings_;
}

std::vector<uint32_t> SmartMedicationCap::acknowledgements() const {
  std::lock_guard lock(mutex());
  return acknowledgements_;
}

GattResponse SmartMedicationCap::read(GattCharacteristic& characteristic) {
  if (characteristic.uuid == Identity) {
    if (dropDuringIdentityRead_) {
      // Works once, so a later identity read is answered as usual. The disconnect waits 1 ms so
      // that this read can first end in silence.
      dropDuringIdentityRead_ = false;
      after(std::chrono::milliseconds(1), [this] { disconnect(); });
      return GattResponse::silence();
    }
    return GattResponse::value(identity_.encode());
  }
  if (characteristic.uuid == State)
    return GattResponse::value(stateValue());
  return SimulatedDevice::read(characteristic);
}

GattResponse SmartMedicationCap::write(GattCharacteristic& characteristic,
                                       const Data& value,
                                       platform::bluetooth::WriteType type) {
  if (!(characteristic.uuid == Acknowledgement))
    return SimulatedDevice::write(characteristic, value, type);
  // Takes exactly four bytes; a shorter or longer value is refused and changes neither list.
  auto sequence = value.size() == 4 ? value.readUInt32LE(0) : std::nullopt;
  if (!sequence)
    return GattResponse::att(platform::bluetooth::ATTError::InvalidAttributeValueLength);
  acknowledgements_.push_back(*sequence);
  // With openings 1, 2 and 3 kept, writing 02 00 00 00 leaves 3. A repeated or lower number erases
  // nothing but is still recorded above.
  std::erase_if(openings_, [&](const Opening& o) { return o.sequence <= *sequence; });
  return GattResponse::ok();
}

void SmartMedicationCap::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (!enabled || !(characteristic.uuid == Openings))
    return;
  // openings_ grows in sequence order, so the replay runs oldest first. Nothing is erased here: a
  // central that subscribes again without acknowledging gets the same sequence numbers again.
  for (const Opening& opening : openings_)
    notify(Openings, openingValue(opening));
}

Data SmartMedicationCap::stateValue() const {
  Data data;
  // An open cap at 90% gives 01 5A.
  data.append(static_cast<uint8_t>(open_ ? 1 : 0));
  data.append(battery_);
  return data;
}

Data SmartMedicationCap::openingValue(const Opening& opening) {
  Data data;
  // Opening 1 at 60 seconds gives 01 00 00 00 3C 00 00 00.
  data.appendUInt32LE(opening.sequence);
  data.appendUInt32LE(opening.utcSeconds);
  return data;
}

}  // namespace sim
