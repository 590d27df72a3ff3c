// PulseOximeter: a simulated standard pulse oximeter with storage. It offers the Pulse Oximeter
// service (1822: spot-check measurement 2A5E with indications, features 2A60, record access
// control point 2A52 with indications), or the same service under the maker's own UUIDs, and
// advertises it. Once a central subscribes to the spot-check measurement it indicates its live
// readings, one every `liveInterval` after `liveDelay`. Its stored readings answer the record
// access control point: the number of stored records (04 01), a report of all of them as
// spot-check measurements marked as coming from storage, one every `recordInterval`, followed by
// the response code (01 01; "no records found" when there are none), and their deletion (02 01).
// Knobs make it leave records out of its first reports or announce a wrong count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/SimulatedDevice.h"

namespace sim {

struct SpotCheckReading {
  // SpO2 in percent and pulse rate in beats per minute, whole numbers.
  uint16_t spo2 = 97;
  uint16_t pulseRate = 62;
  // Time stamp: year, month, day, hours, minutes, seconds.
  std::optional<std::array<uint16_t, 6>> timeStamp;
  // Measurement status; present by default. A stored reading gets bit 9 (from storage) set.
  std::optional<uint16_t> measurementStatus = 0x0000;
  std::optional<uint32_t> deviceAndSensorStatus;  // 24 bits
  std::optional<uint16_t> pulseAmplitudeIndex;    // raw SFLOAT

  // The PLX Spot-check Measurement value; `stored` sets the from-storage bit of the status.
  Data encode(bool stored) const;
};

class PulseOximeter : public SimulatedDevice {
 public:
  static inline const BluetoothUUID PulseOximeterService{0x1822};
  static inline const BluetoothUUID SpotCheckMeasurement{0x2A5E};
  static inline const BluetoothUUID Features{0x2A60};
  static inline const BluetoothUUID RecordAccessControlPoint{0x2A52};
  // The maker's twins of the service and its three characteristics. The simulator does not use
  // the library's tables, so it keeps its own copy of these placeholder values.
  static inline const BluetoothUUID MakerService =
      BluetoothUUID::parse("6e400001-b5a3-f393-efa9-e50e24dcca9e");
  static inline const BluetoothUUID MakerFeatures =
      BluetoothUUID::parse("6e4000f0-b5a3-f393-efa9-e50e24dcca9e");
  static inline const BluetoothUUID MakerSpotCheckMeasurement =
      BluetoothUUID::parse("6e4000f1-b5a3-f393-efa9-e50e24dcca9e");
  static inline const BluetoothUUID MakerRecordAccessControlPoint =
      BluetoothUUID::parse("6e4000f3-b5a3-f393-efa9-e50e24dcca9e");

  enum class Variant { Standard, Maker };

  // Supported features: measurement status (bit 0) and storage of spot-check readings (bit 2);
  // measurement status support: from-storage (bit 9).
  static constexpr uint16_t kStorageFeatures = 0x0005;
  static constexpr uint16_t kStatusSupport = 0x0200;

  struct Behaviour {
    platform::Duration liveDelay = std::chrono::milliseconds(300);
    platform::Duration liveInterval = std::chrono::milliseconds(100);
    // From the request to the first record, and between two values of a report.
    platform::Duration recordInterval = std::chrono::milliseconds(20);
    // The first `shortReports` reports leave out one stored record: the one at
    // `shortReportGap` (counted from 0), the last when none is given or it is beyond the last.
    int shortReports = 0;
    std::optional<size_t> shortReportGap;
    // A count other than the number of stored records, announced in answer to 04 01.
    std::optional<uint16_t> announcedCount;
    // The response value for a deletion (01 success).
    uint8_t deleteResponse = 0x01;
    // The success response of a report comes before its last record.
    bool responseBeforeLastRecord = false;
  };

  static std::shared_ptr<PulseOximeter> create(std::string name = "Pulse Oximeter",
                                               std::optional<platform::UUID> id = {},
                                               Variant variant = Variant::Standard);

  void setStoredReadings(std::vector<SpotCheckReading> readings);
  std::vector<SpotCheckReading> storedReadings() const;
  void setLiveReadings(std::vector<SpotCheckReading> readings);
  void setBehaviour(Behaviour behaviour);
  // The PLX Features value: supported features, then the measurement status support when bit 0
  // is set.
  void setFeatures(uint16_t supported, uint16_t statusSupport = kStatusSupport);
  // Every value written to the record access control point, in order.
  std::vector<Data> racpRequests() const;

  // The UUIDs this device offers (standard or the maker's twins).
  const BluetoothUUID& service() const;
  const BluetoothUUID& spotCheck() const;
  const BluetoothUUID& features() const;
  const BluetoothUUID& controlPoint() const;

  PulseOximeter(std::string name, std::optional<platform::UUID> id, Variant variant);

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;
  void didDisconnect() override;

 private:
  void answer(const Data& request);
  void respond(Data response, platform::Duration at);

  const Variant variant_;
  std::vector<SpotCheckReading> stored_;
  std::vector<SpotCheckReading> live_;
  Behaviour behaviour_;
  std::vector<Data> requests_;
  int reports_ = 0;
  uint64_t transfer_ = 0;  // a lost link stops a transfer in progress
};

}  // namespace sim
