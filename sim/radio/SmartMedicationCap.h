// SmartMedicationCap: a simulated smart medication cap. It advertises its cap service under its
// name and offers four characteristics: identity (read: the cap's 16-byte uuid, then its serial,
// model code and model name, each one length byte and UTF-8), state (read and notify: open 1 or
// closed 0, battery %), openings (notify: each opening as a 4-byte LE sequence and 4-byte LE UTC
// seconds; every opening not yet acknowledged is sent once on each subscription, and new ones as
// they happen) and acknowledgement (write a 4-byte LE sequence: the cap forgets every opening up
// to it). Out of range it neither advertises nor holds a link. Faults: refused connects, failed
// identity reads, and a link that drops while the identity is read. The simulator keeps its own
// copy of the identifiers (the app's are placeholders of the same values).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/UUID.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

class SmartMedicationCap : public SimulatedDevice {
 public:
  static inline const BluetoothUUID CapService =
      BluetoothUUID::parse("6f1c0000-3b6a-5c2e-9d41-7a0b5e2c1d00");
  static inline const BluetoothUUID Identity =
      BluetoothUUID::parse("6f1c0001-3b6a-5c2e-9d41-7a0b5e2c1d00");
  static inline const BluetoothUUID State =
      BluetoothUUID::parse("6f1c0002-3b6a-5c2e-9d41-7a0b5e2c1d00");
  static inline const BluetoothUUID Openings =
      BluetoothUUID::parse("6f1c0003-3b6a-5c2e-9d41-7a0b5e2c1d00");
  static inline const BluetoothUUID Acknowledgement =
      BluetoothUUID::parse("6f1c0004-3b6a-5c2e-9d41-7a0b5e2c1d00");

  struct CapIdentity {
    platform::UUID uuid;
    std::string serial = "CW1-000001";
    std::string modelCode = "CW1";
    std::string modelName = "Capwell";

    Data encode() const;
  };

  struct Opening {
    uint32_t sequence = 0;
    uint32_t utcSeconds = 0;
  };

  // The identity's uuid defaults to the device's identifier.
  static std::shared_ptr<SmartMedicationCap> create(std::string name = "SmartCap-1-0A1B2C",
                                                    std::optional<CapIdentity> identity = {});
  SmartMedicationCap(std::string name, std::optional<CapIdentity> identity);

  CapIdentity identity() const;
  void setBattery(uint8_t percent);
  // The cap comes off the bottle at that time: a new opening (sent when subscribed) and the
  // open state.
  void open(platform::Date at);
  void close();
  bool isOpen() const;
  // Out of range the cap stops advertising and every link drops; back in range it advertises
  // again (a central still trying to connect gets its link).
  void setInRange(bool inRange);
  bool isInRange() const;

  // The next `count` identity reads fail with an attribute error.
  void failIdentityReads(int count);
  // The next identity read gets no answer: the link drops instead.
  void dropLinkDuringIdentityRead();

  // The openings not yet acknowledged, oldest first.
  std::vector<Opening> openings() const;
  // Every sequence written to the acknowledgement, in order.
  std::vector<uint32_t> acknowledgements() const;

 protected:
  GattResponse read(GattCharacteristic& characteristic) override;
  GattResponse write(GattCharacteristic& characteristic,
                     const Data& value,
                     platform::bluetooth::WriteType type) override;
  void didSetNotify(GattCharacteristic& characteristic, bool enabled) override;

 private:
  Data stateValue() const;
  static Data openingValue(const Opening& opening);

  CapIdentity identity_;
  uint8_t battery_ = 90;
  bool open_ = false;
  bool inRange_ = true;
  bool dropDuringIdentityRead_ = false;
  uint32_t nextSequence_ = 1;
  std::vector<Opening> openings_;
  std::vector<uint32_t> acknowledgements_;
};

}  // namespace sim
