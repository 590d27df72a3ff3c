// HealthThermometer: a simulated standard health thermometer. It offers Health Thermometer (1809:
// Temperature Measurement 2A1C with indications), Battery (180F: level 2A19, read and notify) and
// Device Information (180A: model number 2A24), advertises the Health Thermometer service, and once
// a central subscribes to the measurement it indicates its stored readings oldest first, one every
// `readingInterval` after `firstReadingDelay`, then ends the link `disconnectDelay` after the last.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/SimulatedDevice.h"

namespace sim {

struct TemperatureReading {
  // The temperature as an IEEE 11073 FLOAT (exponent in the top byte, 24-bit mantissa), as it is
  // sent: 0xFF00016E is 36.6, 0x007FFFFF is not a number.
  uint32_t temperature = 0xFF00016E;
  bool fahrenheit = false;
  // Time stamp: year, month, day, hours, minutes, seconds (all 0: the device does not know).
  std::optional<std::array<uint16_t, 6>> timeStamp;
  // Temperature type (1 armpit, 2 body, 3 ear, 6 mouth, ...).
  std::optional<uint8_t> type;

  // The Temperature Measurement value: flags, FLOAT, then time stamp and type as the flags say.
  Data encode() const;
};

class HealthThermometer : public SimulatedDevice {
 public:
  static inline const BluetoothUUID HealthThermometerService{0x1809};
  static inline const BluetoothUUID TemperatureMeasurement{0x2A1C};
  static inline const BluetoothUUID BatteryService{0x180F};
  static inline const BluetoothUUID BatteryLevel{0x2A19};
  static inline const BluetoothUUID DeviceInformationService{0x180A};
  static inline const BluetoothUUID ModelNumber{0x2A24};

  struct Behaviour {
    platform::Duration firstReadingDelay = std::chrono::milliseconds(300);
    platform::Duration readingInterval = std::chrono::milliseconds(100);
    platform::Duration disconnectDelay = std::chrono::milliseconds(1000);
  };

  static std::shared_ptr<HealthThermometer> create(std::string name = "Thermometer",
                                                   std::optional<platform::UUID> id = {},
                                                   std::string modelNumber = "VTH-100");

  HealthThermometer(std::string name, std::optional<platform::UUID> id, std::string modelNumber);

  void setReadings(std::vector<TemperatureReading> readings);
  void setBehaviour(Behaviour behaviour);

 protected:
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;
  void didDisconnect() override;

 private:
  std::vector<TemperatureReading> readings_;
  Behaviour behaviour_;
  uint64_t transfer_ = 0;  // a new subscription or a lost link stops an earlier transfer
};

}  // namespace sim
