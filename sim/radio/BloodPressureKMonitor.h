// BloodPressureKMonitor: a simulated monitor with the maker's own blood-pressure service, whose
// readings travel as three consecutive values of one measurement characteristic (packet index
// 0, 1, 2 in byte 19 of each 20-byte packet), beside a two-byte feature value and the Battery
// service. Once a central subscribes to the measurement it sends the three packets of each stored
// reading, oldest first, `packetInterval` apart, starting `firstPacketDelay` after the
// subscription, then ends the link `disconnectDelay` after the last packet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {
struct BloodPressureKReading {
  // The standard part: pressures, time stamp, pulse rate, user id and status.
  BloodPressureReading measurement;
  std::optional<uint8_t> warningStatus;
  std::optional<uint32_t> cuffUse;
  // Up to 20 bytes: the first ten travel in the third packet, the rest in the second.
  std::optional<std::string> patientId;

  // The three packets, each 20 bytes with its index in byte 19.
  std::array<Data, 3> encode() const;
};

class BloodPressureKMonitor : public SimulatedDevice {
 public:
  static inline const BluetoothUUID Service =
      BluetoothUUID::parse("6cc03166-e400-5a01-ab2c-571db3a41bc5");
  static inline const BluetoothUUID Measurement =
      BluetoothUUID::parse("2e5199c0-f6bc-5e8e-bf94-b130b7d0c0a2");
  static inline const BluetoothUUID Feature =
      BluetoothUUID::parse("01e4a6f1-4e35-51ef-a15c-7115f2fb3c93");
  static inline const BluetoothUUID BatteryService{0x180F};
  static inline const BluetoothUUID BatteryLevel{0x2A19};

  struct Behaviour {
    platform::Duration firstPacketDelay = std::chrono::milliseconds(500);
    platform::Duration packetInterval = std::chrono::milliseconds(100);
    platform::Duration disconnectDelay = std::chrono::milliseconds(1000);
  };

  static std::shared_ptr<BloodPressureKMonitor> create(std::string name = "BP-K Monitor",
                                                       std::optional<platform::UUID> id = {});

  void setReadings(std::vector<BloodPressureKReading> readings);
  void setBehaviour(Behaviour behaviour);
  // The feature value as sent, any length.
  void setFeatureValue(Data value);

  BloodPressureKMonitor(std::string name, std::optional<platform::UUID> id);

 protected:
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;
  void didDisconnect() override;

 private:
  std::vector<BloodPressureKReading> readings_;
  Behaviour behaviour_;
  uint64_t transfer_ = 0;  // a new subscription or a lost link stops an earlier transfer
};

}  // namespace sim
