/*
 * Turns each request written to the control point into sends scheduled on the device. write logs
 * the request, reads its op code and operator, and then either queues one answer through respond
 * or queues a send_ call for each matching record plus a response. The callbacks carry the
 * generation_ they were made under, and reset raises it so that pending ones do nothing. They also
 * capture this object, which must therefore outlive them.
 */
#include "sim/radio/MakerRecordAccess.h"

#include <algorithm>

namespace sim {

namespace makerracp {

constexpr uint8_t kReportStoredRecords = 0x01;
constexpr uint8_t kReportNumberOfStoredRecords = 0x04;
constexpr uint8_t kNumberOfStoredRecordsResponse = 0x05;
constexpr uint8_t kResponseCode = 0x06;
constexpr uint8_t kReportLatestSequenceNumber = 0x10;
constexpr uint8_t kLatestSequenceNumberResponse = 0x11;
constexpr uint8_t kAllRecords = 0x01;
constexpr uint8_t kGreaterThanOrEqualTo = 0x03;
constexpr uint8_t kSequenceNumberFilter = 0x01;

constexpr uint8_t kSuccess = 0x01;
constexpr uint8_t kOpCodeNotSupported = 0x02;
constexpr uint8_t kOperatorNotSupported = 0x04;
constexpr uint8_t kNoRecordsFound = 0x06;

Data makerResponseCode(uint8_t requestOpCode, uint8_t value) {
  return Data{kResponseCode, 0x00, requestOpCode, value};
}

// The number goes low byte first: a count of 300 (0x012C) is sent as 05 00 2C 01.
Data withNumber(uint8_t opCode, uint16_t number) {
  return Data{opCode, 0x00, static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)};
}

}  // namespace makerracp

MakerRecordAccess::MakerRecordAccess(SimulatedDevice& device, SendRecord send)
    : device_(device), send_(std::move(send)) {}

void MakerRecordAccess::addService(GattDatabase& database, bool extendedMeasurement) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  auto service = database.addService(OptionService);
  database.addCharacteristic(service, ControlPoint, CP::Write | CP::Indicate);
  if (extendedMeasurement)
    database.addCharacteristic(service, ExtendedBodyCompositionMeasurement, CP::Indicate);
}

// The order must match the device's own records, because send_ receives positions in this list and
// not sequence numbers.
void MakerRecordAccess::setSequenceNumbers(std::vector<uint16_t> sequenceNumbers) {
  sequenceNumbers_ = std::move(sequenceNumbers);
}

void MakerRecordAccess::setBehaviour(Behaviour behaviour) {
  behaviour_ = behaviour;
}

std::vector<Data> MakerRecordAccess::requests() const {
  return requests_;
}

void MakerRecordAccess::reset() {
  ++generation_;
}

void MakerRecordAccess::write(const Data& request) {
  requests_.push_back(request);
  const auto interval = behaviour_.recordInterval;
  // An empty request counts as op code 0 and so ends in "op code not supported": 06 00 00 02.
  const uint8_t opCode = request.empty() ? 0 : request[0];
  if (opCode == makerracp::kReportLatestSequenceNumber) {
    // Takes the last entry, not the highest number, so it relies on the list being ordered oldest
    // first.
    const uint16_t latest = sequenceNumbers_.empty() ? 0 : sequenceNumbers_.back();
    respond(makerracp::withNumber(makerracp::kLatestSequenceNumberResponse, latest), interval);
    if (behaviour_.disconnectAfterLatest) {
      uint64_t generation = generation_;
      // Counted from the answer, which itself goes out after one interval; a link lost in between
      // cancels the disconnect.
      device_.after(interval + *behaviour_.disconnectAfterLatest, [this, generation] {
        if (generation == generation_)
          device_.disconnect();
      });
    }
    return;
  }
  if (opCode != makerracp::kReportStoredRecords &&
      opCode != makerracp::kReportNumberOfStoredRecords) {
    respond(makerracp::makerResponseCode(opCode, makerracp::kOpCodeNotSupported), interval);
    return;
  }
  // Stays unset when all records are asked for. The lengths must match exactly: 01 03 01 2C 01
  // gives 300, while the same request one byte short gets "operator not supported".
  std::optional<uint16_t> from;
  if (request.size() == 5 && request[1] == makerracp::kGreaterThanOrEqualTo &&
      request[2] == makerracp::kSequenceNumberFilter) {
    from = static_cast<uint16_t>(request[3] | (request[4] << 8));
  } else if (request.size() != 2 || request[1] != makerracp::kAllRecords) {
    respond(makerracp::makerResponseCode(opCode, makerracp::kOperatorNotSupported), interval);
    return;
  }
  // Holds positions, in stored order. Numbers 5, 6, 7 with a start of 6 give positions 1 and 2.
  std::vector<size_t> matching;
  for (size_t i = 0; i < sequenceNumbers_.size(); ++i)
    if (!from || sequenceNumbers_[i] >= *from)
      matching.push_back(i);
  if (opCode == makerracp::kReportNumberOfStoredRecords) {
    // The answer has two bytes for the count, so a larger one is capped instead of wrapping round.
    respond(makerracp::withNumber(makerracp::kNumberOfStoredRecordsResponse,
                                  static_cast<uint16_t>(std::min<size_t>(matching.size(), 0xFFFF))),
            interval);
    return;
  }
  if (matching.empty()) {
    respond(
        makerracp::makerResponseCode(makerracp::kReportStoredRecords, makerracp::kNoRecordsFound),
        interval);
    return;
  }
  auto at = interval;
  uint64_t generation = generation_;
  // Three records at 20 ms go out at 20, 40 and 60 ms, with the response at 80. With
  // responseBeforeLastRecord the response takes the slot at 60 and the last record moves to 80; a
  // single record then follows its response.
  for (size_t k = 0; k < matching.size(); ++k) {
    if (behaviour_.responseBeforeLastRecord && k + 1 == matching.size()) {
      respond(makerracp::makerResponseCode(makerracp::kReportStoredRecords, makerracp::kSuccess),
              at);
      at += interval;
    }
    device_.after(at, [this, generation, index = matching[k]] {
      if (generation == generation_)
        send_(index);
    });
    at += interval;
  }
  if (!behaviour_.responseBeforeLastRecord)
    respond(makerracp::makerResponseCode(makerracp::kReportStoredRecords, makerracp::kSuccess), at);
}

void MakerRecordAccess::respond(Data response, platform::Duration at) {
  uint64_t generation = generation_;
  device_.after(at, [this, generation, response = std::move(response)] {
    if (generation == generation_)
      device_.notify(ControlPoint, response);
  });
}

}  // namespace sim
