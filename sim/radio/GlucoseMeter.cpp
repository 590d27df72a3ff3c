/*
 * Simulates a glucose meter whose stored records are fetched through a record access control
 * point. A write to that characteristic is logged and parsed by answer(), which selects records
 * and either sends their count or passes them to report(). Notifications and the closing response
 * are queued with after(), spaced by the behaviour's record interval. Each queued send remembers
 * the transfer number of its link, and a disconnect changes that number so that leftovers are
 * dropped.
 */
#include "sim/radio/GlucoseMeter.h"

#include <algorithm>

#include "sim/radio/RecordAccessCodes.h"

namespace sim {

namespace CP = platform::bluetooth::CharacteristicProperty;

using namespace racp;

Data GlucoseContextRecord::encode(uint16_t sequenceNumber) const {
  // The flags announce which optional fields follow, so the appends below must keep to the same
  // conditions and to this field order.
  uint8_t flags = (carbohydrate ? 0x01 : 0) | (meal ? 0x02 : 0) | (hbA1c ? 0x40 : 0);
  Data d;
  d.append(flags);
  d.appendUInt16LE(sequenceNumber);
  if (carbohydrate) {
    d.append(*carbohydrate);
    // The carbohydrate field is an identifier and a 16-bit amount; the amount is always sent as
    // zero, but its two bytes must be there or the later fields would shift.
    d.appendUInt16LE(0);
  }
  if (meal)
    d.append(*meal);
  if (hbA1c)
    d.appendUInt16LE(*hbA1c);
  return d;
}

Data GlucoseRecord::encodeMeasurement() const {
  // An explicit contextFollows overrides what the record holds, so the flag can announce a context
  // that is not there, or hide one that is.
  bool follows = contextFollows.value_or(context.has_value());
  uint8_t flags = (timeOffset ? 0x01 : 0) | (concentration ? 0x02 : 0) | (molPerLitre ? 0x04 : 0) |
                  (sensorStatus ? 0x08 : 0) | (follows ? 0x10 : 0);
  Data d;
  d.append(flags);
  d.appendUInt16LE(sequenceNumber);
  d.appendUInt16LE(baseTime[0]);
  for (size_t i = 1; i < baseTime.size(); ++i)
    d.append(static_cast<uint8_t>(baseTime[i]));
  // The cast keeps the two's complement bits: an offset of -60 goes out as C4 FF.
  if (timeOffset)
    d.appendUInt16LE(static_cast<uint16_t>(*timeOffset));
  if (concentration) {
    d.appendUInt16LE(*concentration);
    // Type sits in the low four bits and sample location in the high four: type 1 at location 2
    // gives 0x21.
    d.append(static_cast<uint8_t>((type & 0x0F) | (sampleLocation << 4)));
  }
  if (sensorStatus)
    d.appendUInt16LE(*sensorStatus);
  return d;
}

std::optional<Data> GlucoseRecord::encodeContext() const {
  if (!context)
    return std::nullopt;
  return context->encode(sequenceNumber);
}

std::shared_ptr<GlucoseMeter> GlucoseMeter::create(std::string name,
                                                   std::optional<platform::UUID> id,
                                                   bool offersContext) {
  return std::make_shared<GlucoseMeter>(std::move(name), id, offersContext);
}

GlucoseMeter::GlucoseMeter(std::string name, std::optional<platform::UUID> id, bool offersContext)
    : SimulatedDevice(std::move(name), id) {
  auto& db = database();
  auto glucose = db.addService(GlucoseService);
  db.addCharacteristic(glucose, GlucoseMeasurement, CP::Notify);
  if (offersContext)
    db.addCharacteristic(glucose, GlucoseMeasurementContext, CP::Notify);
  db.addCharacteristic(glucose, GlucoseFeature, CP::Read, Data{0x00, 0x00});
  db.addCharacteristic(glucose, RecordAccessControlPoint, CP::Write | CP::Indicate);
  // This is a copy, so the service UUID takes effect only through setAdvertising below.
  auto a = advertising();
  a.serviceUUIDs = {GlucoseService};
  setAdvertising(a);
}

void GlucoseMeter::setRecords(std::vector<GlucoseRecord> records) {
  std::lock_guard lock(mutex());
  records_ = std::move(records);
}

void GlucoseMeter::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
}

void GlucoseMeter::setFeature(uint16_t feature) {
  std::lock_guard lock(mutex());
  // Changes the stored value in place, low byte first: 0x0102 is read as 02 01.
  if (auto* c = database().characteristic(GlucoseFeature))
    c->value = Data{static_cast<uint8_t>(feature & 0xFF), static_cast<uint8_t>(feature >> 8)};
}

std::vector<Data> GlucoseMeter::racpRequests() const {
  std::lock_guard lock(mutex());
  return requests_;
}

GattResponse GlucoseMeter::write(GattCharacteristic& characteristic,
                                 const Data& value,
                                 platform::bluetooth::WriteType type) {
  if (!(characteristic.uuid == RecordAccessControlPoint))
    return SimulatedDevice::write(characteristic, value, type);
  requests_.push_back(value);
  answer(value);
  // This acknowledges only the write; the result of the request comes separately, as a control
  // point response queued by answer().
  return GattResponse::ok();
}

void GlucoseMeter::answer(const Data& request) {
  if (request.size() < 2) {
    // An empty request has no op code to echo, so 0 stands in for it.
    respond(responseCode(request.empty() ? 0 : request[0], kInvalidOperand),
            behaviour_.recordInterval);
    return;
  }
  uint8_t opCode = request[0];
  uint8_t operator_ = request[1];
  // The op code is checked before the operator, so a request wrong in both is answered with
  // kOpCodeNotSupported.
  if (opCode != kReportStoredRecords && opCode != kReportNumberOfStoredRecords) {
    respond(responseCode(opCode, kOpCodeNotSupported), behaviour_.recordInterval);
    return;
  }
  std::vector<GlucoseRecord> matching;
  if (operator_ == kAllRecords && request.size() == 2) {
    matching = records_;
  } else if (operator_ == kGreaterThanOrEqualTo && request.size() == 5 &&
             request[2] == kFilterSequenceNumber) {
    // The operand is little-endian and the bound inclusive: 2C 01 selects records from sequence
    // number 300 up.
    uint16_t from = static_cast<uint16_t>(request[3] | (request[4] << 8));
    std::copy_if(records_.begin(), records_.end(), std::back_inserter(matching),
                 [from](const GlucoseRecord& r) { return r.sequenceNumber >= from; });
  } else {
    respond(responseCode(opCode, kOperatorNotSupported), behaviour_.recordInterval);
    return;
  }
  if (opCode == kReportNumberOfStoredRecords) {
    // The count field has 16 bits; without the cap 70000 matches would be reported as 4464.
    auto count = static_cast<uint16_t>(std::min<size_t>(matching.size(), 0xFFFF));
    respond(Data{kNumberOfStoredRecordsResponse, 0x00, static_cast<uint8_t>(count & 0xFF),
                 static_cast<uint8_t>(count >> 8)},
            behaviour_.recordInterval);
    return;
  }
  report(std::move(matching));
}

void GlucoseMeter::report(std::vector<GlucoseRecord> records) {
  uint64_t transfer = transfer_;
  auto at = behaviour_.recordInterval;
  // The outer lambda runs at once and advances the local time by reference, while the queued one
  // outlives this call and so owns copies of the characteristic and value.
  auto send = [this, transfer, &at](const BluetoothUUID& characteristic, Data value) {
    after(at, [this, transfer, characteristic, value = std::move(value)] {
      if (transfer == transfer_)
        notify(characteristic, value);
    });
    at += behaviour_.recordInterval;
  };
  for (const auto& record : records) {
    auto context = record.encodeContext();
    if (context && behaviour_.contextFirst)
      send(GlucoseMeasurementContext, *context);
    send(GlucoseMeasurement, record.encodeMeasurement());
    if (context && !behaviour_.contextFirst)
      send(GlucoseMeasurementContext, *context);
  }
  // The response takes the slot after the last notification: with a 10 ms interval, two records
  // with contexts go out at 10 to 40 ms and this at 50 ms. With no records it comes after one
  // interval.
  respond(responseCode(kReportStoredRecords, records.empty() ? kNoRecordsFound : kSuccess), at);
}

void GlucoseMeter::respond(Data response, platform::Duration at) {
  // Captured when queued and compared when fired, so an answer never reaches a link made after the
  // one that asked.
  uint64_t transfer = transfer_;
  after(at, [this, transfer, response = std::move(response)] {
    if (transfer == transfer_)
      notify(RecordAccessControlPoint, response);
  });
}

void GlucoseMeter::didDisconnect() {
  ++transfer_;
}

}  // namespace sim
