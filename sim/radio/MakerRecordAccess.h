// MakerRecordAccess: the maker's option service on a simulated device (D8018259-..., with the
// Record Access Control Point 2A52 written with response and indicated, and optionally the maker's
// extended body-composition measurement), and the control point's behaviour over the device's
// stored records, each numbered with a sequence number. It answers the number of stored records
// (04 01, or 04 03 01 N for those from sequence number N on) with 05 00 and the count, reports
// them (01 01 or 01 03 01 N) one every `recordInterval` through the device's own sender, followed
// by the response 06 00 01 01 (06 00 01 06 "no records found" when none match), and answers the
// sequence number of the newest record (10 00) with 11 00 and the number (0 without records).
// Other op codes are answered 06 00 <op> 02, other operators 06 00 <op> 04. Everything runs on
// the radio's queue, holding the device's lock, as the device's hooks do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/radio/SimulatedDevice.h"

namespace sim {

class MakerRecordAccess {
 public:
  // The simulator does not use the application's tables, so it keeps its own copy of the maker's
  // placeholder UUIDs.
  static inline const BluetoothUUID OptionService =
      BluetoothUUID::parse("D8018259-7517-5D34-A36E-34C153FA7691");
  static inline const BluetoothUUID ControlPoint{0x2A52};
  static inline const BluetoothUUID ExtendedBodyCompositionMeasurement =
      BluetoothUUID::parse("A7393A3B-0077-5E91-A8C6-F738D5A5F4A1");

  struct Behaviour {
    // From the request to the first record, and between two values of a report.
    platform::Duration recordInterval = std::chrono::milliseconds(20);
    // The success response of a report comes before its last record.
    bool responseBeforeLastRecord = false;
    // The device ends the link this long after answering 10 00; never when unset.
    std::optional<platform::Duration> disconnectAfterLatest;
  };

  // Sends the stored record at an index (oldest first) as the device's measurement.
  using SendRecord = std::function<void(size_t index)>;

  MakerRecordAccess(SimulatedDevice& device, SendRecord send);

  // Adds the option service to a database.
  static void addService(GattDatabase& database, bool extendedMeasurement);

  // The sequence numbers of the stored records, oldest first.
  void setSequenceNumbers(std::vector<uint16_t> sequenceNumbers);
  void setBehaviour(Behaviour behaviour);
  // Every value written to the control point, in order.
  std::vector<Data> requests() const;
  // Answers a value written to the control point.
  void write(const Data& request);
  // The link was lost: what is still to be sent is dropped.
  void reset();

 private:
  void respond(Data response, platform::Duration at);

  SimulatedDevice& device_;
  SendRecord send_;
  std::vector<uint16_t> sequenceNumbers_;
  Behaviour behaviour_;
  std::vector<Data> requests_;
  uint64_t generation_ = 0;
};

}  // namespace sim
