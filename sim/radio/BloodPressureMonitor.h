// BloodPressureMonitor: a simulated standard blood-pressure monitor. It offers Blood Pressure
// (1810: measurement 2A35 with indications, feature 2A49), Current Time (1805: 2A2B, read, write
// and notify), Battery (180F: level 2A19, read and notify) and Device Information (180A: System ID
// 2A23, and the name and revision strings it was given), advertises the Blood Pressure service,
// and once a central subscribes to the measurement it indicates its stored readings oldest first,
// one every `readingInterval` after `firstReadingDelay`, then ends the link `disconnectDelay` after
// the last one. A Current Time written with response must be a well-formed ten-byte value.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/MakerRecordAccess.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {
struct BloodPressureReading {
  // Pressures in mmHg (or kPa when `kilopascal`), whole numbers.
  uint16_t systolic = 120;
  uint16_t diastolic = 80;
  uint16_t meanArterialPressure = 93;
  bool kilopascal = false;
  // Time stamp: year, month, day, hours, minutes, seconds.
  std::optional<std::array<uint16_t, 6>> timeStamp;
  std::optional<uint16_t> pulseRate;
  std::optional<uint8_t> userId;
  std::optional<uint16_t> measurementStatus;

  // The Blood Pressure Measurement value: flags, then SFLOAT pressures, time stamp, pulse rate,
  // user id and status as the flags say, little-endian.
  Data encode() const;
};

class BloodPressureMonitor : public SimulatedDevice {
 public:
  static inline const BluetoothUUID BloodPressureService{0x1810};
  static inline const BluetoothUUID BloodPressureMeasurement{0x2A35};
  static inline const BluetoothUUID BloodPressureFeature{0x2A49};
  static inline const BluetoothUUID CurrentTimeService{0x1805};
  static inline const BluetoothUUID CurrentTime{0x2A2B};
  static inline const BluetoothUUID BatteryService{0x180F};
  static inline const BluetoothUUID BatteryLevel{0x2A19};
  static inline const BluetoothUUID DeviceInformationService{0x180A};
  static inline const BluetoothUUID SystemID{0x2A23};
  static inline const BluetoothUUID ModelNumber{0x2A24};
  static inline const BluetoothUUID FirmwareRevision{0x2A26};
  static inline const BluetoothUUID SoftwareRevision{0x2A28};
  static inline const BluetoothUUID ManufacturerName{0x2A29};

  // Device Information strings; each one given becomes a characteristic of 180A.
  struct DeviceInformation {
    std::optional<std::string> manufacturerName;
    std::optional<std::string> modelNumber;
    std::optional<std::string> firmwareRevision;
    std::optional<std::string> softwareRevision;
  };

  struct Behaviour {
    platform::Duration firstReadingDelay = std::chrono::milliseconds(500);
    platform::Duration readingInterval = std::chrono::milliseconds(100);
    platform::Duration disconnectDelay = std::chrono::milliseconds(1000);
    // The monitor notifies its clock as soon as a central subscribes to the Current Time.
    bool notifyCurrentTimeOnSubscribe = false;
    // The monitor notifies its clock once a central subscribes to the measurement, halfway to its
    // first reading (after every subscription of the central is in place).
    bool notifyCurrentTimeWithReadings = false;
  };

  static std::shared_ptr<BloodPressureMonitor> create(std::string name = "BP Monitor",
                                                      std::optional<platform::UUID> id = {},
                                                      DeviceInformation information = {});

  void setReadings(std::vector<BloodPressureReading> readings);
  std::vector<BloodPressureReading> readings() const;
  void setBehaviour(Behaviour behaviour);
  // Adds the maker's option service; the readings become stored records numbered from
  // `firstSequenceNumber` on. Call before the monitor joins a radio.
  void addOptionService(uint16_t firstSequenceNumber = 1);
  // The option service's record access, once added (nullptr before).
  MakerRecordAccess* recordAccess() { return recordAccess_.get(); }
  void setBatteryLevel(uint8_t percent);
  // The System ID value (8 bytes).
  void setSystemId(Data systemId);
  // The Blood Pressure Feature value (two bytes, least significant first).
  void setFeature(uint16_t feature);
  // The Battery Level; subscribed centrals are notified of it.
  void setBatteryLevel(uint8_t percent, bool notifySubscribers);
  // The device's clock as the Current Time value (ten bytes).
  Data currentTime() const;
  // Every Current Time value a central wrote with response, accepted or not, oldest first.
  std::vector<Data> currentTimeWrites() const;
  // Sets the clock and notifies subscribed centrals of it, as when the clock is set on the device.
  void adjustCurrentTime(Data value);

  BloodPressureMonitor(std::string name,
                       std::optional<platform::UUID> id,
                       DeviceInformation information = {});

 protected:
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;
  void didDisconnect() override;

 private:
  std::vector<BloodPressureReading> readings_;
  Behaviour behaviour_;
  std::vector<Data> currentTimeWrites_;
  std::unique_ptr<MakerRecordAccess> recordAccess_;
  uint16_t firstSequenceNumber_ = 1;
  uint64_t transfer_ = 0;  // a new subscription or a lost link stops an earlier transfer
};

}  // namespace sim
