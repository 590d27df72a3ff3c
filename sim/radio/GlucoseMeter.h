// GlucoseMeter: a simulated standard glucose meter. It offers the Glucose service (1808:
// measurement 2A18 and measurement context 2A34 with notifications, feature 2A51, record access
// control point 2A52 with indications) and advertises it. Its stored records answer the record
// access control point: the number of all records or of those from a sequence number on (04), and
// a report of all records or of those from a sequence number on (01), each record sent as its
// measurement followed by its context (when it has one), one every `recordInterval`, then the
// response code: success, or "no records found" when none matched. Other requests are answered
// with "op code not supported" or "operator not supported".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/SimulatedDevice.h"

namespace sim {

struct GlucoseContextRecord {
  std::optional<uint8_t> meal;          // 1 preprandial, 2 postprandial, 3 fasting ...
  std::optional<uint8_t> carbohydrate;  // carbohydrate id, sent with 0 grams
  std::optional<uint16_t> hbA1c;        // raw SFLOAT

  // The Glucose Measurement Context value for the record with this sequence number.
  Data encode(uint16_t sequenceNumber) const;
};

struct GlucoseRecord {
  uint16_t sequenceNumber = 0;
  // Base time: year, month, day, hours, minutes, seconds.
  std::array<uint16_t, 6> baseTime{2026, 12, 1, 8, 30, 0};
  std::optional<int16_t> timeOffset;  // minutes
  // Concentration as a raw SFLOAT (0xB05A is 90 x 10^-5 kg/L = 90 mg/dL), type and sample
  // location (low and high nibble of one byte).
  std::optional<uint16_t> concentration = 0xB05A;
  uint8_t type = 1;
  uint8_t sampleLocation = 1;
  bool molPerLitre = false;
  std::optional<uint16_t> sensorStatus;
  std::optional<GlucoseContextRecord> context;
  // Whether the measurement says that a context follows; by default whenever the record has a
  // context. A meter that announces a context and never sends it has this true and no context.
  std::optional<bool> contextFollows;

  Data encodeMeasurement() const;
  std::optional<Data> encodeContext() const;
};

class GlucoseMeter : public SimulatedDevice {
 public:
  static inline const BluetoothUUID GlucoseService{0x1808};
  static inline const BluetoothUUID GlucoseMeasurement{0x2A18};
  static inline const BluetoothUUID GlucoseMeasurementContext{0x2A34};
  static inline const BluetoothUUID GlucoseFeature{0x2A51};
  static inline const BluetoothUUID RecordAccessControlPoint{0x2A52};

  struct Behaviour {
    // From the request to the first record, and between two values of a report.
    platform::Duration recordInterval = std::chrono::milliseconds(20);
    // Send each record's context before its measurement.
    bool contextFirst = false;
  };

  // A meter that keeps no contexts (`offersContext` false) has no Glucose Measurement Context
  // characteristic; its records then carry none.
  static std::shared_ptr<GlucoseMeter> create(std::string name = "Glucose Meter",
                                              std::optional<platform::UUID> id = {},
                                              bool offersContext = true);

  void setRecords(std::vector<GlucoseRecord> records);
  void setBehaviour(Behaviour behaviour);
  // The two-byte Glucose Feature value.
  void setFeature(uint16_t feature);
  // Every value written to the record access control point, in order.
  std::vector<Data> racpRequests() const;

  GlucoseMeter(std::string name, std::optional<platform::UUID> id, bool offersContext = true);

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didDisconnect() override;

 private:
  void answer(const Data& request);
  void report(std::vector<GlucoseRecord> records);
  void respond(Data response, platform::Duration at);

  std::vector<GlucoseRecord> records_;
  Behaviour behaviour_;
  std::vector<Data> requests_;
  uint64_t transfer_ = 0;  // a lost link stops a report in progress
};

}  // namespace sim
